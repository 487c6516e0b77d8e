/*
 * Builds the device's state blocks once and switches among them while drawing. InitRenderStates
 * first captures the device's untouched state into both the default and the 2D slots. For each
 * other block it applies the default, sets that block's states from its table and captures the
 * whole device state into its slot. The Set functions apply one captured block, while the 2D pair
 * begins and ends the shared sprite instead. Blocks hold state of the device they were made on,
 * and ReleaseRenderStates lets them all go.
 */
#include "display/RenderStates.h"

#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/ID3DXSprite.h"

// Indexed by the RENDER_STATE_ slots; a slot is null until captured and again after release, and
// ApplyBlock treats null as failure.
IDirect3DStateBlock9* g_RenderStates[NUM_RENDER_STATES] = {};

namespace
{
// Selects which device setter a table entry calls; stage and sampler calls always target stage 0
// and sampler 0.
enum ECallKind : u8
{
    CALL_RENDER_STATE,
    CALL_STAGE_STATE,
    CALL_SAMPLER_STATE,
};

// One state a block sets, with its failure text: the call as written here.
struct CStateCall
{
    ECallKind m_Kind;
    DWORD m_u32Type;
    DWORD m_u32Value;
    const char* m_pError;
};

// The # operator turns both arguments into text, so each entry's error string shows the call
// exactly as written in the table.
#define RS(state, value) {CALL_RENDER_STATE, state, value, "Error in pD3DDevice->SetRenderState( " #state ", " #value " )"}
#define TSS(type, value)                                                                                           \
    {CALL_STAGE_STATE, type, value, "Error in pD3DDevice->SetTextureStageState( 0, " #type ", " #value " )"}
#define SS(type, value) {CALL_SAMPLER_STATE, type, value, "Error in pD3DDevice->SetSamplerState( 0, " #type ", " #value " )"}

// Alpha test and blending on, counter-clockwise culling and normalised normals; lighting and depth
// writes stay as the default block had them.
const CStateCall OBJECT3D_STATES[] = {
    RS(D3DRS_FOGENABLE, FALSE),
    RS(D3DRS_SHADEMODE, D3DSHADE_GOURAUD),
    RS(D3DRS_ALPHABLENDENABLE, TRUE),
    RS(D3DRS_ALPHATESTENABLE, TRUE),
    RS(D3DRS_ALPHAREF, 0x08),
    RS(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL),
    RS(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA),
    RS(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),
    RS(D3DRS_DITHERENABLE, TRUE),
    RS(D3DRS_ZENABLE, D3DZB_TRUE),
    RS(D3DRS_CULLMODE, D3DCULL_CCW),
    RS(D3DRS_NORMALIZENORMALS, TRUE),
    SS(D3DSAMP_MAGFILTER, D3DTEXF_LINEAR),
    SS(D3DSAMP_MINFILTER, D3DTEXF_LINEAR),
};

// With A = B = 0 and C = 1, Direct3D's point-scale formula reduces to viewport height times point
// size over eye distance, capped at 64. Colour adds onto the target, alpha adds separately, and
// depth is tested but not written.
const CStateCall PARTICLE_STATES[] = {
    RS(D3DRS_ZENABLE, TRUE),
    RS(D3DRS_ZWRITEENABLE, FALSE),
    RS(D3DRS_POINTSPRITEENABLE, TRUE),
    RS(D3DRS_POINTSCALEENABLE, TRUE),
    RS(D3DRS_LIGHTING, FALSE),
    RS(D3DRS_POINTSIZE_MIN, FloatToDWORD(0.0f)),
    RS(D3DRS_POINTSIZE_MAX, FloatToDWORD(64.0f)),
    RS(D3DRS_POINTSCALE_A, FloatToDWORD(0.0f)),
    RS(D3DRS_POINTSCALE_B, FloatToDWORD(0.0f)),
    RS(D3DRS_POINTSCALE_C, FloatToDWORD(1.0f)),
    RS(D3DRS_ALPHABLENDENABLE, TRUE),
    RS(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA),
    RS(D3DRS_DESTBLEND, D3DBLEND_ONE),
    RS(D3DRS_SEPARATEALPHABLENDENABLE, TRUE),
    RS(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE),
    RS(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE),
    RS(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD),
};

// Textured quads; the water block differs in its depth writes only. Alpha
// testing is turned on with the default reference and function.
#define QUAD_STATES(zwrite)                                                                                         \
    RS(D3DRS_LIGHTING, FALSE), RS(D3DRS_ALPHABLENDENABLE, TRUE), RS(D3DRS_ALPHATESTENABLE, TRUE),                    \
        RS(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), RS(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),                            \
        TSS(D3DTSS_COLOROP, D3DTOP_MODULATE), TSS(D3DTSS_COLORARG1, D3DTA_TEXTURE),                                  \
        TSS(D3DTSS_COLORARG2, D3DTA_DIFFUSE), TSS(D3DTSS_ALPHAOP, D3DTOP_MODULATE),                                  \
        TSS(D3DTSS_ALPHAARG1, D3DTA_TEXTURE), TSS(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE), RS(D3DRS_ZENABLE, TRUE),         \
        RS(D3DRS_ZWRITEENABLE, zwrite), RS(D3DRS_DITHERENABLE, FALSE), RS(D3DRS_CULLMODE, D3DCULL_NONE),             \
        SS(D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), SS(D3DSAMP_MINFILTER, D3DTEXF_LINEAR)

const CStateCall TEXQUAD_STATES[] = {QUAD_STATES(FALSE)};
const CStateCall WATER_STATES[] = {QUAD_STATES(TRUE)};

// No depth test and no depth writes, so these quads cover whatever was drawn before them and are
// covered by whatever comes after.
const CStateCall PARTICLE_QUAD_STATES[] = {
    RS(D3DRS_ALPHABLENDENABLE, TRUE),
    RS(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA),
    RS(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),
    RS(D3DRS_CULLMODE, D3DCULL_NONE),
    RS(D3DRS_LIGHTING, FALSE),
    RS(D3DRS_ZENABLE, FALSE),
    RS(D3DRS_ZWRITEENABLE, FALSE),
};

// Unlit and opaque, with vertex colour ignored; depth is tested but not written, so later geometry
// draws over the sky.
const CStateCall SKYMESH_STATES[] = {
    RS(D3DRS_LIGHTING, FALSE),
    RS(D3DRS_ALPHABLENDENABLE, FALSE),
    RS(D3DRS_ALPHATESTENABLE, FALSE),
    RS(D3DRS_COLORVERTEX, FALSE),
    RS(D3DRS_ZENABLE, TRUE),
    RS(D3DRS_ZWRITEENABLE, FALSE),
    RS(D3DRS_CULLMODE, D3DCULL_CCW),
    SS(D3DSAMP_MAGFILTER, D3DTEXF_LINEAR),
    SS(D3DSAMP_MINFILTER, D3DTEXF_LINEAR),
};

#undef QUAD_STATES
#undef SS
#undef TSS
#undef RS

// Any kind other than a render or stage state goes to sampler 0.
HRESULT Call(IDirect3DDevice9* pD3DDevice, const CStateCall& call)
{
    switch (call.m_Kind)
    {
    case CALL_RENDER_STATE:
        return pD3DDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(call.m_u32Type), call.m_u32Value);
    case CALL_STAGE_STATE:
        return pD3DDevice->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(call.m_u32Type),
                                                call.m_u32Value);
    default:
        return pD3DDevice->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(call.m_u32Type), call.m_u32Value);
    }
}

bool CaptureBlock(const char* pCreator, u32 u32Slot, const char* pCreateError)
{
    // D3DSBT_ALL captures the device's entire current state, so a block also holds every state
    // that the default left in place.
    const HRESULT hr = g_Display.GetD3DDevice()->CreateStateBlock(D3DSBT_ALL, &g_RenderStates[u32Slot]);
    if (FAILED(hr))
    {
        g_Log.Write(pCreator, pCreateError, hr);
        return false;
    }
    return true;
}

// Sets the states in order, then captures the slot; the first failure is
// logged under the creator's name and ends it.
template <size_t N>
bool RecordBlock(const char* pCreator, const CStateCall (&calls)[N], u32 u32Slot, const char* pCreateError)
{
    // A failed call leaves the device partly changed and the slot uncaptured, and InitRenderStates
    // then stops.
    IDirect3DDevice9* pD3DDevice = g_Display.GetD3DDevice();
    for (const CStateCall& call : calls)
    {
        const HRESULT hr = Call(pD3DDevice, call);
        if (FAILED(hr))
        {
            g_Log.Write(pCreator, call.m_pError, hr);
            return false;
        }
    }
    return CaptureBlock(pCreator, u32Slot, pCreateError);
}

bool ApplyBlock(u32 u32Slot, const char* pFunction, const char* pError)
{
    IDirect3DStateBlock9* pBlock = g_RenderStates[u32Slot];
    // An uncaptured slot fails without writing a log line.
    if (!pBlock)
    {
        return false;
    }
    const HRESULT hr = pBlock->Apply();
    if (FAILED(hr))
    {
        g_Log.Write(pFunction, pError, hr);
        return false;
    }
    return true;
}
} // namespace

bool InitRenderStates()
{
    // Default and 2D are captured back to back from the same device state, before anything is set,
    // so the two blocks hold the same state.
    if (!InitRSDefault() || !InitRSObject2D() || !SetRSDefault())
    {
        return false;
    }
    // Every block is recorded on top of the default state, which the device
    // is put back into after each.
    bool (*const creators[])() = {InitRSObject3D,     InitRSParticle, InitRSTexQuad,
                                  InitRSParticleQuad, InitRSSkyMesh,  InitRSWater};
    // The first failing creator ends the loop; blocks already made stay in their slots until
    // ReleaseRenderStates.
    for (bool (*pfnCreate)() : creators)
    {
        if (!pfnCreate() || !SetRSDefault())
        {
            return false;
        }
    }
    return true;
}

void ReleaseRenderStates()
{
    // Goes over every slot, whether captured or not.
    for (IDirect3DStateBlock9*& pBlock : g_RenderStates)
    {
        ReleaseAndForget(pBlock);
    }
}

bool InitRSDefault()
{
    return CaptureBlock(
        "InitRSDefault", RENDER_STATE_DEFAULT,
        "Error in g_Display.GetD3DDevice( )->CreateStateBlock( D3DSBT_ALL, &g_RenderStates[RENDER_STATE_DEFAULT] )");
}

bool InitRSObject2D()
{
    return CaptureBlock("InitRSObject2D", RENDER_STATE_OBJECT2D,
                        "Error in pD3DDevice->CreateStateBlock( D3DSBT_ALL, &g_RenderStates[RENDER_STATE_OBJECT2D] )");
}

bool InitRSObject3D()
{
    return RecordBlock("InitRSObject3D", OBJECT3D_STATES, RENDER_STATE_OBJECT3D,
                       "Error in pD3DDevice->CreateStateBlock( D3DSBT_ALL, &g_RenderStates[RENDER_STATE_OBJECT3D] )");
}

bool InitRSParticle()
{
    return RecordBlock("InitRSParticle", PARTICLE_STATES, RENDER_STATE_PARTICLE,
                       "Error in pD3DDevice->CreateStateBlock( D3DSBT_ALL, &g_RenderStates[RENDER_STATE_PARTICLE] )");
}

bool InitRSTexQuad()
{
    return RecordBlock("InitRSTexQuad", TEXQUAD_STATES, RENDER_STATE_TEXQUAD,
                       "Error in pD3DDevice->CreateStateBlock( D3DSBT_ALL, &g_RenderStates[RENDER_STATE_TEXQUAD] )");
}

bool InitRSParticleQuad()
{
    return RecordBlock(
        "InitRSParticleQuad", PARTICLE_QUAD_STATES, RENDER_STATE_PARTICLE_QUAD,
        "Error in pD3DDevice->CreateStateBlock( D3DSBT_ALL, &g_RenderStates[RENDER_STATE_PARTICLE_QUAD] )");
}

bool InitRSSkyMesh()
{
    return RecordBlock("InitRSSkyMesh", SKYMESH_STATES, RENDER_STATE_SKYMESH,
                       "Error in pD3DDevice->CreateStateBlock( D3DSBT_ALL, &g_RenderStates[RENDER_STATE_SKYMESH] )");
}

bool InitRSWater()
{
    return RecordBlock("InitRSWater", WATER_STATES, RENDER_STATE_WATER,
                       "Error in pD3DDevice->CreateStateBlock( D3DSBT_ALL, &g_RenderStates[RENDER_STATE_WATER] )");
}

bool SetRenderState(u32 u32Index)
{
    // An index past the table fails before any slot is read.
    return u32Index < NUM_RENDER_STATES &&
           ApplyBlock(u32Index, "SetRenderState", "Error in g_RenderStates[rs]->Apply( )");
}

bool SetRSDefault()
{
    return ApplyBlock(RENDER_STATE_DEFAULT, "SetRSDefault", "Error in g_RenderStates[RENDER_STATE_DEFAULT]->Apply( )");
}

bool SetRSObject3D()
{
    return ApplyBlock(RENDER_STATE_OBJECT3D, "SetRSObject3D",
                      "Error in g_RenderStates[RENDER_STATE_OBJECT3D]->Apply( )");
}

bool SetRSParticle()
{
    if (!ApplyBlock(RENDER_STATE_PARTICLE, "SetRSParticle", "Error in g_RenderStates[RENDER_STATE_PARTICLE]->Apply( )"))
    {
        return false;
    }
    // The particle vertex format is set on top of the block on every call.
    const HRESULT hr = g_Display.GetD3DDevice()->SetFVF(ParticleVertex::FVF);
    if (FAILED(hr))
    {
        g_Log.Write("SetRSParticle", "Error in g_Display.GetD3DDevice( )->SetFVF( ParticleVertex::FVF )", hr);
        return false;
    }
    return true;
}

bool SetRSParticleQuad()
{
    return ApplyBlock(RENDER_STATE_PARTICLE_QUAD, "SetRSParticleQuad",
                      "Error in g_RenderStates[RENDER_STATE_PARTICLE_QUAD]->Apply( )");
}

bool SetRSTexQuad()
{
    return ApplyBlock(RENDER_STATE_TEXQUAD, "SetRSTexQuad", "Error in g_RenderStates[RENDER_STATE_TEXQUAD]->Apply( )");
}

bool SetRSSkyMesh()
{
    return ApplyBlock(RENDER_STATE_SKYMESH, "SetRSSkyMesh", "Error in g_RenderStates[RENDER_STATE_SKYMESH]->Apply( )");
}

bool SetRSObject2D()
{
    // A failed device reset leaves no sprite: the call fails like every
    // other device call of such a frame.
    ID3DXSprite* pSprite = g_Display.GetD3DXSprite();
    const HRESULT hr = pSprite ? pSprite->Begin(D3DXSPRITE_ALPHABLEND) : D3DERR_INVALIDCALL;
    if (FAILED(hr))
    {
        g_Log.Write("SetRSObject2D", "Error in g_Display.GetD3DXSprite( )->Begin( D3DXSPRITE_ALPHABLEND )", hr);
        return false;
    }
    return true;
}

bool EndRSObject2D()
{
    ID3DXSprite* pSprite = g_Display.GetD3DXSprite();
    // The same null guard as SetRSObject2D; End pairs with the Begin made there.
    const HRESULT hr = pSprite ? pSprite->End() : D3DERR_INVALIDCALL;
    if (FAILED(hr))
    {
        g_Log.Write("EndRSObject2D", "Error in g_Display.GetD3DXSprite( )->End( )", hr);
        return false;
    }
    return true;
}

// The device's settable state: transforms, lights, material, viewport,
// render, texture-stage and sampler states, textures and state blocks. A
// setter that changes a value takes a new version for its part of the state,
// which tells the pipeline what to look at before the next draw.

#include "platform/d3d9/IDirect3DDevice9.h"

#include "platform/d3d9/IDirect3DBaseTexture9.h"
#include "platform/d3d9/IDirect3DStateBlock9.h"

#include <cstring>

namespace
{
// Compares raw bytes, not values: +0.0f and -0.0f count as different, so a setter may take a new
// version for a value that compares equal as a float.
template <typename T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Maps a transform type to its slot in the record, or to nullptr for any type the record does not
// hold, which each caller turns into D3DERR_INVALIDCALL.
D3DMATRIX* TransformSlot(CD3D9StateRecord& state, D3DTRANSFORMSTATETYPE type)
{
    switch (type)
    {
    case D3DTS_WORLD:
        return &state.m_World;
    case D3DTS_VIEW:
        return &state.m_View;
    case D3DTS_PROJECTION:
        return &state.m_Projection;
    default:
        // D3DTS_WORLD has the same value as D3DTS_WORLDMATRIX(0), so the extra world matrices
        // start at 1 and sit one place down in m_BlendWorld: D3DTS_WORLDMATRIX(1) goes to index 0
        // and D3DTS_WORLDMATRIX(2) to index 1. Texture transforms fall through to nullptr.
        if (type > D3DTS_WORLD && type < D3DTS_WORLDMATRIX(D3D9_WORLD_MATRIX_COUNT))
        {
            return &state.m_BlendWorld[type - D3DTS_WORLDMATRIX(1)];
        }
        return nullptr;
    }
}

// What a light that was enabled without being set shines like.
D3DLIGHT9 DefaultLight()
{
    // A white directional light shining along +Z.
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}
} // namespace

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* pViewport)
{
    // The viewport must be non-empty, fit inside the back buffer size from the present parameters,
    // and keep 0 <= MinZ <= MaxZ <= 1. For example, on an 800x600 back buffer, X = 700 with Width
    // = 200 fails.
    if (!pViewport || pViewport->Width == 0 || pViewport->Height == 0 ||
        pViewport->X + pViewport->Width > m_PresentParameters.BackBufferWidth ||
        pViewport->Y + pViewport->Height > m_PresentParameters.BackBufferHeight || pViewport->MinZ < 0.0f ||
        pViewport->MaxZ > 1.0f || pViewport->MinZ > pViewport->MaxZ)
    {
        return D3DERR_INVALIDCALL;
    }
    // Only a real change takes a version, so setting the same viewport every frame costs the
    // pipeline nothing.
    if (!SameBytes(*pViewport, m_State.m_Viewport))
    {
        m_State.m_Viewport = *pViewport;
        m_Versions.m_u64Viewport = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* pViewport)
{
    if (!pViewport)
    {
        return D3DERR_INVALIDCALL;
    }
    *pViewport = m_State.m_Viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* pMatrix)
{
    // The slot is looked up first, so an unknown type fails whether or not a matrix was passed.
    D3DMATRIX* pSlot = TransformSlot(m_State, state);
    if (!pSlot || !pMatrix)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!SameBytes(*pSlot, *pMatrix))
    {
        *pSlot = *pMatrix;
        // The view and the projection are told apart here so that NoteTransformChange can give
        // them their own versions.
        NoteTransformChange(state == D3DTS_VIEW, state == D3DTS_PROJECTION);
    }
    return D3D_OK;
}

// Takes one new version per call. A projection change marks only m_u64Projection. Any other
// transform marks m_u64Transforms, and a view change also marks m_u64View with the same number.
void IDirect3DDevice9::NoteTransformChange(bool bView, bool bProjection)
{
    const u64 u64Version = NextVersion();
    if (bProjection)
    {
        m_Versions.m_u64Projection = u64Version;
        return;
    }
    m_Versions.m_u64Transforms = u64Version;
    if (bView)
    {
        m_Versions.m_u64View = u64Version;
    }
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* pMatrix)
{
    const D3DMATRIX* pSlot = TransformSlot(m_State, state);
    if (!pSlot || !pMatrix)
    {
        return D3DERR_INVALIDCALL;
    }
    *pMatrix = *pSlot;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetLight(DWORD u32Index, const D3DLIGHT9* pLight)
{
    // The index must be below D3D9_MAX_ACTIVE_LIGHTS, and the type must lie in the D3D9 range from
    // D3DLIGHT_POINT through D3DLIGHT_DIRECTIONAL.
    if (u32Index >= D3D9_MAX_ACTIVE_LIGHTS || !pLight || pLight->Type < D3DLIGHT_POINT ||
        pLight->Type > D3DLIGHT_DIRECTIONAL)
    {
        return D3DERR_INVALIDCALL;
    }
    // The game sets its lights every frame, mostly as they were.
    if (m_Lights.m_bSet[u32Index] && SameBytes(m_Lights.m_Lights[u32Index], *pLight))
    {
        return D3D_OK;
    }
    // m_bSet marks the slot as holding a light; GetLight refuses any slot that was never set.
    m_Lights.m_Lights[u32Index] = *pLight;
    m_Lights.m_bSet[u32Index] = true;
    m_Versions.m_u64Lights = NextVersion();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLight(DWORD u32Index, D3DLIGHT9* pLight)
{
    // A light that was neither set nor enabled has nothing to return, so the call fails rather
    // than hand back an empty slot.
    if (u32Index >= D3D9_MAX_ACTIVE_LIGHTS || !pLight || !m_Lights.m_bSet[u32Index])
    {
        return D3DERR_INVALIDCALL;
    }
    *pLight = m_Lights.m_Lights[u32Index];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::LightEnable(DWORD u32Index, BOOL bEnable)
{
    if (u32Index >= D3D9_MAX_ACTIVE_LIGHTS)
    {
        return D3DERR_INVALIDCALL;
    }
    // Enabling a light that was never set gives it DefaultLight, so the slot is filled before the
    // pipeline can read it.
    if (bEnable && !m_Lights.m_bSet[u32Index])
    {
        m_Lights.m_Lights[u32Index] = DefaultLight();
        m_Lights.m_bSet[u32Index] = true;
    }
    // A BOOL may be any non-zero value, so it is folded to bool before comparing. The version
    // moves only when the enabled flag flips, so enabling twice takes one version.
    if (m_Lights.m_bEnabled[u32Index] != (bEnable != FALSE))
    {
        m_Lights.m_bEnabled[u32Index] = bEnable != FALSE;
        m_Versions.m_u64Lights = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLightEnable(DWORD u32Index, BOOL* pEnable)
{
    if (u32Index >= D3D9_MAX_ACTIVE_LIGHTS || !pEnable)
    {
        return D3DERR_INVALIDCALL;
    }
    *pEnable = m_Lights.m_bEnabled[u32Index] ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* pMaterial)
{
    if (!pMaterial)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!SameBytes(*pMaterial, m_State.m_Material))
    {
        m_State.m_Material = *pMaterial;
        m_Versions.m_u64Material = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* pMaterial)
{
    if (!pMaterial)
    {
        return D3DERR_INVALIDCALL;
    }
    *pMaterial = m_State.m_Material;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD u32Value)
{
    // The enum is cast to DWORD, so a value at or past D3D9_RENDER_STATE_COUNT is refused before
    // it can index m_u32RenderStates.
    if (static_cast<DWORD>(state) >= D3D9_RENDER_STATE_COUNT)
    {
        return D3DERR_INVALIDCALL;
    }
    // All render states share m_u64RenderStates, so the version says that some render state
    // changed, not which one.
    if (m_State.m_u32RenderStates[state] != u32Value)
    {
        m_State.m_u32RenderStates[state] = u32Value;
        m_Versions.m_u64RenderStates = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* pValue)
{
    if (static_cast<DWORD>(state) >= D3D9_RENDER_STATE_COUNT || !pValue)
    {
        return D3DERR_INVALIDCALL;
    }
    *pValue = m_State.m_u32RenderStates[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD u32Stage, D3DTEXTURESTAGESTATETYPE type, DWORD u32Value)
{
    // Both the stage and the state type are bounded before the two-dimensional index below.
    if (u32Stage >= D3D9_TEXTURE_STAGE_COUNT || static_cast<DWORD>(type) >= D3D9_TEXTURE_STAGE_STATE_COUNT)
    {
        return D3DERR_INVALIDCALL;
    }
    if (m_State.m_u32StageStates[u32Stage][type] != u32Value)
    {
        m_State.m_u32StageStates[u32Stage][type] = u32Value;
        m_Versions.m_u64StageStates = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(DWORD u32Stage, D3DTEXTURESTAGESTATETYPE type, DWORD* pValue)
{
    if (u32Stage >= D3D9_TEXTURE_STAGE_COUNT || static_cast<DWORD>(type) >= D3D9_TEXTURE_STAGE_STATE_COUNT ||
        !pValue)
    {
        return D3DERR_INVALIDCALL;
    }
    *pValue = m_State.m_u32StageStates[u32Stage][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD u32Sampler, D3DSAMPLERSTATETYPE type, DWORD u32Value)
{
    if (u32Sampler >= D3D9_SAMPLER_COUNT || static_cast<DWORD>(type) >= D3D9_SAMPLER_STATE_COUNT)
    {
        return D3DERR_INVALIDCALL;
    }
    // All samplers and all their states share one version.
    if (m_State.m_u32SamplerStates[u32Sampler][type] != u32Value)
    {
        m_State.m_u32SamplerStates[u32Sampler][type] = u32Value;
        m_Versions.m_u64Samplers = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD u32Sampler, D3DSAMPLERSTATETYPE type, DWORD* pValue)
{
    if (u32Sampler >= D3D9_SAMPLER_COUNT || static_cast<DWORD>(type) >= D3D9_SAMPLER_STATE_COUNT || !pValue)
    {
        return D3DERR_INVALIDCALL;
    }
    *pValue = m_State.m_u32SamplerStates[u32Sampler][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD u32Stage, IDirect3DBaseTexture9* pTexture)
{
    // A texture made by another device is refused. Null is allowed and empties the stage.
    if (u32Stage >= D3D9_TEXTURE_STAGE_COUNT || (pTexture && pTexture->GetOwner() != this))
    {
        return D3DERR_INVALIDCALL;
    }
    // The pointers are compared, so binding the same texture again takes no new version, even if
    // its contents changed.
    if (m_State.m_pTextures[u32Stage] != pTexture)
    {
        m_State.SetTexture(u32Stage, pTexture);
        m_Versions.m_u64Textures = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTexture(DWORD u32Stage, IDirect3DBaseTexture9** ppTexture)
{
    if (u32Stage >= D3D9_TEXTURE_STAGE_COUNT || !ppTexture)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = m_State.m_pTextures[u32Stage];
    // The caller gets its own reference and must Release it. An empty stage returns null and takes
    // no reference.
    if (*ppTexture)
    {
        (*ppTexture)->AddRef();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** ppStateBlock)
{
    if (!ppStateBlock)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppStateBlock = nullptr;
    // Only D3DSBT_ALL blocks are made; each one copies the whole state record when it is created.
    if (type != D3DSBT_ALL)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppStateBlock = new IDirect3DStateBlock9(this);
    return D3D_OK;
}

// Replaces the whole state record, but first compares each part with the held record and takes a
// version only for the parts that differ. The comparisons must run before the final assignment,
// because held is a reference to m_State itself.
void IDirect3DDevice9::AssignState(const CD3D9StateRecord& state)
{
    const CD3D9StateRecord& held = m_State;
    if (!SameBytes(held.m_u32RenderStates, state.m_u32RenderStates))
    {
        m_Versions.m_u64RenderStates = NextVersion();
    }
    if (!SameBytes(held.m_u32StageStates, state.m_u32StageStates))
    {
        m_Versions.m_u64StageStates = NextVersion();
    }
    if (!SameBytes(held.m_u32SamplerStates, state.m_u32SamplerStates))
    {
        m_Versions.m_u64Samplers = NextVersion();
    }
    // World, blend-world and view changes share one NoteTransformChange call, which is told
    // whether the view was among them. The projection is noted on its own, so a block that changes
    // both takes two versions.
    const bool bView = !SameBytes(held.m_View, state.m_View);
    if (bView || !SameBytes(held.m_World, state.m_World) || !SameBytes(held.m_BlendWorld, state.m_BlendWorld))
    {
        NoteTransformChange(bView, false);
    }
    if (!SameBytes(held.m_Projection, state.m_Projection))
    {
        NoteTransformChange(false, true);
    }
    if (!SameBytes(held.m_Viewport, state.m_Viewport))
    {
        m_Versions.m_u64Viewport = NextVersion();
    }
    if (!SameBytes(held.m_Material, state.m_Material))
    {
        m_Versions.m_u64Material = NextVersion();
    }
    // The vertex and index streams, the FVF and the declaration are compared field by field, and
    // they share m_u64Stream.
    if (held.m_u32FVF != state.m_u32FVF || held.m_pStreamBuffer != state.m_pStreamBuffer ||
        held.m_u32StreamOffset != state.m_u32StreamOffset || held.m_u32StreamStride != state.m_u32StreamStride ||
        held.m_pIndexBuffer != state.m_pIndexBuffer || held.m_pVertexDeclaration != state.m_pVertexDeclaration)
    {
        m_Versions.m_u64Stream = NextVersion();
    }
    // The texture array is compared as pointers, byte for byte.
    if (!SameBytes(held.m_pTextures, state.m_pTextures))
    {
        m_Versions.m_u64Textures = NextVersion();
    }
    // The record is assigned whole, including any fields that no version covers.
    m_State = state;
}

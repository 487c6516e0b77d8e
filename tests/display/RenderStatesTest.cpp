#include "DisplayFixture.h"

#include "platform/d3dx9/ID3DXSprite.h"

#include <vector>

namespace
{
enum EKind
{
    RENDER,
    STAGE,
    SAMPLER,
};

struct CSetting
{
    EKind m_Kind;
    DWORD m_u32Type;
    DWORD m_u32Value;
};

// What each block sets on top of the default state, as the game lays it out.
const std::vector<CSetting> OBJECT3D = {
    {RENDER, D3DRS_FOGENABLE, FALSE},
    {RENDER, D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {RENDER, D3DRS_ALPHABLENDENABLE, TRUE},
    {RENDER, D3DRS_ALPHATESTENABLE, TRUE},
    {RENDER, D3DRS_ALPHAREF, 0x08},
    {RENDER, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
    {RENDER, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {RENDER, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {RENDER, D3DRS_DITHERENABLE, TRUE},
    {RENDER, D3DRS_ZENABLE, TRUE},
    {RENDER, D3DRS_CULLMODE, D3DCULL_CCW},
    {RENDER, D3DRS_NORMALIZENORMALS, TRUE},
    {SAMPLER, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
    {SAMPLER, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
};

const std::vector<CSetting> PARTICLE = {
    {RENDER, D3DRS_ZENABLE, TRUE},
    {RENDER, D3DRS_ZWRITEENABLE, FALSE},
    {RENDER, D3DRS_POINTSPRITEENABLE, TRUE},
    {RENDER, D3DRS_POINTSCALEENABLE, TRUE},
    {RENDER, D3DRS_LIGHTING, FALSE},
    {RENDER, D3DRS_POINTSIZE_MIN, 0x00000000u},
    {RENDER, D3DRS_POINTSIZE_MAX, 0x42800000u}, // 64.0f
    {RENDER, D3DRS_POINTSCALE_A, 0x00000000u},
    {RENDER, D3DRS_POINTSCALE_B, 0x00000000u},
    {RENDER, D3DRS_POINTSCALE_C, 0x3F800000u}, // 1.0f
    {RENDER, D3DRS_ALPHABLENDENABLE, TRUE},
    {RENDER, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {RENDER, D3DRS_DESTBLEND, D3DBLEND_ONE},
    {RENDER, D3DRS_SEPARATEALPHABLENDENABLE, TRUE},
    {RENDER, D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {RENDER, D3DRS_DESTBLENDALPHA, D3DBLEND_ONE},
    {RENDER, D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

std::vector<CSetting> QuadSettings(DWORD u32ZWrite)
{
    return {
        {RENDER, D3DRS_LIGHTING, FALSE},
        {RENDER, D3DRS_ALPHABLENDENABLE, TRUE},
        {RENDER, D3DRS_ALPHATESTENABLE, TRUE},
        {RENDER, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {RENDER, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {STAGE, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {STAGE, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {STAGE, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
        {STAGE, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {STAGE, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
        {STAGE, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {RENDER, D3DRS_ZENABLE, TRUE},
        {RENDER, D3DRS_ZWRITEENABLE, u32ZWrite},
        {RENDER, D3DRS_DITHERENABLE, FALSE},
        {RENDER, D3DRS_CULLMODE, D3DCULL_NONE},
        {SAMPLER, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
        {SAMPLER, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    };
}

const std::vector<CSetting> PARTICLE_QUAD = {
    {RENDER, D3DRS_ALPHABLENDENABLE, TRUE}, {RENDER, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {RENDER, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {RENDER, D3DRS_CULLMODE, D3DCULL_NONE},
    {RENDER, D3DRS_LIGHTING, FALSE}, {RENDER, D3DRS_ZENABLE, FALSE}, {RENDER, D3DRS_ZWRITEENABLE, FALSE},
};

const std::vector<CSetting> SKYMESH = {
    {RENDER, D3DRS_LIGHTING, FALSE},       {RENDER, D3DRS_ALPHABLENDENABLE, FALSE},
    {RENDER, D3DRS_ALPHATESTENABLE, FALSE}, {RENDER, D3DRS_COLORVERTEX, FALSE},
    {RENDER, D3DRS_ZENABLE, TRUE},          {RENDER, D3DRS_ZWRITEENABLE, FALSE},
    {RENDER, D3DRS_CULLMODE, D3DCULL_CCW},  {SAMPLER, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
    {SAMPLER, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
};

struct CBlockCase
{
    u32 m_u32Slot;
    std::vector<CSetting> m_Settings;
};

const CBlockCase BLOCKS[] = {
    {RENDER_STATE_DEFAULT, {}},
    {RENDER_STATE_OBJECT2D, {}},
    {RENDER_STATE_OBJECT3D, OBJECT3D},
    {RENDER_STATE_PARTICLE, PARTICLE},
    {RENDER_STATE_PARTICLE_QUAD, PARTICLE_QUAD},
    {RENDER_STATE_TEXQUAD, QuadSettings(FALSE)},
    {RENDER_STATE_WATER, QuadSettings(TRUE)},
    {RENDER_STATE_SKYMESH, SKYMESH},
};

template <typename T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Compares two records state by state, naming the first differences.
void ExpectSameState(const CD3D9StateRecord& actual, const CD3D9StateRecord& expected, const std::string& label)
{
    for (DWORD u32State = 0; u32State < D3D9_RENDER_STATE_COUNT; ++u32State)
    {
        EXPECT_EQ(actual.m_u32RenderStates[u32State], expected.m_u32RenderStates[u32State])
            << label << ": render state " << u32State;
    }
    for (DWORD u32Type = 0; u32Type < D3D9_TEXTURE_STAGE_STATE_COUNT; ++u32Type)
    {
        EXPECT_EQ(actual.m_u32StageStates[0][u32Type], expected.m_u32StageStates[0][u32Type])
            << label << ": stage 0 state " << u32Type;
        EXPECT_EQ(actual.m_u32StageStates[1][u32Type], expected.m_u32StageStates[1][u32Type])
            << label << ": stage 1 state " << u32Type;
    }
    EXPECT_TRUE(SameBytes(actual.m_u32SamplerStates, expected.m_u32SamplerStates)) << label << ": samplers";
    EXPECT_TRUE(SameBytes(actual.m_World, expected.m_World)) << label << ": world";
    EXPECT_TRUE(SameBytes(actual.m_View, expected.m_View)) << label << ": view";
    EXPECT_TRUE(SameBytes(actual.m_Projection, expected.m_Projection)) << label << ": projection";
    EXPECT_TRUE(SameBytes(actual.m_Viewport, expected.m_Viewport)) << label << ": viewport";
    EXPECT_EQ(actual.m_u32FVF, expected.m_u32FVF) << label << ": vertex format";
}

class RenderStatesTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        if (IsSkipped())
        {
            return;
        }
        ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
        ASSERT_TRUE(InitMatrices());
        m_DefaultState = Device()->GetState();
        ASSERT_TRUE(InitRenderStates());
    }

    CD3D9StateRecord m_DefaultState;
};

TEST_F(RenderStatesTest, DeviceEndsInTheDefaultState)
{
    ExpectSameState(Device()->GetState(), m_DefaultState, "after InitRenderStates");
}

TEST_F(RenderStatesTest, EveryBlockIsTheDefaultStatePlusItsOwnSettings)
{
    for (const CBlockCase& block : BLOCKS)
    {
        CD3D9StateRecord expected = m_DefaultState;
        for (const CSetting& setting : block.m_Settings)
        {
            if (setting.m_Kind == RENDER)
                expected.m_u32RenderStates[setting.m_u32Type] = setting.m_u32Value;
            else if (setting.m_Kind == STAGE)
                expected.m_u32StageStates[0][setting.m_u32Type] = setting.m_u32Value;
            else
                expected.m_u32SamplerStates[0][setting.m_u32Type] = setting.m_u32Value;
        }
        // Applied after another block, so that nothing is left over by chance.
        SetRenderState(block.m_u32Slot == RENDER_STATE_PARTICLE ? RENDER_STATE_SKYMESH : RENDER_STATE_PARTICLE);
        ASSERT_TRUE(SetRenderState(block.m_u32Slot));
        ExpectSameState(Device()->GetState(), expected, "block " + std::to_string(block.m_u32Slot));
    }
}

TEST_F(RenderStatesTest, TexQuadAfterParticleLeavesPointSpritesAndDepthWritesOff)
{
    ASSERT_TRUE(SetRSParticle());
    ASSERT_TRUE(SetRSTexQuad());
    DWORD u32Value = 1;
    Device()->GetRenderState(D3DRS_POINTSPRITEENABLE, &u32Value);
    EXPECT_EQ(u32Value, static_cast<DWORD>(FALSE));
    Device()->GetRenderState(D3DRS_ZWRITEENABLE, &u32Value);
    EXPECT_EQ(u32Value, static_cast<DWORD>(FALSE));
}

TEST_F(RenderStatesTest, SlotOneStaysEmptyAndEmptySlotsDoNotApply)
{
    EXPECT_EQ(g_RenderStates[1], nullptr);
    EXPECT_FALSE(SetRenderState(1));
    EXPECT_FALSE(SetRenderState(NUM_RENDER_STATES));
    ReleaseRenderStates();
    for (IDirect3DStateBlock9* pBlock : g_RenderStates)
    {
        EXPECT_EQ(pBlock, nullptr);
    }
    EXPECT_FALSE(SetRSDefault());
    EXPECT_FALSE(SetRSObject3D());
    // Empty slots fail quietly: only failed applies are logged.
    EXPECT_EQ(Log().find("Apply"), std::string::npos) << Log();
}

TEST_F(RenderStatesTest, ParticleBlockSetsTheParticleVertexFormat)
{
    ASSERT_TRUE(SetRSParticle());
    DWORD u32FVF = 0;
    Device()->GetFVF(&u32FVF);
    EXPECT_EQ(u32FVF, 0x62u);
    EXPECT_EQ(ParticleVertex::FVF, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE));
}

TEST_F(RenderStatesTest, Object2DBeginsAndEndsTheSharedSprite)
{
    ASSERT_TRUE(SetRSObject2D());
    D3DMATRIX projection;
    Device()->GetTransform(D3DTS_PROJECTION, &projection);
    const D3DXMATRIX screen = ID3DXSprite::ScreenProjection(0, 0, 640, 480);
    EXPECT_TRUE(SameBytes(projection, static_cast<const D3DMATRIX&>(screen)));
    EXPECT_FALSE(SetRSObject2D()) << "already begun";
    ASSERT_TRUE(EndRSObject2D());
    ExpectSameState(Device()->GetState(), m_DefaultState, "after the sprite");
    EXPECT_FALSE(EndRSObject2D());
    EXPECT_NE(Log().find("<EndRSObject2D> Error in g_Display.GetD3DXSprite( )->End( )"), std::string::npos);
}
} // namespace

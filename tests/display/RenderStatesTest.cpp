#include "../platform/d3d9/TestDraw.h"
#include "DisplayFixture.h"
#include "ThousandDraws.h"

#include "platform/d3dx9/ID3DXSprite.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr UINT WIDTH = 640;
constexpr UINT HEIGHT = 480;

// The square from (x0, y0) to (x1, y1) in clip space at the depth z,
// clockwise on the screen unless asked otherwise.
void DrawQuad(float x0, float y0, float x1, float y1, float z, D3DCOLOR color, bool bClockwise = true)
{
    const auto make = [color](float x, float y, float fZ) { return ColorVertex{x, y, fZ, color}; };
    std::vector<ColorVertex> quad = Quad<ColorVertex>(x0, y0, x1, y1, z, make);
    if (!bClockwise)
    {
        std::swap(quad[1], quad[2]);
        std::swap(quad[4], quad[5]);
    }
    EXPECT_EQ(Draw(g_Display.GetD3DDevice(), D3DPT_TRIANGLELIST, ColorVertex::FVF, quad, 2), D3D_OK);
}

// The same over the whole height, with normals facing the viewer, under a
// white light shining straight at it: lit, it has its vertex colour.
void DrawLitQuad(float x0, float x1, D3DCOLOR color)
{
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    pDevice->SetLight(0, &light);
    pDevice->LightEnable(0, TRUE);
    const auto make = [color](float x, float y, float z) { return LitColorVertex{x, y, z, 0.0f, 0.0f, -1.0f, color}; };
    EXPECT_EQ(Draw(pDevice, D3DPT_TRIANGLELIST, LitColorVertex::FVF, Quad<LitColorVertex>(x0, -1, x1, 1, 0.5f, make), 2),
              D3D_OK);
    pDevice->LightEnable(0, FALSE);
}

// Over the clear colour (50, 50, 100): what blending a colour of the given
// alpha (0..255) gives, with the destination taken by (1 - alpha) or by one.
u8 Blend(u8 u8Source, u8 u8Destination, u8 u8Alpha, bool bAdditive)
{
    const float fAlpha = u8Alpha / 255.0f;
    const float fValue = u8Source * fAlpha + u8Destination * (bAdditive ? 1.0f : 1.0f - fAlpha);
    return static_cast<u8>(std::lround(std::fmin(fValue, 255.0f)));
}

// Applies the block, then identity transforms, so that vertices are given in
// clip space.
void ApplyWithClipSpace(u32 u32Slot)
{
    ASSERT_TRUE(SetRenderState(u32Slot));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    for (D3DTRANSFORMSTATETYPE type : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
    {
        g_Display.GetD3DDevice()->SetTransform(type, &identity);
    }
}

struct PixelCheck
{
    UINT m_u32X;
    UINT m_u32Y;
    u8 m_u8Red, m_u8Green, m_u8Blue;
};

// What a block draws once applied, on a cleared back buffer.
struct BlockCase
{
    const char* m_pName;
    u32 m_u32Slot;
    void (*m_pfnDraw)();
    std::vector<PixelCheck> m_Pixels;
};

std::ostream& operator<<(std::ostream& out, const BlockCase& blockCase)
{
    return out << blockCase.m_pName;
}

constexpr UINT LEFT = WIDTH / 4;
constexpr UINT RIGHT = WIDTH * 3 / 4;
constexpr UINT MIDDLE = HEIGHT / 2;

const BlockCase BLOCK_CASES[] = {
    // Lit, alpha-tested at 8 and blended by alpha: alpha 7 on the left is
    // discarded, half-transparent red on the right lies over the clear colour.
    {"Object3DTestsAndBlendsAlpha", RENDER_STATE_OBJECT3D,
     [] {
         DrawLitQuad(-1.0f, 0.0f, D3DCOLOR_ARGB(7, 255, 0, 0));
         DrawLitQuad(0.0f, 1.0f, D3DCOLOR_ARGB(128, 255, 0, 0));
     },
     {{LEFT, MIDDLE, 50, 50, 100}, {RIGHT, MIDDLE, Blend(255, 50, 128, false), Blend(0, 50, 128, false),
                                    Blend(0, 100, 128, false)}}},
    // Unlit, its vertex colour added by alpha to what is there.
    {"ParticleAddsPointSprites", RENDER_STATE_PARTICLE,
     [] {
         const std::vector<ParticleVertex> point = {{0.0f, 0.0f, 0.5f, 1.0f, D3DCOLOR_ARGB(128, 200, 100, 20)}};
         EXPECT_EQ(Draw(g_Display.GetD3DDevice(), D3DPT_POINTLIST, ParticleVertex::FVF, point, 1), D3D_OK);
     },
     {{WIDTH / 2, MIDDLE, Blend(200, 50, 128, true), Blend(100, 50, 128, true), Blend(20, 100, 128, true)}}},
    // No depth test: a farther quad still covers a nearer one drawn first.
    {"ParticleQuadIgnoresDepth", RENDER_STATE_PARTICLE_QUAD,
     [] {
         ApplyWithClipSpace(RENDER_STATE_WATER);
         DrawQuad(-1, -1, 1, 1, 0.2f, 0xFFFF0000u);
         ApplyWithClipSpace(RENDER_STATE_PARTICLE_QUAD);
         DrawQuad(-1, -1, 1, 1, 0.8f, 0xFF00FF00u, false);
     },
     {{WIDTH / 2, MIDDLE, 0, 255, 0}}},
    // No depth writes and no culling: on the right a farther quad, turned
    // counter-clockwise, shows through a nearer one drawn first.
    {"TexQuadWritesNoDepth", RENDER_STATE_TEXQUAD,
     [] {
         DrawQuad(-1, -1, 1, 1, 0.2f, 0xFFFF0000u);
         DrawQuad(0, -1, 1, 1, 0.8f, 0xFF00FF00u, false);
     },
     {{LEFT, MIDDLE, 255, 0, 0}, {RIGHT, MIDDLE, 0, 255, 0}}},
    // The same with depth writes: the nearer quad hides the farther one.
    {"WaterWritesDepth", RENDER_STATE_WATER,
     [] {
         DrawQuad(-1, -1, 1, 1, 0.2f, 0xFFFF0000u);
         DrawQuad(0, -1, 1, 1, 0.8f, 0xFF00FF00u, false);
     },
     {{LEFT, MIDDLE, 255, 0, 0}, {RIGHT, MIDDLE, 255, 0, 0}}},
    // Unlit and unblended: half-transparent red covers the clear colour. No
    // depth writes: on the right a farther quad covers it.
    {"SkyMeshIsUnlitOpaqueAndWritesNoDepth", RENDER_STATE_SKYMESH,
     [] {
         DrawQuad(-1, -1, 1, 1, 0.2f, D3DCOLOR_ARGB(128, 255, 0, 0));
         DrawQuad(0, -1, 1, 1, 0.8f, 0xFF00FF00u);
     },
     {{LEFT, MIDDLE, 255, 0, 0}, {RIGHT, MIDDLE, 0, 255, 0}}},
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
    void SetUpOnDisplay() override
    {
        DisplayFixture::SetUpOnDisplay();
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

TEST_F(RenderStatesTest, DefaultBlockUndoesAnyOther)
{
    for (u32 u32Slot : {RENDER_STATE_OBJECT3D, RENDER_STATE_PARTICLE, RENDER_STATE_PARTICLE_QUAD,
                        RENDER_STATE_TEXQUAD, RENDER_STATE_WATER, RENDER_STATE_SKYMESH})
    {
        ASSERT_TRUE(SetRenderState(u32Slot));
        ASSERT_TRUE(SetRSDefault());
        ExpectSameState(Device()->GetState(), m_DefaultState, "default after block " + std::to_string(u32Slot));
    }
}

class RenderStateBlockTest : public RenderStatesTest, public testing::WithParamInterface<BlockCase>
{
};

TEST_P(RenderStateBlockTest, DrawsHandComputedPixels)
{
    const BlockCase& blockCase = GetParam();
    // After another block, so that nothing is left over by chance.
    ApplyWithClipSpace(blockCase.m_u32Slot == RENDER_STATE_PARTICLE ? RENDER_STATE_SKYMESH : RENDER_STATE_PARTICLE);
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(50, 50, 100), 1.0f, 0),
              D3D_OK);
    ApplyWithClipSpace(blockCase.m_u32Slot);
    blockCase.m_pfnDraw();
    const std::vector<D3DCOLOR> pixels = BackBuffer();
    for (const PixelCheck& check : blockCase.m_Pixels)
    {
        const D3DCOLOR pixel = pixels[check.m_u32Y * WIDTH + check.m_u32X];
        const std::string where = "at " + std::to_string(check.m_u32X) + ", " + std::to_string(check.m_u32Y);
        EXPECT_NEAR((pixel >> 16) & 0xFF, check.m_u8Red, 1) << where;
        EXPECT_NEAR((pixel >> 8) & 0xFF, check.m_u8Green, 1) << where;
        EXPECT_NEAR(pixel & 0xFF, check.m_u8Blue, 1) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, RenderStateBlockTest, testing::ValuesIn(BLOCK_CASES),
                         [](const testing::TestParamInfo<BlockCase>& param) { return std::string(param.param.m_pName); });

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

// A frame of many draws that switch among the blocks allocates nothing, and
// builds no program after its first frame.
TEST_F(RenderStatesTest, AFrameOfAThousandDrawsAllocatesNothing)
{
    const CThousandDraws draws;
    draws.Frame();
    const UINT u32Programs = Device()->GetCompiledProgramCount();
    EXPECT_EQ(CountFrameAllocations([&] { draws.Frame(); }), 0u);
    EXPECT_EQ(Device()->GetCompiledProgramCount(), u32Programs);
}
} // namespace

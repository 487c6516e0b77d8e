// Every shape of state the game can draw with must give a program that
// compiles and links: the generator's text is checked by GL itself.

#include "TestDevice.h"

#include "platform/d3d9/D3D9StateRecord.h"
#include "platform/d3d9/FVFLayout.h"
#include "platform/d3d9/FixedFunctionKey.h"
#include "platform/d3d9/GLProgramCache.h"

#include <vector>

namespace
{
struct CShape
{
    DWORD m_u32FVF;
    bool m_bLighting;
    u8 m_u8LightTypes[D3D9_MAX_ACTIVE_LIGHTS];
    DWORD m_u32ColorOp;
    DWORD m_u32ColorArg1;
    DWORD m_u32AlphaOp;
    bool m_bTexture;
    DWORD m_u32AlphaFunc; // 0: no alpha test
    bool m_bPoints;
    bool m_bSpecular;
};

const u8 NO_LIGHTS[D3D9_MAX_ACTIVE_LIGHTS] = {};
const u8 ONE_OF_EACH[D3D9_MAX_ACTIVE_LIGHTS] = {D3DLIGHT_DIRECTIONAL, D3DLIGHT_POINT, D3DLIGHT_SPOT, 0, 0, 0, 0, 0};
const u8 ALL_EIGHT[D3D9_MAX_ACTIVE_LIGHTS] = {3, 1, 2, 3, 1, 2, 3, 1};

const CShape SHAPES[] = {
    // The passes of a frame: meshes, G-boxes, particles, quads, shapes, sky.
    {0x112, true, {3, 0, 0, 0, 0, 0, 0, 0}, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, true, D3DCMP_GREATEREQUAL, false, false},
    {0x52, true, {3, 0, 0, 1, 0, 0, 0, 0}, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, false, D3DCMP_GREATEREQUAL, false, false},
    {0x62, false, {}, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, true, 0, true, false},
    {0x102, false, {}, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_MODULATE, true, D3DCMP_ALWAYS, false, false},
    {0x142, false, {}, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_MODULATE, true, D3DCMP_GREATEREQUAL, false, false},
    {0x42, false, {}, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, false, 0, false, false},
    // Every light type together, specular light, vertex colour sources.
    {0xD2, true, {}, D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, false, 0, false, true},
    {0x52, true, {}, D3DTOP_ADD, D3DTA_SPECULAR | D3DTA_COMPLEMENT, D3DTOP_SELECTARG1, false, D3DCMP_LESS, false, true},
    // Stage operations and argument modifiers.
    {0x142, false, {}, D3DTOP_MODULATE2X, D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE, D3DTOP_ADD, true, D3DCMP_NEVER, false, false},
    {0x142, false, {}, D3DTOP_MODULATE4X, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTOP_DISABLE, true, D3DCMP_NOTEQUAL, false, false},
    {0x142, false, {}, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTOP_DISABLE, true, D3DCMP_EQUAL, false, false},
    // Points without per-vertex size, unscaled, lit.
    {0x12, true, {}, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTOP_SELECTARG1, true, D3DCMP_GREATER, true, false},
    // Skinned positions with their weights skipped, three coordinates.
    {D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), true, {}, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, true, D3DCMP_LESSEQUAL, false, false},
};

TEST(ProgramGeneration, EveryShapeBuildsAProgram)
{
    CTestDevice device;
    if (!device.Open(16, 16))
        GTEST_SKIP() << device.Failure();

    CGLProgramCache programs;
    u32 u32Built = 0;
    for (const CShape& shape : SHAPES)
    {
        for (const u8* pLights : {NO_LIGHTS, ONE_OF_EACH, ALL_EIGHT, shape.m_u8LightTypes})
        {
            CD3D9StateRecord state;
            state.SetDefaults(16, 16, true);
            DWORD* pRS = state.m_u32RenderStates;
            pRS[D3DRS_LIGHTING] = shape.m_bLighting;
            pRS[D3DRS_SPECULARENABLE] = shape.m_bSpecular;
            pRS[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_COLOR1;
            pRS[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_COLOR2;
            pRS[D3DRS_ALPHATESTENABLE] = shape.m_u32AlphaFunc != 0;
            pRS[D3DRS_ALPHAFUNC] = shape.m_u32AlphaFunc;
            pRS[D3DRS_POINTSPRITEENABLE] = shape.m_bPoints;
            pRS[D3DRS_POINTSCALEENABLE] = shape.m_bPoints && shape.m_bTexture;
            state.m_u32StageStates[0][D3DTSS_COLOROP] = shape.m_u32ColorOp;
            state.m_u32StageStates[0][D3DTSS_COLORARG1] = shape.m_u32ColorArg1;
            state.m_u32StageStates[0][D3DTSS_ALPHAOP] = shape.m_u32AlphaOp;
            CFVFLayout layout;
            ASSERT_TRUE(layout.Compute(shape.m_u32FVF));
            CFixedFunctionKey key;
            key.Build(state, layout, pLights, shape.m_bTexture, false, shape.m_bPoints);
            EXPECT_NE(programs.Find(key), nullptr) << "shape " << (&shape - SHAPES);
            u32Built = programs.GetCompiledCount();
        }
    }
    // Lights do not reach the key of an unlit shape, so such shapes share.
    EXPECT_LT(u32Built, static_cast<u32>(std::size(SHAPES) * 4));
}
} // namespace

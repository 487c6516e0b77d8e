// The emulated fixed-function pipeline against pixels computed by hand from
// Direct3D's equations. Every case draws on a cleared 128 x 128 back buffer
// with identity matrices unless it says otherwise, so view space is clip
// space: x and y from -1 to 1, the quads at depth 0.5, their normals facing
// the viewer (0, 0, -1). Lighting is per vertex; the lit quads are laid out
// so that all four corners receive the same light, which makes the colour
// constant over the quad.

#include "TestDevice.h"
#include "TestDraw.h"
#include "TestTexture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr UINT SIZE = 128;
constexpr D3DCOLOR BACKGROUND = 0x40204060u; // alpha 64, red 32, green 64, blue 96

struct LitVertex
{
    float x, y, z;
    float nx, ny, nz;
};

struct PointVertex
{
    float x, y, z;
    float size;
    D3DCOLOR color;
};

void DrawLitQuad(IDirect3DDevice9* pDevice, float fHalf = 1.0f)
{
    const auto make = [](float x, float y, float z) { return LitVertex{x, y, z, 0.0f, 0.0f, -1.0f}; };
    Draw(pDevice, D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_NORMAL,
         Quad<LitVertex>(-fHalf, -fHalf, fHalf, fHalf, 0.5f * fHalf, make), 2);
}

void DrawColorQuad(IDirect3DDevice9* pDevice, D3DCOLOR color, float z = 0.5f)
{
    const auto make = [color](float x, float y, float fZ) { return ColorVertex{x, y, fZ, color}; };
    Draw(pDevice, D3DPT_TRIANGLELIST, ColorVertex::FVF, Quad<ColorVertex>(-1, -1, 1, 1, z, make), 2);
}

// Red, green / blue, half-transparent white, top row first.
const std::vector<u32> QUADRANTS = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu};

// A quad whose texture coordinates run from (0, 0) at the top-left corner to
// (1, 1) at the bottom-right, with the 2 x 2 quadrant texture on stage 0.
void DrawTexturedQuad(IDirect3DDevice9* pDevice, D3DCOLOR diffuse)
{
    IDirect3DTexture9* pTexture = CreateTestTexture(pDevice, 2, 2, QUADRANTS);
    DrawTexturedQuad(pDevice, pTexture, diffuse);
    pTexture->Release();
}

D3DMATERIAL9 WhiteMaterial()
{
    D3DMATERIAL9 material;
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    return material;
}

D3DLIGHT9 Directional(float fIntensity)
{
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {fIntensity, fIntensity, fIntensity, 1.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}

// A light one unit in front of the quad's plane, on the axis: every corner
// (+-1, +-1, 0.5) is sqrt(3) away and sees it at cos = 1 / sqrt(3).
D3DLIGHT9 OnAxis(D3DLIGHTTYPE type)
{
    D3DLIGHT9 light;
    light.Type = type;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Position = {0.0f, 0.0f, -0.5f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    light.Range = 10.0f;
    light.Attenuation0 = 1.0f;
    return light;
}

void Light(IDirect3DDevice9* pDevice, const D3DLIGHT9& light)
{
    const D3DMATERIAL9 material = WhiteMaterial();
    pDevice->SetMaterial(&material);
    pDevice->SetLight(0, &light);
    pDevice->LightEnable(0, TRUE);
}

u8 Byte(float f)
{
    return static_cast<u8>(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255.0f));
}

D3DCOLOR Grey(float f, u8 u8Alpha = 0xFF)
{
    return D3DCOLOR_ARGB(u8Alpha, Byte(f), Byte(f), Byte(f));
}

// A quad lit by a 0.6 directional light whose vertices are green and whose
// material is red: COLORVERTEX picks which of the two is its diffuse colour.
void DrawVertexColourQuad(IDirect3DDevice9* pDevice, BOOL bColorVertex)
{
    Light(pDevice, Directional(0.6f));
    D3DMATERIAL9 material = WhiteMaterial();
    material.Diffuse = {1.0f, 0.0f, 0.0f, 1.0f};
    pDevice->SetMaterial(&material);
    pDevice->SetRenderState(D3DRS_COLORVERTEX, bColorVertex);
    const auto make = [](float x, float y, float z) {
        return LitColorVertex{x, y, z, 0.0f, 0.0f, -1.0f, D3DCOLOR_ARGB(0xFF, 0, 0xFF, 0)};
    };
    Draw(pDevice, D3DPT_TRIANGLELIST, LitColorVertex::FVF,
         Quad<LitColorVertex>(-1, -1, 1, 1, 0.5f, make), 2);
}

// An unlit white quad of the given alpha under the alpha test the meshes use:
// alpha 8 or more passes.
void DrawAlphaTestedQuad(IDirect3DDevice9* pDevice, u8 u8Alpha)
{
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHAREF, 0x08);
    pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    DrawColorQuad(pDevice, D3DCOLOR_ARGB(u8Alpha, 0xFF, 0xFF, 0xFF));
}

// An unlit red triangle, counter-clockwise on the screen, its tip at the top.
void DrawCounterClockwiseTriangle(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    const std::vector<ColorVertex> triangle = {{-1, -1, 0.5f, 0xFFFF0000u}, {1, -1, 0.5f, 0xFFFF0000u},
                                               {0, 1, 0.5f, 0xFFFF0000u}};
    Draw(pDevice, D3DPT_TRIANGLELIST, ColorVertex::FVF, triangle, 1);
}

// A 0.8 directional light slanted 45 degrees from the viewer's axis: the
// quad facing the viewer receives 0.8 x cos 45 in any view, since its normal
// and the light turn with the view alike. A draw under the identity view
// comes first, so that a light left where that view put it would show: under
// a view turned 30 degrees about y it would give 0.8 x cos 15 or cos 75.
// turnView() brings the turned view in between the two draws.
void DrawSlantLitQuadTwice(IDirect3DDevice9* pDevice, const std::function<void()>& turnView)
{
    D3DLIGHT9 light = Directional(0.8f);
    light.Direction = {1.0f, 0.0f, 1.0f};
    Light(pDevice, light);
    DrawLitQuad(pDevice, 0.5f);
    turnView();
    DrawLitQuad(pDevice, 0.5f);
}

D3DXMATRIX TurnedView()
{
    D3DXMATRIX view;
    D3DXMatrixRotationY(&view, D3DXToRadian(30.0f));
    return view;
}

// A quad drawn from a buffer, then the buffer unset and freed between draws,
// as meshes leave stream 0; the next buffer made may take the freed one's GL
// name, and a red quad drawn from it must not show the freed one's blue.
void DrawFromAFreedBuffersPlace(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    const auto quadOf = [](D3DCOLOR color) {
        return Quad<ColorVertex>(-1, -1, 1, 1, 0.5f,
                                 [color](float x, float y, float z) { return ColorVertex{x, y, z, color}; });
    };
    Draw(pDevice, D3DPT_TRIANGLELIST, ColorVertex::FVF, quadOf(0xFF0000FFu), 2);
    Draw(pDevice, D3DPT_TRIANGLELIST, ColorVertex::FVF, quadOf(0xFFFF0000u), 2);
}

// One buffer of blue vertices drawn with its colour, without it (white,
// the colour left out) and with it again: the colour must come back.
void DrawWithTheColourLeftOutInBetween(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    const std::vector<ColorVertex> vertices =
        Quad<ColorVertex>(-1, -1, 1, 1, 0.5f, [](float x, float y, float z) { return ColorVertex{x, y, z, 0xFF0000FFu}; });
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    const UINT u32Bytes = static_cast<UINT>(vertices.size() * sizeof(ColorVertex));
    ASSERT_EQ(pDevice->CreateVertexBuffer(u32Bytes, 0, ColorVertex::FVF, D3DPOOL_MANAGED, &pBuffer, nullptr), D3D_OK);
    void* pData = nullptr;
    pBuffer->Lock(0, 0, &pData, 0);
    std::memcpy(pData, vertices.data(), u32Bytes);
    pBuffer->Unlock();
    pDevice->SetStreamSource(0, pBuffer, 0, sizeof(ColorVertex));
    for (DWORD u32FVF : {ColorVertex::FVF, static_cast<DWORD>(D3DFVF_XYZ), ColorVertex::FVF})
    {
        pDevice->SetFVF(u32FVF);
        EXPECT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    }
    pDevice->SetStreamSource(0, nullptr, 0, 0);
    pBuffer->Release();
}

// A quad of four corners drawn through an index buffer of its own, freed
// after the draw with its vertex buffer.
void DrawIndexedQuad(IDirect3DDevice9* pDevice, D3DCOLOR color)
{
    const ColorVertex corners[] = {{-1, 1, 0.5f, color}, {1, 1, 0.5f, color}, {1, -1, 0.5f, color},
                                   {-1, -1, 0.5f, color}};
    const u16 indices[] = {0, 1, 2, 0, 2, 3};
    IDirect3DVertexBuffer9* pVertices = nullptr;
    IDirect3DIndexBuffer9* pIndices = nullptr;
    ASSERT_EQ(pDevice->CreateVertexBuffer(sizeof(corners), 0, ColorVertex::FVF, D3DPOOL_MANAGED, &pVertices, nullptr),
              D3D_OK);
    ASSERT_EQ(pDevice->CreateIndexBuffer(sizeof(indices), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr),
              D3D_OK);
    void* pData = nullptr;
    pVertices->Lock(0, 0, &pData, 0);
    std::memcpy(pData, corners, sizeof(corners));
    pVertices->Unlock();
    pIndices->Lock(0, 0, &pData, 0);
    std::memcpy(pData, indices, sizeof(indices));
    pIndices->Unlock();
    pDevice->SetFVF(ColorVertex::FVF);
    pDevice->SetStreamSource(0, pVertices, 0, sizeof(ColorVertex));
    pDevice->SetIndices(pIndices);
    EXPECT_EQ(pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    pDevice->SetStreamSource(0, nullptr, 0, 0);
    pDevice->SetIndices(nullptr);
    pVertices->Release();
    pIndices->Release();
}

// One buffer of two quads set again after each draw: a blue quad at the
// first vertex, then the red one at an offset of six vertices.
void DrawOneBufferAtTwoOffsets(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    std::vector<ColorVertex> vertices =
        Quad<ColorVertex>(-1, -1, 1, 1, 0.5f, [](float x, float y, float z) { return ColorVertex{x, y, z, 0xFF0000FFu}; });
    const std::vector<ColorVertex> red =
        Quad<ColorVertex>(-1, -1, 1, 1, 0.5f, [](float x, float y, float z) { return ColorVertex{x, y, z, 0xFFFF0000u}; });
    vertices.insert(vertices.end(), red.begin(), red.end());
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    const UINT u32Bytes = static_cast<UINT>(vertices.size() * sizeof(ColorVertex));
    ASSERT_EQ(pDevice->CreateVertexBuffer(u32Bytes, 0, ColorVertex::FVF, D3DPOOL_MANAGED, &pBuffer, nullptr), D3D_OK);
    void* pData = nullptr;
    pBuffer->Lock(0, 0, &pData, 0);
    std::memcpy(pData, vertices.data(), u32Bytes);
    pBuffer->Unlock();
    pDevice->SetFVF(ColorVertex::FVF);
    pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    for (UINT u32Offset : {0u, 6u * static_cast<UINT>(sizeof(ColorVertex))})
    {
        pDevice->SetStreamSource(0, pBuffer, u32Offset, sizeof(ColorVertex));
        EXPECT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
        pDevice->SetStreamSource(0, nullptr, 0, 0);
    }
    pBuffer->Release();
}

const float CORNER_COS = 1.0f / std::sqrt(3.0f);
const float CORNER_DISTANCE = std::sqrt(3.0f);

struct CPixelCase
{
    std::string m_Name;
    std::function<void(IDirect3DDevice9*)> m_Draw;
    UINT m_u32X;
    UINT m_u32Y;
    D3DCOLOR m_Expected;
};

std::ostream& operator<<(std::ostream& out, const CPixelCase& pixelCase)
{
    return out << pixelCase.m_Name;
}

const CPixelCase PIXEL_CASES[] = {
    {"DirectionalLightWithAmbient",
     [](IDirect3DDevice9* pDevice) {
         D3DLIGHT9 light = Directional(0.4f);
         light.Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
         Light(pDevice, light);
         D3DMATERIAL9 material = WhiteMaterial();
         material.Ambient = {1.0f, 0.5f, 0.0f, 1.0f};
         pDevice->SetMaterial(&material);
         pDevice->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(51, 51, 51));
         DrawLitQuad(pDevice);
     },
     64, 64,
     // ambient (0.2 global + 0.2 light) x material ambient + 0.4 diffuse
     D3DCOLOR_ARGB(0xFF, Byte(0.4f + 0.4f), Byte(0.2f + 0.4f), Byte(0.4f))},
    {"PointLightInsideRange",
     [](IDirect3DDevice9* pDevice) {
         D3DLIGHT9 light = OnAxis(D3DLIGHT_POINT);
         light.Attenuation0 = 0.0f;
         light.Attenuation1 = 1.0f;
         light.Range = 2.0f;
         Light(pDevice, light);
         DrawLitQuad(pDevice);
     },
     64, 64, Grey(CORNER_COS / CORNER_DISTANCE)},
    {"PointLightBeyondRange",
     [](IDirect3DDevice9* pDevice) {
         D3DLIGHT9 light = OnAxis(D3DLIGHT_POINT);
         light.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
         light.Range = 1.5f;
         Light(pDevice, light);
         DrawLitQuad(pDevice);
     },
     64, 64, Grey(0.0f)},
    {"SpotLightBetweenCones",
     [](IDirect3DDevice9* pDevice) {
         D3DLIGHT9 light = OnAxis(D3DLIGHT_SPOT);
         light.Theta = D3DXToRadian(80.0f);
         light.Phi = D3DXToRadian(140.0f);
         light.Falloff = 1.0f;
         Light(pDevice, light);
         DrawLitQuad(pDevice);
     },
     64, 64,
     Grey(CORNER_COS * (CORNER_COS - std::cos(D3DXToRadian(70.0f))) /
          (std::cos(D3DXToRadian(40.0f)) - std::cos(D3DXToRadian(70.0f))))},
    {"SpotLightInsideInnerCone",
     [](IDirect3DDevice9* pDevice) {
         D3DLIGHT9 light = OnAxis(D3DLIGHT_SPOT);
         light.Theta = D3DXToRadian(120.0f);
         light.Phi = D3DXToRadian(140.0f);
         light.Falloff = 1.0f;
         Light(pDevice, light);
         DrawLitQuad(pDevice);
     },
     64, 64, Grey(CORNER_COS)},
    {"SpotLightOutsideOuterCone",
     [](IDirect3DDevice9* pDevice) {
         D3DLIGHT9 light = OnAxis(D3DLIGHT_SPOT);
         light.Theta = D3DXToRadian(40.0f);
         light.Phi = D3DXToRadian(100.0f);
         light.Falloff = 1.0f;
         Light(pDevice, light);
         DrawLitQuad(pDevice);
     },
     64, 64, Grey(0.0f)},
    {"ScaledWorldWithNormalizedNormals",
     [](IDirect3DDevice9* pDevice) {
         Light(pDevice, Directional(0.8f));
         D3DXMATRIX world;
         D3DXMatrixScaling(&world, 2.0f, 2.0f, 2.0f);
         pDevice->SetTransform(D3DTS_WORLD, &world);
         pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
         DrawLitQuad(pDevice, 0.5f);
     },
     64, 64, Grey(0.8f)},
    {"VertexColourLit", [](IDirect3DDevice9* pDevice) { DrawVertexColourQuad(pDevice, TRUE); }, 64, 64,
     D3DCOLOR_ARGB(0xFF, 0, Byte(0.6f), 0)},
    {"VertexColourIgnoredWithoutColorVertex", [](IDirect3DDevice9* pDevice) { DrawVertexColourQuad(pDevice, FALSE); },
     64, 64, D3DCOLOR_ARGB(0xFF, Byte(0.6f), 0, 0)},
    {"AlphaTestDiscardsBelowReference", [](IDirect3DDevice9* pDevice) { DrawAlphaTestedQuad(pDevice, 7); }, 64, 64,
     BACKGROUND},
    {"AlphaTestKeepsReference", [](IDirect3DDevice9* pDevice) { DrawAlphaTestedQuad(pDevice, 8); }, 64, 64,
     D3DCOLOR_ARGB(8, 0xFF, 0xFF, 0xFF)},
    {"CullCounterClockwiseKeepsClockwise",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
         DrawColorQuad(pDevice, 0xFFFF0000u);
     },
     64, 64, 0xFFFF0000u},
    {"CullCounterClockwiseDropsCounterClockwise",
     [](IDirect3DDevice9* pDevice) { DrawCounterClockwiseTriangle(pDevice); }, 64, 100, BACKGROUND},
    {"CullNoneDrawsCounterClockwise",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
         DrawCounterClockwiseTriangle(pDevice);
     },
     64, 100, 0xFFFF0000u},
    {"CullClockwiseDropsClockwise",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
         pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
         DrawColorQuad(pDevice, 0xFFFF0000u);
     },
     64, 64, BACKGROUND},
    {"DepthWriteHidesFartherQuad",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
         DrawColorQuad(pDevice, 0xFFFF0000u, 0.2f);
         DrawColorQuad(pDevice, 0xFF00FF00u, 0.8f);
     },
     64, 64, 0xFFFF0000u},
    {"NoDepthWriteLetsFartherQuadThrough",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
         pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
         DrawColorQuad(pDevice, 0xFFFF0000u, 0.2f);
         DrawColorQuad(pDevice, 0xFF00FF00u, 0.8f);
     },
     64, 64, 0xFF00FF00u},
    {"AdditiveParticleBlendWithSeparateAlpha",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
         pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
         pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
         pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
         pDevice->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
         pDevice->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
         pDevice->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
         pDevice->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
         DrawColorQuad(pDevice, D3DCOLOR_ARGB(128, 200, 100, 0));
     },
     64, 64,
     // colour: source x its alpha (128 / 255) + destination; alpha: 128 + 64
     D3DCOLOR_ARGB(192, 32 + 100, 64 + 50, 96)},
    {"ModulateWithoutTexturePassesDiffuse",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
         pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
         pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
         pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
         DrawColorQuad(pDevice, 0xFF3366CCu);
     },
     64, 64, 0xFF3366CCu},
    {"TextureFactorModulatesDiffuse",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
         pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_ARGB(0xFF, 0xFF, 0x80, 0x00));
         pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
         pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
         pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
         DrawColorQuad(pDevice, 0xFF40FF80u);
     },
     64, 64, D3DCOLOR_ARGB(0xFF, 0x40, 0x80, 0x00)},
    {"TextureTopLeftModulatedByDiffuse",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
         DrawTexturedQuad(pDevice, 0xFF808080u);
     },
     32, 32, D3DCOLOR_ARGB(0xFF, 0x80, 0x00, 0x00)},
    {"TextureBottomRightTakesTextureAlpha",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
         DrawTexturedQuad(pDevice, 0xFF808080u);
     },
     96, 96, D3DCOLOR_ARGB(0x80, 0x80, 0x80, 0x80)},
    {"LightsFollowANewView",
     [](IDirect3DDevice9* pDevice) {
         DrawSlantLitQuadTwice(pDevice, [pDevice] {
             const D3DXMATRIX view = TurnedView();
             pDevice->SetTransform(D3DTS_VIEW, &view);
         });
     },
     64, 64, Grey(0.8f * std::sqrt(0.5f))},
    {"LightsFollowAViewThatAStateBlockBrings",
     [](IDirect3DDevice9* pDevice) {
         // The block is taken before the first draw, so that only its apply
         // tells that the view changed; it holds the material the light needs.
         const D3DMATERIAL9 material = WhiteMaterial();
         pDevice->SetMaterial(&material);
         const D3DXMATRIX view = TurnedView();
         pDevice->SetTransform(D3DTS_VIEW, &view);
         IDirect3DStateBlock9* pBlock = nullptr;
         ASSERT_EQ(pDevice->CreateStateBlock(D3DSBT_ALL, &pBlock), D3D_OK);
         D3DXMATRIX identity;
         D3DXMatrixIdentity(&identity);
         pDevice->SetTransform(D3DTS_VIEW, &identity);
         DrawSlantLitQuadTwice(pDevice, [pBlock] { pBlock->Apply(); });
         pBlock->Release();
     },
     64, 64, Grey(0.8f * std::sqrt(0.5f))},
    {"ALightSetAgainBetweenDrawsShinesAsSetLast",
     [](IDirect3DDevice9* pDevice) {
         Light(pDevice, Directional(0.3f));
         DrawLitQuad(pDevice);
         Light(pDevice, Directional(0.3f));
         Light(pDevice, Directional(0.8f));
         DrawLitQuad(pDevice);
     },
     64, 64, Grey(0.8f)},
    {"NewBufferInAFreedBuffersPlace", DrawFromAFreedBuffersPlace, 64, 64, 0xFFFF0000u},
    {"OneBufferSetAgainAtAnotherOffset", DrawOneBufferAtTwoOffsets, 64, 64, 0xFFFF0000u},
    {"AVertexColourLeftOutAndTakenBack", DrawWithTheColourLeftOutInBetween, 64, 64, 0xFF0000FFu},
    {"NewIndexBufferInAFreedIndexBuffersPlace",
     [](IDirect3DDevice9* pDevice) {
         pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
         pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
         DrawIndexedQuad(pDevice, 0xFF0000FFu);
         DrawIndexedQuad(pDevice, 0xFFFF0000u);
     },
     64, 64, 0xFFFF0000u},
};

class PipelinePixelTest : public testing::TestWithParam<CPixelCase>
{
protected:
    static void SetUpTestSuite()
    {
        s_pDevice = new CTestDevice();
        if (!s_pDevice->Open(SIZE, SIZE))
        {
            s_Failure = s_pDevice->Failure();
            delete s_pDevice;
            s_pDevice = nullptr;
        }
    }

    static void TearDownTestSuite()
    {
        delete s_pDevice;
        s_pDevice = nullptr;
    }

    void SetUp() override
    {
        if (!s_pDevice)
        {
            GTEST_SKIP() << s_Failure;
        }
        // A reset brings every state back to Direct3D's defaults.
        D3DPRESENT_PARAMETERS parameters = CTestDevice::WindowedParameters(SIZE, SIZE);
        ASSERT_EQ(Device()->Reset(&parameters), D3D_OK);
        ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0), D3D_OK);
    }

    static IDirect3DDevice9* Device() { return s_pDevice->Device(); }
    static CTestDevice* s_pDevice;
    static std::string s_Failure;
};

CTestDevice* PipelinePixelTest::s_pDevice = nullptr;
std::string PipelinePixelTest::s_Failure;

void ExpectNear(D3DCOLOR actual, D3DCOLOR expected)
{
    // One step of an 8-bit channel for the rounding of the rasteriser.
    for (u32 u32Shift = 0; u32Shift < 32; u32Shift += 8)
    {
        const int s32Actual = static_cast<int>((actual >> u32Shift) & 0xFFu);
        const int s32Expected = static_cast<int>((expected >> u32Shift) & 0xFFu);
        EXPECT_NEAR(s32Actual, s32Expected, 1) << std::hex << "actual 0x" << actual << ", expected 0x" << expected;
    }
}

TEST_P(PipelinePixelTest, DrawsHandComputedPixel)
{
    const CPixelCase& pixelCase = GetParam();
    pixelCase.m_Draw(Device());
    ExpectNear(s_pDevice->Pixel(pixelCase.m_u32X, pixelCase.m_u32Y), pixelCase.m_Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PipelinePixelTest, testing::ValuesIn(PIXEL_CASES),
                         [](const testing::TestParamInfo<CPixelCase>& paramInfo) { return paramInfo.param.m_Name; });

// Point sprites: size = viewport height x size x sqrt(1 / (A + B d + C d^2))
// with A = B = 0, C = 1: 128 x size / d, clamped to POINTSIZE_MAX.
class PointSpriteTest : public PipelinePixelTest
{
protected:
    // The width of the square a point at distance 8 in front of the eye
    // covers, measured along the middle row.
    UINT DrawnWidth(float fSize)
    {
        DrawPoint(fSize);
        const std::vector<D3DCOLOR> pixels = s_pDevice->ReadBack();
        UINT u32Width = 0;
        for (UINT u32X = 0; u32X < SIZE; ++u32X)
        {
            u32Width += pixels[(SIZE / 2) * SIZE + u32X] == 0xFFFFFFFFu ? 1u : 0u;
        }
        return u32Width;
    }

    void DrawPoint(float fSize)
    {
        IDirect3DDevice9* pDevice = Device();
        D3DXMATRIX projection;
        D3DXMatrixPerspectiveLH(&projection, 2.0f, 2.0f, 1.0f, 100.0f);
        pDevice->SetTransform(D3DTS_PROJECTION, &projection);
        pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
        pDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
        pDevice->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
        pDevice->SetRenderState(D3DRS_POINTSIZE_MIN, FloatToDWORD(0.0f));
        pDevice->SetRenderState(D3DRS_POINTSIZE_MAX, FloatToDWORD(64.0f));
        pDevice->SetRenderState(D3DRS_POINTSCALE_A, FloatToDWORD(0.0f));
        pDevice->SetRenderState(D3DRS_POINTSCALE_B, FloatToDWORD(0.0f));
        pDevice->SetRenderState(D3DRS_POINTSCALE_C, FloatToDWORD(1.0f));
        const std::vector<PointVertex> point = {{0.0f, 0.0f, 8.0f, fSize, 0xFFFFFFFFu}};
        EXPECT_EQ(Draw(pDevice, D3DPT_POINTLIST, D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE, point, 1), D3D_OK);
    }
};

TEST_F(PointSpriteTest, SizeFollowsPointScaleFormula)
{
    EXPECT_EQ(DrawnWidth(2.0f), 32u);
}

TEST_F(PointSpriteTest, SizeClampsAtMaximum)
{
    EXPECT_EQ(DrawnWidth(20.0f), 64u);
}

TEST_F(PointSpriteTest, TextureSpreadsOverSpriteTopRowFirst)
{
    // The 32-pixel sprite covers 48 to 79 both ways.
    IDirect3DTexture9* pTexture = CreateTestTexture(Device(), 2, 2, QUADRANTS);
    Device()->SetTexture(0, pTexture);
    DrawPoint(2.0f);
    Device()->SetTexture(0, nullptr);
    pTexture->Release();
    EXPECT_EQ(s_pDevice->Pixel(52, 52), 0xFFFF0000u);
    EXPECT_EQ(s_pDevice->Pixel(75, 52), 0xFF00FF00u);
    EXPECT_EQ(s_pDevice->Pixel(52, 75), 0xFF0000FFu);
}
} // namespace

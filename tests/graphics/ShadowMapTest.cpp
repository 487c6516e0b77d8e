// The shadow map run for real: a shadow pass from a spot light into the
// floating-point map, then a scene pass that lights a wall and darkens what
// a nearer surface hides from the light. Nothing in the game runs the passes;
// this is what they give when something does.

#include "MeshDrawFixture.h"

#include "graphics/ShadowMap.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"
#include "platform/d3dx9/ID3DXEffect.h"

#include <cmath>
#include <cstring>

namespace
{
struct LitVertex
{
    float x, y, z;
    float nx, ny, nz;
    static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_NORMAL;
};

// A rectangle of two triangles at depth z, facing -z.
void AddRectangle(LitVertex* pVertices, float fLeft, float fTop, float fRight, float fBottom, float z)
{
    const LitVertex corners[6] = {{fLeft, fTop, z, 0, 0, -1},     {fRight, fTop, z, 0, 0, -1},
                                  {fRight, fBottom, z, 0, 0, -1}, {fLeft, fTop, z, 0, 0, -1},
                                  {fRight, fBottom, z, 0, 0, -1}, {fLeft, fBottom, z, 0, 0, -1}};
    std::memcpy(pVertices, corners, sizeof(corners));
}

class ShadowMapTest : public MeshDrawFixture
{
protected:
    void TearDown() override
    {
        g_ShadowMap.Release();
        if (m_pVertices)
        {
            m_pVertices->Release();
        }
        g_Light = m_OldLight;
        g_ProjectionMat = m_OldProjection;
        MeshDrawFixture::TearDown();
    }

    // Draws triangles of the buffer through the effect's current technique,
    // placed by the world-view matrix.
    void DrawTriangles(const D3DXMATRIX& worldView, UINT u32FirstVertex, UINT u32Triangles) const
    {
        ID3DXEffect* pEffect = g_ShadowMap.m_pEffect;
        ASSERT_EQ(pEffect->SetMatrix("g_mWorldView", &worldView), D3D_OK);
        UINT u32Passes = 0;
        ASSERT_EQ(pEffect->Begin(&u32Passes, 0), D3D_OK);
        ASSERT_EQ(pEffect->BeginPass(0), D3D_OK);
        EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLELIST, u32FirstVertex, u32Triangles), D3D_OK);
        pEffect->EndPass();
        pEffect->End();
    }

    IDirect3DVertexBuffer9* m_pVertices = nullptr;
    D3DLIGHT9 m_OldLight = g_Light;
    D3DXMATRIX m_OldProjection = g_ProjectionMat;
};

// The scene in screen pixels (y down, depth z / 100), seen straight on. A
// spot light at (320, 240, 0) shines along +z with a cone of 0.6 radians
// from its axis onto a wall at z = 50, which it lights by the cosine of its
// angle: at a pixel whose centre lies r from the axis, 50 / sqrt(50^2 + r^2)
// within the cone and nothing beyond. A card over x 310..330, y 230..240
// at z = 25, half way to the wall, throws its shadow twice its size: exactly
// the pixels of x 300..339 and y 220..239 go dark. The card lies above the
// light's axis only, so a shadow turned upside down would fall below it.
TEST_F(ShadowMapTest, ACardsShadowDarkensExactlyThePixelsItHidesFromTheLight)
{
    const float fCone = 0.6f;
    g_Light = D3DLIGHT9();
    g_Light.Type = D3DLIGHT_SPOT;
    g_Light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    g_Light.Position = {320.0f, 240.0f, 0.0f};
    g_Light.Direction = {0.0f, 0.0f, 1.0f};
    g_Light.Theta = fCone;
    g_Light.Range = 1000.0f;
    ASSERT_TRUE(g_ShadowMap.Init()) << Log();

    ASSERT_EQ(Device()->CreateVertexBuffer(12 * sizeof(LitVertex), D3DUSAGE_WRITEONLY, LitVertex::FVF,
                                           D3DPOOL_MANAGED, &m_pVertices, nullptr),
              D3D_OK);
    LitVertex* pVertices = nullptr;
    ASSERT_EQ(m_pVertices->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0), D3D_OK);
    AddRectangle(pVertices, 0.0f, 0.0f, 640.0f, 480.0f, 50.0f);      // the wall
    AddRectangle(pVertices + 6, 310.0f, 230.0f, 330.0f, 240.0f, 25.0f); // the card
    m_pVertices->Unlock();
    Device()->SetStreamSource(0, m_pVertices, 0, sizeof(LitVertex));
    Device()->SetFVF(LitVertex::FVF);
    Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Device()->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);

    // The light's view: from its position along its direction.
    D3DXMATRIX lightView;
    const D3DXVECTOR3 eye(320.0f, 240.0f, 0.0f);
    const D3DXVECTOR3 at(320.0f, 240.0f, 1.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&lightView, &eye, &at, &up);
    g_ShadowMap.SetModeShadow(lightView);
    // Nothing drawn yet lies as far as can be.
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0), D3D_OK);
    DrawTriangles(lightView, 0, 4);

    SetPixelSpace();
    D3DXMATRIX cameraView;
    D3DXMatrixIdentity(&cameraView);
    Device()->GetTransform(D3DTS_PROJECTION, &g_ProjectionMat);
    g_ShadowMap.SetModeScene(cameraView, lightView);
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
    DrawTriangles(cameraView, 0, 2);
    SaveScreenshot("shadow-map");

    const std::vector<D3DCOLOR> pixels = BackBuffer();
    const float fCosCone = std::cos(fCone);
    u32 u32Wrong = 0;
    u32 u32Dark = 0;
    for (u32 y = 0; y < 480; ++y)
    {
        for (u32 x = 0; x < 640; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - 320.0f;
            const float dy = static_cast<float>(y) + 0.5f - 240.0f;
            const float fCos = 50.0f / std::sqrt(2500.0f + dx * dx + dy * dy);
            if (std::fabs(fCos - fCosCone) < 0.002f)
            {
                continue; // on the cone's rim, where rounding decides
            }
            const bool bShadow = x >= 300 && x < 340 && y >= 220 && y < 240;
            const u32 u32Grey = bShadow || fCos <= fCosCone ? 0 : static_cast<u32>(std::lround(255.0f * fCos));
            const u32 u32Pixel = pixels[y * 640 + x];
            u32Dark += bShadow && (u32Pixel & 0xFFFFFFu) == 0 ? 1 : 0;
            if (!Near(u32Pixel, u32Grey, u32Grey, u32Grey) && ++u32Wrong <= 5)
            {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << u32Pixel << std::dec
                              << ", not grey " << u32Grey;
            }
        }
    }
    EXPECT_EQ(u32Wrong, 0u);
    EXPECT_EQ(u32Dark, 40u * 20u);
}
} // namespace

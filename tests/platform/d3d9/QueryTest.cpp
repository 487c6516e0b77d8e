// Occlusion queries counting the pixels that draws wrote, and render targets
// of their own with a depth buffer of their own.

#include "TestDevice.h"
#include "TestDraw.h"

#include <vector>

namespace
{
constexpr UINT WIDTH = 64;
constexpr UINT HEIGHT = 48;

class QueryTest : public TestDeviceFixture<WIDTH, HEIGHT>
{
protected:
    void SetUpOnDevice() override
    {
        Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
        Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        Device()->SetRenderState(D3DRS_ZENABLE, TRUE);
        Device()->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    }

    // The pixels from (x0, y0) up to (x1, y1) of a target of the given size,
    // at depth z, with identity matrices.
    void DrawPixels(float x0, float y0, float x1, float y1, float z, UINT u32Width = WIDTH, UINT u32Height = HEIGHT)
    {
        const auto make = [](float x, float y, float depth) { return ColorVertex{x, y, depth, 0xFFFFFFFFu}; };
        const float w = static_cast<float>(u32Width);
        const float h = static_cast<float>(u32Height);
        ASSERT_EQ(Draw(Device(), D3DPT_TRIANGLELIST, ColorVertex::FVF,
                       Quad<ColorVertex>(2 * x0 / w - 1, 1 - 2 * y1 / h, 2 * x1 / w - 1, 1 - 2 * y0 / h, z, make), 2),
                  D3D_OK);
    }

    static DWORD Count(IDirect3DQuery9* pQuery)
    {
        DWORD u32Count = 0xFFFFFFFFu;
        HRESULT hr = S_FALSE;
        while ((hr = pQuery->GetData(&u32Count, sizeof(u32Count), D3DGETDATA_FLUSH)) == S_FALSE)
        {
        }
        EXPECT_EQ(hr, D3D_OK);
        return u32Count;
    }
};

TEST_F(QueryTest, AQueryCountsThePixelsThatPassedTheDepthTest)
{
    IDirect3DQuery9* pQuery = nullptr;
    ASSERT_EQ(Device()->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pQuery), D3D_OK);
    EXPECT_EQ(pQuery->GetData(nullptr, 0, 0), D3DERR_INVALIDCALL) << "never issued";
    Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    Device()->BeginScene();
    pQuery->Issue(D3DISSUE_BEGIN);
    DrawPixels(8, 8, 16, 12, 0.5f);
    pQuery->Issue(D3DISSUE_END);
    EXPECT_EQ(Count(pQuery), 32u);

    // A nearer square drawn first hides its part; only the rest is counted.
    Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    DrawPixels(8, 8, 12, 12, 0.2f);
    pQuery->Issue(D3DISSUE_BEGIN);
    DrawPixels(8, 8, 16, 12, 0.5f);
    pQuery->Issue(D3DISSUE_END);
    EXPECT_EQ(Count(pQuery), 16u);

    // An end without a begin counts nothing; another kind is not offered.
    IDirect3DQuery9* pEmpty = nullptr;
    ASSERT_EQ(Device()->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pEmpty), D3D_OK);
    pEmpty->Issue(D3DISSUE_END);
    EXPECT_EQ(Count(pEmpty), 0u);
    EXPECT_EQ(Device()->CreateQuery(static_cast<D3DQUERYTYPE>(8), nullptr), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(Device()->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr), D3D_OK);
    Device()->EndScene();
    pEmpty->Release();
    pQuery->Release();
}

TEST_F(QueryTest, ARenderTargetOfItsOwnHasItsOwnDepthAndQueriesBlockAReset)
{
    IDirect3DSurface9* pTarget = nullptr;
    EXPECT_EQ(Device()->CreateRenderTarget(32, 24, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &pTarget, nullptr),
              D3DERR_INVALIDCALL)
        << "not lockable";
    ASSERT_EQ(Device()->CreateRenderTarget(32, 24, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &pTarget, nullptr),
              D3D_OK);
    IDirect3DQuery9* pQuery = nullptr;
    ASSERT_EQ(Device()->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pQuery), D3D_OK);

    // The scene's depth is near everywhere; the target's own is not.
    Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
    IDirect3DSurface9* pBackBuffer = nullptr;
    Device()->GetRenderTarget(0, &pBackBuffer);
    ASSERT_EQ(Device()->SetRenderTarget(0, pTarget), D3D_OK);
    Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
    Device()->BeginScene();
    pQuery->Issue(D3DISSUE_BEGIN);
    DrawPixels(0, 0, 10, 10, 0.5f, 32, 24);
    pQuery->Issue(D3DISSUE_END);
    Device()->EndScene();
    EXPECT_EQ(Count(pQuery), 100u);
    Device()->SetRenderTarget(0, pBackBuffer);
    pBackBuffer->Release();

    D3DPRESENT_PARAMETERS parameters = CTestDevice::WindowedParameters(WIDTH, HEIGHT);
    EXPECT_EQ(Device()->Reset(&parameters), D3DERR_INVALIDCALL) << "a query and a target are alive";
    pQuery->Release();
    pTarget->Release();
    EXPECT_EQ(Device()->Reset(&parameters), D3D_OK);
}
} // namespace

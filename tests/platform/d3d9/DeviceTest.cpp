// The device's contract apart from what it draws: reset and lost state,
// state blocks, lights, references, clears, presentation and validation.

#include "TestDevice.h"
#include "TestDraw.h"

#include "platform/d3d9/AdapterModes.h"

#include <tuple>
#include <vector>

namespace
{
// Back-buffer size for every test here. FrontPixel(WIDTH, 0) therefore reads the first column just
// right of the window's client area.
constexpr UINT WIDTH = 64;
constexpr UINT HEIGHT = 48;

// The six vertices of a full-height band of one colour from x0 to x1.
std::vector<ColorVertex> Band(float x0, float x1, D3DCOLOR color)
{
    // Two triangles (x0,1)-(x1,1)-(x1,-1) and (x0,1)-(x1,-1)-(x0,-1) at depth 0.5. Six vertices
    // fill exactly one "half" (6 * sizeof(ColorVertex)) in the lock tests below, so a
    // triangle-list draw of 2 primitives reads one band and nothing more.
    return {{x0, 1, 0.5f, color}, {x1, 1, 0.5f, color},  {x1, -1, 0.5f, color},
            {x0, 1, 0.5f, color}, {x1, -1, 0.5f, color}, {x0, -1, 0.5f, color}};
}

// Each test gets a device whose back buffer is WIDTH x HEIGHT. Tests that call CloseDevice or
// Reset change that device for the rest of the test only.
class DeviceTest : public TestDeviceFixture<WIDTH, HEIGHT>
{
protected:
    // A full-target quad of one colour, unlit, in a managed buffer.
    IDirect3DVertexBuffer9* MakeQuad(D3DCOLOR color, D3DPOOL pool = D3DPOOL_MANAGED)
    {
        // Covers -1..1 in both x and y at depth 0.5. That depth lies between the 0.25 and 1.0
        // depth clears used in ClearWritesDepthEvenWithDepthWritesOff, so the depth test decides
        // whether it shows.
        const ColorVertex quad[6] = {{-1, 1, 0.5f, color}, {1, 1, 0.5f, color},  {1, -1, 0.5f, color},
                                     {-1, 1, 0.5f, color}, {1, -1, 0.5f, color}, {-1, -1, 0.5f, color}};
        IDirect3DVertexBuffer9* pBuffer = nullptr;
        // The buffer is exactly six vertices long. DrawsThatWouldReadPastTheBufferAreRefused
        // counts its limits from that size, so adding vertices here would change which draws it
        // expects to be refused.
        EXPECT_EQ(Device()->CreateVertexBuffer(sizeof(quad), 0, ColorVertex::FVF, pool, &pBuffer, nullptr), D3D_OK);
        void* pData = nullptr;
        // A size of 0 locks from the offset to the end of the buffer, here the whole quad.
        pBuffer->Lock(0, 0, &pData, 0);
        std::memcpy(pData, quad, sizeof(quad));
        pBuffer->Unlock();
        return pBuffer;
    }

    // Sets lighting and FVF on every call, because a Reset between draws returns them to their
    // defaults. The stream is unbound afterwards so the device stops holding a reference to the
    // buffer; BoundResourcesStayAliveUntilUnbound shows that binding adds one.
    HRESULT DrawQuad(IDirect3DVertexBuffer9* pBuffer)
    {
        Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
        Device()->SetFVF(ColorVertex::FVF);
        Device()->SetStreamSource(0, pBuffer, 0, sizeof(ColorVertex));
        const HRESULT hr = Device()->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
        Device()->SetStreamSource(0, nullptr, 0, 0);
        return hr;
    }

    // Resets to the fixture's own windowed size and returns the HRESULT, so tests can expect a
    // refusal as well as success.
    HRESULT Reset()
    {
        D3DPRESENT_PARAMETERS parameters = CTestDevice::WindowedParameters(WIDTH, HEIGHT);
        return Device()->Reset(&parameters);
    }

    // The front buffer's pixel at the client area's (x, y).
    D3DCOLOR FrontPixel(UINT u32X, UINT u32Y)
    {
        // GetFrontBufferData copies the whole screen, so the scratch surface must match the
        // display mode. FrontBufferDataIsOpaqueAndBlackAroundTheWindow shows that a surface of the
        // window's size is refused.
        D3DDISPLAYMODE screen;
        m_Device.D3D()->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &screen);
        IDirect3DSurface9* pSurface = nullptr;
        EXPECT_EQ(Device()->CreateOffscreenPlainSurface(screen.Width, screen.Height, D3DFMT_A8R8G8B8,
                                                         D3DPOOL_SCRATCH, &pSurface, nullptr),
                  D3D_OK);
        EXPECT_EQ(Device()->GetFrontBufferData(0, pSurface), D3D_OK);
        POINT origin = {0, 0};
        // Converts the client area's top-left to screen coordinates, so (x, y) are relative to the
        // window, not the screen.
        ClientToScreen(m_Device.Window(), &origin);
        D3DLOCKED_RECT locked;
        pSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        // Rows are stepped by Pitch rather than width * 4, because a locked row may be wider than
        // its pixels. The column index assumes 4-byte A8R8G8B8 texels.
        const u8* pRow = static_cast<const u8*>(locked.pBits) + (origin.y + u32Y) * locked.Pitch;
        const D3DCOLOR color = reinterpret_cast<const D3DCOLOR*>(pRow)[origin.x + u32X];
        pSurface->UnlockRect();
        pSurface->Release();
        return color;
    }
};

TEST_F(DeviceTest, GetTransformReturnsExactlyWhatWasSet)
{
    // The values are chosen to catch any conversion or rounding on the way through: 1/3 has no
    // exact decimal form, -0.0f differs from 0.0f only in its sign bit, and 1e-30f and 1e20f sit
    // near opposite ends of the float range.
    const D3DXMATRIX odd(1.0f / 3.0f, -0.0f, 1e-30f, 7.5f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, -1.0f,
                         -2.0f, -3.0f, 1e20f);
    for (D3DTRANSFORMSTATETYPE type : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
    {
        ASSERT_EQ(Device()->SetTransform(type, &odd), D3D_OK);
        D3DMATRIX read;
        ASSERT_EQ(Device()->GetTransform(type, &read), D3D_OK);
        // memcmp compares bits, whereas float == would accept 0.0f for -0.0f.
        EXPECT_EQ(std::memcmp(&read, &odd, sizeof(read)), 0);
    }
}

TEST_F(DeviceTest, ResetIsRefusedWhileDefaultPoolObjectsLive)
{
    IDirect3DStateBlock9* pBlock = nullptr;
    ASSERT_EQ(Device()->CreateStateBlock(D3DSBT_ALL, &pBlock), D3D_OK);
    IDirect3DVertexBuffer9* pDefault = MakeQuad(0xFFFFFFFFu, D3DPOOL_DEFAULT);
    IDirect3DVertexBuffer9* pManaged = MakeQuad(0xFF00FF00u);

    // The live state block alone is enough to refuse the reset.
    EXPECT_EQ(Reset(), D3DERR_INVALIDCALL);
    pBlock->Release();
    // With the block gone, the default-pool buffer still blocks it; the managed buffer does not.
    EXPECT_EQ(Reset(), D3DERR_INVALIDCALL);
    pDefault->Release();
    ASSERT_EQ(Reset(), D3D_OK);

    // A managed buffer lives through the reset and still draws.
    ASSERT_EQ(DrawQuad(pManaged), D3D_OK);
    // The managed buffer survives the reset and still holds green, so the full-target quad paints
    // the whole back buffer.
    EXPECT_EQ(m_Device.Pixel(10, 10), 0xFF00FF00u);
    pManaged->Release();
}

TEST_F(DeviceTest, RefusedResetLeavesDeviceLostUntilAResetSucceeds)
{
    IDirect3DStateBlock9* pBlock = nullptr;
    Device()->CreateStateBlock(D3DSBT_ALL, &pBlock);
    // The outstanding state block makes this reset fail. From then on, each call below reports the
    // device lost rather than doing its work.
    ASSERT_EQ(Reset(), D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_DEVICELOST);
    EXPECT_EQ(Device()->BeginScene(), D3DERR_DEVICELOST);
    EXPECT_EQ(Device()->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    pBlock->Release();
    // Only a successful reset clears the lost state. Releasing the block alone is not shown to,
    // which is why Reset is called again before Clear is expected to work.
    ASSERT_EQ(Reset(), D3D_OK);
    EXPECT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
}

TEST_F(DeviceTest, ResetReturnsStateToDefaults)
{
    const D3DLIGHT9 light;
    Device()->SetLight(0, &light);
    Device()->LightEnable(0, TRUE);
    Device()->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    Device()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    // Each changed state must read back as its default: z-writes on, stage 0 modulating, and light
    // 0 disabled.
    ASSERT_EQ(Reset(), D3D_OK);

    DWORD u32Value = 0;
    Device()->GetRenderState(D3DRS_ZWRITEENABLE, &u32Value);
    EXPECT_EQ(u32Value, static_cast<DWORD>(TRUE));
    Device()->GetTextureStageState(0, D3DTSS_COLOROP, &u32Value);
    EXPECT_EQ(u32Value, static_cast<DWORD>(D3DTOP_MODULATE));
    BOOL bEnabled = TRUE;
    Device()->GetLightEnable(0, &bEnabled);
    EXPECT_FALSE(bEnabled);
    D3DLIGHT9 read;
    // A reset drops the light itself, not just its enable flag, so light 0 counts as never set.
    EXPECT_EQ(Device()->GetLight(0, &read), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, StateBlockRestoresEverythingButLights)
{
    D3DXMATRIX view;
    D3DXMatrixTranslation(&view, 1.0f, 2.0f, 3.0f);
    Device()->SetTransform(D3DTS_VIEW, &view);
    Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    IDirect3DStateBlock9* pBlock = nullptr;
    ASSERT_EQ(Device()->CreateStateBlock(D3DSBT_ALL, &pBlock), D3D_OK);

    D3DXMATRIX other;
    D3DXMatrixIdentity(&other);
    Device()->SetTransform(D3DTS_VIEW, &other);
    Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_SPOT;
    Device()->SetLight(2, &light);
    Device()->LightEnable(2, TRUE);
    // The view, cull mode and light 2 were all changed after the block was captured with
    // D3DSBT_ALL.
    ASSERT_EQ(pBlock->Apply(), D3D_OK);

    D3DMATRIX read;
    Device()->GetTransform(D3DTS_VIEW, &read);
    EXPECT_EQ(std::memcmp(&read, &view, sizeof(read)), 0);
    DWORD u32Cull = 0;
    Device()->GetRenderState(D3DRS_CULLMODE, &u32Cull);
    EXPECT_EQ(u32Cull, static_cast<DWORD>(D3DCULL_NONE));
    BOOL bEnabled = FALSE;
    Device()->GetLightEnable(2, &bEnabled);
    // Light 2 did not exist when the block was captured, and Apply leaves it enabled with its spot
    // type.
    EXPECT_TRUE(bEnabled);
    D3DLIGHT9 readLight;
    ASSERT_EQ(Device()->GetLight(2, &readLight), D3D_OK);
    EXPECT_EQ(readLight.Type, D3DLIGHT_SPOT);

    // Capture takes the state as it is now.
    ASSERT_EQ(pBlock->Capture(), D3D_OK);
    // After Capture, the block holds the cull mode Apply had restored, so Apply keeps
    // D3DCULL_NONE.
    Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pBlock->Apply();
    Device()->GetRenderState(D3DRS_CULLMODE, &u32Cull);
    EXPECT_EQ(u32Cull, static_cast<DWORD>(D3DCULL_NONE));
    pBlock->Release();
}

TEST_F(DeviceTest, EnablingAnUnsetLightGivesTheDefaultDirectionalLight)
{
    // Index 5 was never given a light. Enabling it creates a default: directional, white diffuse
    // (red 1.0 checked), pointing along +z.
    ASSERT_EQ(Device()->LightEnable(5, TRUE), D3D_OK);
    D3DLIGHT9 light;
    ASSERT_EQ(Device()->GetLight(5, &light), D3D_OK);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.Diffuse.r, 1.0f);
    EXPECT_EQ(light.Direction.z, 1.0f);
    // Valid indices run from 0 to D3D9_MAX_ACTIVE_LIGHTS - 1; the count itself is refused.
    EXPECT_EQ(Device()->LightEnable(D3D9_MAX_ACTIVE_LIGHTS, TRUE), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, BoundResourcesStayAliveUntilUnbound)
{
    IDirect3DVertexBuffer9* pBuffer = MakeQuad(0xFF0000FFu);
    Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
    Device()->SetFVF(ColorVertex::FVF);
    Device()->SetStreamSource(0, pBuffer, 0, sizeof(ColorVertex));
    // The test's own reference is released here, yet the draw below still reads the buffer through
    // the device's reference.
    EXPECT_EQ(pBuffer->Release(), 1u) << "the device holds the other reference";
    ASSERT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    EXPECT_EQ(m_Device.Pixel(5, 5), 0xFF0000FFu);

    IDirect3DVertexBuffer9* pBound = nullptr;
    UINT u32Offset = 1;
    UINT u32Stride = 0;
    ASSERT_EQ(Device()->GetStreamSource(0, &pBound, &u32Offset, &u32Stride), D3D_OK);
    EXPECT_EQ(pBound, pBuffer);
    EXPECT_EQ(u32Stride, sizeof(ColorVertex));
    // GetStreamSource added a reference, so releasing it leaves the device's one. The unbind on
    // the next line then drops the last reference.
    EXPECT_EQ(pBound->Release(), 1u);
    Device()->SetStreamSource(0, nullptr, 0, 0);
}

TEST_F(DeviceTest, DrawsThatWouldReadPastTheBufferAreRefused)
{
    IDirect3DVertexBuffer9* pBuffer = MakeQuad(0xFFFFFFFFu);
    Device()->SetFVF(ColorVertex::FVF);
    Device()->SetStreamSource(0, pBuffer, 0, sizeof(ColorVertex));
    // The buffer holds 6 vertices. 3 list triangles need 9; starting at vertex 1, 2 triangles need
    // vertices 1..6, past index 5; a strip of 5 triangles needs 7. A strip of 4 needs exactly 6
    // and passes.
    EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 3), D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 5), D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 4), D3D_OK);
    EXPECT_EQ(Device()->DrawPrimitive(D3DPT_POINTLIST, 0, 0), D3D_OK) << "nothing to draw is no error";
    // A stream offset counts against the buffer as well.
    Device()->SetStreamSource(0, pBuffer, sizeof(ColorVertex), sizeof(ColorVertex));
    // An offset of one vertex leaves 5 vertices, one short of the 6 the list needs.
    EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    // Pre-transformed positions are not something the pipeline draws.
    Device()->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    Device()->SetStreamSource(0, nullptr, 0, 0);
    Device()->SetFVF(ColorVertex::FVF);
    // With no stream bound, even one triangle has nothing to read.
    EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    pBuffer->Release();
}

TEST_F(DeviceTest, ClearKeepsToItsRectanglesAndTheViewport)
{
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Right and bottom are exclusive: the rectangle covers columns 2 to 5 and rows 3 to 4, so
    // (6,4) and (2,5) keep the black clear.
    const D3DRECT rect = {2, 3, 6, 5};
    ASSERT_EQ(Device()->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(m_Device.Pixel(2, 3), 0xFFFF0000u);
    EXPECT_EQ(m_Device.Pixel(5, 4), 0xFFFF0000u);
    EXPECT_EQ(m_Device.Pixel(6, 4), 0xFF000000u);
    EXPECT_EQ(m_Device.Pixel(2, 5), 0xFF000000u);

    D3DVIEWPORT9 viewport;
    viewport.X = 10;
    viewport.Y = 20;
    viewport.Width = 4;
    viewport.Height = 2;
    // With no rectangles, Clear fills the viewport: columns 10 to 13 and rows 20 to 21.
    ASSERT_EQ(Device()->SetViewport(&viewport), D3D_OK);
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(m_Device.Pixel(10, 20), 0xFF00FF00u);
    EXPECT_EQ(m_Device.Pixel(13, 21), 0xFF00FF00u);
    EXPECT_EQ(m_Device.Pixel(14, 21), 0xFF000000u);
    EXPECT_EQ(m_Device.Pixel(10, 22), 0xFF000000u);
    viewport.Width = WIDTH;
    // X 10 plus width 64 ends at 74, beyond the 64-pixel target.
    EXPECT_EQ(Device()->SetViewport(&viewport), D3DERR_INVALIDCALL) << "a viewport must lie in the target";
}

TEST_F(DeviceTest, ClearWritesDepthEvenWithDepthWritesOff)
{
    IDirect3DVertexBuffer9* pBuffer = MakeQuad(0xFFFFFFFFu);
    // Depth starts at 0.25, which would hide the quad at 0.5.
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 0.25f, 0);
    Device()->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // Depth writes are off, but the clear still sets depth to 1.0.
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    // The quad at depth 0.5 passes only against the cleared 1.0.
    ASSERT_EQ(DrawQuad(pBuffer), D3D_OK);
    // White shows only because the 1.0 clear reached the depth buffer; against 0.25 the pixel
    // would stay black.
    EXPECT_EQ(m_Device.Pixel(1, 1), 0xFFFFFFFFu);
    pBuffer->Release();
}

// A back buffer of the window's size is the window's own framebuffer; a
// smaller one is drawn apart and stretched over the window by Present.
TEST_F(DeviceTest, PresentKeepsTheBackBufferAndTheFrontHoldsThePresentedImage)
{
    IDirect3DVertexBuffer9* pGreen = MakeQuad(0xFF00FF00u);
    for (const UINT u32Divisor : {1u, 2u})
    {
        // Tags any failure with the divisor of the pass it came from.
        SCOPED_TRACE(u32Divisor);
        // Divisor 1 gives a 64 x 48 back buffer, the window's size. Divisor 2 gives 32 x 24, which
        // Present stretches over the window.
        D3DPRESENT_PARAMETERS parameters = CTestDevice::WindowedParameters(WIDTH / u32Divisor, HEIGHT / u32Divisor);
        ASSERT_EQ(Device()->Reset(&parameters), D3D_OK);
        Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
        ASSERT_EQ(Device()->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_EQ(m_Device.Pixel(3, 3), 0xFFFF0000u) << "a copy swap keeps the back buffer";
        EXPECT_EQ(FrontPixel(3, 3), 0xFFFF0000u);

        // Drawing over the kept image builds on it, and presents what it
        // built. The viewport counts rows from the top: rows 1 to 3,
        // columns 2 to 5.
        const D3DVIEWPORT9 viewport = {2, 1, 4, 3, 0.0f, 1.0f};
        Device()->SetViewport(&viewport);
        ASSERT_EQ(DrawQuad(pGreen), D3D_OK);
        Device()->Present(nullptr, nullptr, nullptr, nullptr);
        // Green points lie inside the viewport at its corners and middle. Each red point sits one
        // pixel beyond one edge — left (1,1), above (3,0), below (3,4), right (6,3) — so the draw
        // must stop exactly at the viewport.
        for (const auto& [u32X, u32Y, u32Color] :
             {std::tuple{3u, 3u, 0xFF00FF00u}, std::tuple{2u, 1u, 0xFF00FF00u}, std::tuple{5u, 3u, 0xFF00FF00u},
              std::tuple{1u, 1u, 0xFFFF0000u}, std::tuple{3u, 0u, 0xFFFF0000u}, std::tuple{3u, 4u, 0xFFFF0000u},
              std::tuple{6u, 3u, 0xFFFF0000u}})
        {
            EXPECT_EQ(m_Device.Pixel(u32X, u32Y), u32Color) << u32X << ", " << u32Y;
            EXPECT_EQ(FrontPixel(u32X, u32Y), u32Color) << u32X << ", " << u32Y;
        }
    }
    pGreen->Release();
}

TEST_F(DeviceTest, FrontBufferDataIsOpaqueAndBlackAroundTheWindow)
{
    // Cleared with alpha 0 and RGB (50, 50, 100), which is 0x32, 0x32, 0x64. The front buffer
    // reads back with alpha forced to 0xFF.
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 50, 50, 100), 1.0f, 0);
    Device()->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(FrontPixel(0, 0), 0xFF323264u);
    // Column WIDTH is just outside the client area, where the screen copy is black.
    EXPECT_EQ(FrontPixel(WIDTH, 0), 0xFF000000u);

    IDirect3DSurface9* pSmall = nullptr;
    Device()->CreateOffscreenPlainSurface(WIDTH, HEIGHT, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &pSmall, nullptr);
    EXPECT_EQ(Device()->GetFrontBufferData(0, pSmall), D3DERR_INVALIDCALL) << "the surface must be the screen's size";
    pSmall->Release();
}

TEST_F(DeviceTest, ChildrenOutliveTheirDeviceSafely)
{
    IDirect3DVertexBuffer9* pBuffer = MakeQuad(0xFFFFFFFFu);
    IDirect3DStateBlock9* pBlock = nullptr;
    Device()->CreateStateBlock(D3DSBT_ALL, &pBlock);
    // Closes the device while the test still holds its children. Each child must stay usable or
    // fail cleanly on its own.
    m_Device.CloseDevice();
    // A state block has no device left to apply to and reports INVALIDCALL, whereas the buffer's
    // own memory can still be locked.
    EXPECT_EQ(pBlock->Apply(), D3DERR_INVALIDCALL);
    void* pData = nullptr;
    EXPECT_EQ(pBuffer->Lock(0, 0, &pData, 0), D3D_OK);
    EXPECT_EQ(pBuffer->Unlock(), D3D_OK);
    // Each Release returns 0 because the test's reference was the last one.
    EXPECT_EQ(pBlock->Release(), 0u);
    EXPECT_EQ(pBuffer->Release(), 0u);
}

TEST_F(DeviceTest, FrameAfterTheWindowClosedIsDroppedQuietly)
{
    IDirect3DVertexBuffer9* pBuffer = MakeQuad(0xFFFFFFFFu);
    // The window goes before the device. Frame calls still succeed and are dropped, and only
    // reading the back buffer reports the device lost.
    m_Device.DestroyWindowFirst();
    EXPECT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Device()->BeginScene(), D3D_OK);
    EXPECT_EQ(DrawQuad(pBuffer), D3D_OK);
    EXPECT_EQ(Device()->EndScene(), D3D_OK);
    EXPECT_EQ(Device()->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    std::vector<D3DCOLOR> pixels(WIDTH * HEIGHT);
    EXPECT_EQ(Device()->ReadBackBuffer(pixels.data()), D3DERR_DEVICELOST);
    EXPECT_EQ(pBuffer->Release(), 0u);
}

TEST_F(DeviceTest, VertexBufferLocksStayInsideTheBuffer)
{
    IDirect3DVertexBuffer9* pBuffer = MakeQuad(0xFFFFFFFFu);
    // Six vertices, the size MakeQuad creates.
    const UINT u32Size = 6 * sizeof(ColorVertex);
    void* pData = nullptr;
    // Starts 4 bytes before the end and asks for 8, which would run 4 bytes past the end.
    EXPECT_EQ(pBuffer->Lock(u32Size - 4, 8, &pData, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(pBuffer->Lock(u32Size + 1, 0, &pData, 0), D3DERR_INVALIDCALL);
    // Size 0 from 4 bytes before the end locks just those last 4 bytes.
    ASSERT_EQ(pBuffer->Lock(u32Size - 4, 0, &pData, 0), D3D_OK);
    EXPECT_EQ(pBuffer->Lock(0, 0, &pData, 0), D3DERR_INVALIDCALL) << "one lock at a time";
    EXPECT_EQ(pBuffer->Unlock(), D3D_OK);
    // Unlocking a buffer that is not locked is refused.
    EXPECT_EQ(pBuffer->Unlock(), D3DERR_INVALIDCALL);
    pBuffer->Release();
}

// A no-overwrite lock writes its range into the store as it stands: what
// the buffer held elsewhere is still drawn from afterwards.
TEST_F(DeviceTest, ANoOverwriteLockAddsToWhatTheBufferHolds)
{
    // Byte size of one band; the buffer holds two, at offsets 0 and u32Half.
    const UINT u32Half = 6 * sizeof(ColorVertex);
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    ASSERT_EQ(Device()->CreateVertexBuffer(2 * u32Half, 0, ColorVertex::FVF, D3DPOOL_MANAGED, &pBuffer, nullptr),
              D3D_OK);
    const auto write = [&](UINT u32Offset, const std::vector<ColorVertex>& vertices, DWORD u32Flags) {
        void* pData = nullptr;
        ASSERT_EQ(pBuffer->Lock(u32Offset, u32Half, &pData, u32Flags), D3D_OK);
        std::memcpy(pData, vertices.data(), u32Half);
        ASSERT_EQ(pBuffer->Unlock(), D3D_OK);
    };
    const auto draw = [&](UINT u32StartVertex) {
        Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
        Device()->SetFVF(ColorVertex::FVF);
        Device()->SetStreamSource(0, pBuffer, 0, sizeof(ColorVertex));
        EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLELIST, u32StartVertex, 2), D3D_OK);
    };
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    write(0, Band(-1.0f, 0.0f, 0xFFFF0000u), D3DLOCK_DISCARD);
    draw(0);
    // The second band goes after the first without discarding it, so draw(6) reads vertices 6..11.
    write(u32Half, Band(0.0f, 1.0f, 0xFF0000FFu), D3DLOCK_NOOVERWRITE);
    draw(6);
    EXPECT_EQ(m_Device.Pixel(WIDTH / 4, HEIGHT / 2), 0xFFFF0000u);
    EXPECT_EQ(m_Device.Pixel(3 * WIDTH / 4, HEIGHT / 2), 0xFF0000FFu);

    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Vertices 0..5 must still be the red band written under DISCARD before the no-overwrite lock.
    draw(0);
    EXPECT_EQ(m_Device.Pixel(WIDTH / 4, HEIGHT / 2), 0xFFFF0000u) << "the first half is still in the store";
    Device()->SetStreamSource(0, nullptr, 0, 0);
    pBuffer->Release();
}

// Refilled in place, a buffer still gives each draw made before the refill
// what the draw was given.
TEST_F(DeviceTest, ADiscardLockLeavesTheDrawsBeforeItAsTheyWere)
{
    const UINT u32Half = 6 * sizeof(ColorVertex);
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    // Both fills below use offset 0 with DISCARD, so the second overwrites the first in the same
    // range.
    ASSERT_EQ(Device()->CreateVertexBuffer(2 * u32Half, D3DUSAGE_WRITEONLY, ColorVertex::FVF, D3DPOOL_SYSTEMMEM,
                                           &pBuffer, nullptr),
              D3D_OK);
    Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
    Device()->SetFVF(ColorVertex::FVF);
    Device()->SetStreamSource(0, pBuffer, 0, sizeof(ColorVertex));
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    const std::vector<std::vector<ColorVertex>> fills = {Band(-1.0f, 0.0f, 0xFFFF0000u), Band(0.0f, 1.0f, 0xFF0000FFu)};
    for (const std::vector<ColorVertex>& fill : fills)
    {
        void* pData = nullptr;
        ASSERT_EQ(pBuffer->Lock(0, u32Half, &pData, D3DLOCK_DISCARD), D3D_OK);
        std::memcpy(pData, fill.data(), u32Half);
        ASSERT_EQ(pBuffer->Unlock(), D3D_OK);
        // Each draw is made while its own fill is in the buffer. The left half staying red after
        // the blue refill shows the first draw kept the first fill's vertices.
        EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    }
    EXPECT_EQ(m_Device.Pixel(WIDTH / 4, HEIGHT / 2), 0xFFFF0000u) << "the first fill's draw";
    EXPECT_EQ(m_Device.Pixel(3 * WIDTH / 4, HEIGHT / 2), 0xFF0000FFu) << "the second fill's draw";
    Device()->SetStreamSource(0, nullptr, 0, 0);
    pBuffer->Release();
}

TEST_F(DeviceTest, CapsOfferPerVertexPointSizeUnlessSimulatedAway)
{
    D3DCAPS9 caps;
    ASSERT_EQ(Device()->GetDeviceCaps(&caps), D3D_OK);
    // The default device advertises per-vertex point size, with a maximum of at least 64.
    EXPECT_NE(caps.FVFCaps & D3DFVFCAPS_PSIZE, 0u);
    EXPECT_GE(caps.MaxPointSize, 64.0f);
    // Releases the fixture's device so new devices can be created on the same window.
    m_Device.CloseDevice();

    CD3D9Simulation simulation;
    simulation.m_bNoHardwarePointSize = true;
    // The simulation takes away the hardware point-size cap for devices created after this call.
    SetD3D9Simulation(simulation);
    for (DWORD u32Behavior : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING})
    {
        D3DPRESENT_PARAMETERS parameters = CTestDevice::WindowedParameters(WIDTH, HEIGHT);
        IDirect3DDevice9* pDevice = nullptr;
        ASSERT_EQ(m_Device.D3D()->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Device.Window(), u32Behavior,
                                               &parameters, &pDevice),
                  D3D_OK);
        pDevice->GetDeviceCaps(&caps);
        // Per-vertex point size is offered again only when vertices are processed in software.
        EXPECT_EQ((caps.FVFCaps & D3DFVFCAPS_PSIZE) != 0, u32Behavior == D3DCREATE_SOFTWARE_VERTEXPROCESSING);
        pDevice->Release();
    }
    // Restores the default simulation so it does not carry into later tests.
    SetD3D9Simulation(CD3D9Simulation());
}

TEST_F(DeviceTest, FullScreenNeedsAListedMode)
{
    m_Device.CloseDevice();
    D3DPRESENT_PARAMETERS parameters = CTestDevice::WindowedParameters(800, 600);
    parameters.Windowed = FALSE;
    // Guards the premise: 800 x 600 must not be among the adapter's listed modes, or the refusal
    // below would test nothing.
    ASSERT_FALSE(HasAdapterMode(800, 600));
    IDirect3DDevice9* pDevice = nullptr;
    EXPECT_EQ(m_Device.D3D()->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Device.Window(),
                                           D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &pDevice),
              D3DERR_INVALIDCALL);
    // A refused creation leaves the out pointer null.
    EXPECT_EQ(pDevice, nullptr);
}
} // namespace

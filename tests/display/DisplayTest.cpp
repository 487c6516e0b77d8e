/*
 * Tests g_Display on the fixture's window: windowed and full-screen mode changes, where the window
 * lands, failed or fallen-back devices, the view and projection matrices, screenshots and the
 * configuration it saves. A simulated Direct3D 9 adapter, set through SetD3D9Simulation, decides
 * which full-screen rates are listed and which device kinds exist. Tests that change it set the
 * default back at their end. Rectangles are checked both as the window system has them and in the
 * globals g_ClientRect and g_WindowRect, and messages are checked by searching the text of
 * log.txt.
 */
#include "DisplayFixture.h"

#include "core/Config.h"
#include "platform/d3dx9/ID3DXSprite.h"
#include "platform/win32/private/SdlWindow.h"

#include "support/PngFile.h"

#include <cmath>
#include <filesystem>

namespace
{
DisplayMode Windowed(u16 u16Width, u16 u16Height)
{
    return {u16Width, u16Height, 0, 0, 32, 0};
}

// As Windowed, but with the third field 1 and the given refresh rate last.
DisplayMode FullScreen(u16 u16Width, u16 u16Height, u8 u8Refresh)
{
    return {u16Width, u16Height, 1, 0, 32, u8Refresh};
}

bool SameMode(const DisplayMode& a, const DisplayMode& b)
{
    // Compares every byte of the two modes, all fields together.
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// The main window's client area as the X server has it.
bool GetSystemRect(RECT* pRect)
{
    // Null when g_hWnd has no SDL window; the rectangle is then left untouched and false is
    // returned.
    SDL_Window* pWindow = GetSdlWindow(g_hWnd);
    if (pWindow)
    {
        GetSystemDrawableRect(pWindow, pRect);
    }
    return pWindow != nullptr;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

using DisplayTest = DisplayFixture;

TEST_F(DisplayTest, FrameClearReadsBackExactly)
{
    ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
    ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
    for (D3DCOLOR pixel : BackBuffer())
    {
        // ClearTo(50, 50, 100) gives 0x00323264: 50 is 0x32, 100 is 0x64, and alpha stays 0.
        ASSERT_EQ(pixel, 0x00323264u);
    }
}

// Any size the screen (1024 x 768) holds is taken as it is. A larger one,
// from a hand-edited "config.ini", never reaches the device: it is cut down
// to the screen, and one without area is the default window; either is
// logged.
TEST_F(DisplayTest, WindowedModesTakeTheSizeTheScreenAllows)
{
    struct Case
    {
        DisplayMode m_Asked;
        u16 m_u16Width;
        u16 m_u16Height;
    };
    // Each row is the asked mode and the size expected. Width and height are cut on their own, so
    // 32768 x 100 keeps its height and takes the screen's width. A zero on either side gives 640 x
    // 480.
    const Case cases[] = {
        {Windowed(640, 480), 640, 480},     {Windowed(333, 217), 333, 217},      {Windowed(1, 1), 1, 1},
        {Windowed(1024, 768), 1024, 768},   {Windowed(1200, 900), 1024, 768},    {Windowed(65535, 65535), 1024, 768},
        {Windowed(32768, 100), 1024, 100},  {Windowed(0, 480), 640, 480},        {Windowed(300, 0), 640, 480},
    };
    for (const Case& c : cases)
    {
        const std::string asked = std::to_string(c.m_Asked.Width) + " x " + std::to_string(c.m_Asked.Height);
        SCOPED_TRACE(asked);
        ASSERT_TRUE(g_Display.SetDisplayMode(c.m_Asked));
        EXPECT_TRUE(g_Display.m_bReady);
        EXPECT_EQ(g_Display.GetCurrentMode().Width, c.m_u16Width);
        EXPECT_EQ(g_Display.GetCurrentMode().Height, c.m_u16Height);
        EXPECT_EQ(g_Display.GetPresentParms()->BackBufferWidth, c.m_u16Width);
        EXPECT_EQ(g_Display.GetPresentParms()->BackBufferHeight, c.m_u16Height);
        RECT client;
        GetClientRect(g_hWnd, &client);
        EXPECT_EQ(client.right, c.m_u16Width);
        EXPECT_EQ(client.bottom, c.m_u16Height);
        // WS_VISIBLE is masked out; the rest of the style stays the main window's in every mode.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(g_hWnd, GWL_STYLE)) & ~WS_VISIBLE, MAIN_WINDOW_STYLE);
        EXPECT_TRUE(g_Display.ClearTo(1, 2, 3));
        EXPECT_TRUE(g_Display.Present());
        // For 1200 x 900 this reads "Windowed mode 1200 x 900 cannot be had, 1024 x 768 is used
        // instead", followed by a blank line.
        const std::string line = "<CDisplay::SetDisplayMode> Windowed mode " + asked + " cannot be had, " +
                                 std::to_string(c.m_u16Width) + " x " + std::to_string(c.m_u16Height) +
                                 " is used instead\n\n";
        // The line must be in the log exactly when the size changed. The log grows over the cases,
        // but each line names its own asked size.
        const bool bCutDown = c.m_Asked.Width != c.m_u16Width || c.m_Asked.Height != c.m_u16Height;
        EXPECT_EQ(Log().find(line) != std::string::npos, bCutDown) << Log();
    }
}

// A full-screen mode is set only where the adapter lists its size at its
// refresh rate, any rate for 0; the first mode of that size need not have
// it. The virtual screen lists 1024 x 768 alone, at a rate it does not tell;
// the simulated adapter lists each size at 60 and then at 70 Hz. Each mode
// is tried at start-up, without a device, and from a window; one that cannot
// be had leaves the window as it was.
TEST_F(DisplayTest, FullScreenModesNeedTheirSizeAtTheirRefreshRate)
{
    struct Case
    {
        std::vector<UINT> m_Rates;
        DisplayMode m_Mode;
        bool m_bSet;
    };
    // An empty rate list leaves the virtual screen's own modes: 1024 x 768 only at 0, since its
    // rate is not told. With 60 and 70 listed, 1024 x 768 takes either rate or 0, but never 75.
    // 800 x 600 is listed at no rate.
    const Case cases[] = {
        {{}, FullScreen(1024, 768, 0), true},       {{}, FullScreen(1024, 768, 70), false},
        {{}, FullScreen(800, 600, 0), false},       {{}, FullScreen(800, 600, 70), false},
        {{60, 70}, FullScreen(1024, 768, 70), true}, {{60, 70}, FullScreen(1024, 768, 60), true},
        {{60, 70}, FullScreen(1024, 768, 0), true},  {{60, 70}, FullScreen(1024, 768, 75), false},
        {{60, 70}, FullScreen(800, 600, 60), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Rates.size()) + " rates, " + DescribeDisplayMode(c.m_Mode));
        CD3D9Simulation simulation;
        simulation.m_RefreshRates = c.m_Rates;
        SetD3D9Simulation(simulation);
        // Each case runs once from a fresh Init without a device and once from a 640 x 480 window.
        for (bool bFromWindow : {false, true})
        {
            // Release and Init again, so that nothing from the earlier pass or case is left.
            g_Display.Release();
            ASSERT_TRUE(g_Display.Init());
            if (bFromWindow)
            {
                ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
            }
            EXPECT_EQ(g_Display.SetDisplayMode(c.m_Mode), c.m_bSet);
            // After a failed mode, the display is ready only if a window stood before.
            EXPECT_EQ(g_Display.m_bReady, c.m_bSet || bFromWindow);
            if (!c.m_bSet)
            {
                if (bFromWindow)
                {
                    EXPECT_TRUE(SameMode(g_Display.GetCurrentMode(), WINDOWED_640));
                    EXPECT_TRUE(g_Display.GetPresentParms()->Windowed);
                }
                continue;
            }
            // The asked rate goes to the device as it is, 0 included.
            EXPECT_EQ(g_Display.GetPresentParms()->FullScreen_RefreshRateInHz, c.m_Mode.RefreshRate);
            EXPECT_FALSE(g_Display.GetPresentParms()->Windowed);
            // Full screen uses a plain WS_POPUP window with no frame.
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(g_hWnd, GWL_STYLE)) & ~WS_VISIBLE, WS_POPUP);
            // The window covers the screen, as the back buffer does: on a
            // screen without a window manager too.
            RECT window;
            GetWindowRect(g_hWnd, &window);
            EXPECT_TRUE(SameRect(window, {0, 0, 1024, 768}));
            ASSERT_TRUE(GetSystemRect(&window));
            EXPECT_TRUE(SameRect(window, {0, 0, 1024, 768})) << window.left << "," << window.top << " to "
                                                             << window.right << "," << window.bottom;

            // And back to a window, whose refresh rate is the system's.
            ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
            EXPECT_EQ(g_Display.GetPresentParms()->FullScreen_RefreshRateInHz, 0u);
            EXPECT_TRUE(g_Display.GetPresentParms()->Windowed);
        }
    }
    // The default simulation again, for the tests after this one.
    SetD3D9Simulation(CD3D9Simulation());
}

// Full screen put the window in the screen's corner; the window it leaves
// for is where the window was before, the window system's and the game's
// rectangles alike.
TEST_F(DisplayTest, LeavingFullScreenTheWindowIsWhereItWas)
{
    ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
    // The window sits at 100, 50 and its client area at 103, 76, reaching 640 x 480 further. The
    // frame is 3 wide at the sides and bottom and 26 at the top.
    ASSERT_TRUE(SetWindowPos(g_hWnd, HWND_TOP, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    StoreWindowRect();
    RECT before;
    ASSERT_TRUE(GetSystemRect(&before));
    ASSERT_TRUE(SameRect(before, {103, 76, 743, 556}));

    ASSERT_TRUE(g_Display.SetDisplayMode(FullScreen(1024, 768, 0)));
    ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
    RECT after;
    ASSERT_TRUE(GetSystemRect(&after));
    EXPECT_TRUE(SameRect(after, before)) << after.left << "," << after.top;
    EXPECT_TRUE(SameRect(g_ClientRect, before));
    RECT window;
    GetWindowRect(g_hWnd, &window);
    // The window is the client area with its frame: 646 x 509 from 100, 50.
    EXPECT_TRUE(SameRect(window, {100, 50, 746, 559}));
    EXPECT_TRUE(SameRect(g_WindowRect, window));
}

// A window that would reach past the screen is moved onto it: the whole
// window where it fits, else its client area from the screen's corner.
TEST_F(DisplayTest, WindowsLieOnTheScreen)
{
    struct Case
    {
        POINT m_From;
        DisplayMode m_Mode;
        RECT m_Client;
    };
    // From 900, 700 the 806 x 629 window is pushed back to the right and bottom edges: it starts
    // at 218, 139, with its client area at 221, 165. From -50, -40 it goes to 0, 0. A 1024 x 768
    // client area cannot fit with its frame, so it fills the screen.
    const Case cases[] = {
        {{64, 64}, Windowed(640, 480), {67, 90, 707, 570}},     // where it is
        {{900, 700}, Windowed(800, 600), {221, 165, 1021, 765}}, // back on the screen, frame and all
        {{-50, -40}, Windowed(640, 480), {3, 26, 643, 506}},
        {{64, 64}, Windowed(1024, 768), {0, 0, 1024, 768}},      // as large as the screen
        {{64, 64}, Windowed(1020, 700), {4, 65, 1024, 765}},     // its frame wider than the screen
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(DescribeDisplayMode(c.m_Mode) + " from " + std::to_string(c.m_From.x) + "," +
                     std::to_string(c.m_From.y));
        // Each case starts from a 640 x 480 window, moved to its position and stored, and then
        // sets its mode.
        ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
        ASSERT_TRUE(SetWindowPos(g_hWnd, HWND_TOP, c.m_From.x, c.m_From.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
        StoreWindowRect();
        ASSERT_TRUE(g_Display.SetDisplayMode(c.m_Mode));
        RECT client;
        ASSERT_TRUE(GetSystemRect(&client));
        EXPECT_TRUE(SameRect(client, c.m_Client)) << client.left << "," << client.top << " to " << client.right
                                                  << "," << client.bottom;
        EXPECT_TRUE(SameRect(g_ClientRect, c.m_Client));
    }
}

TEST_F(DisplayTest, UnobtainableModeLeavesTheDisplayAsItWas)
{
    ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
    ID3DXSprite* pSprite = g_Display.GetD3DXSprite();

    // As with the empty rate list above, 800 x 600 is not listed, so this fails.
    EXPECT_FALSE(g_Display.SetDisplayMode(FullScreen(800, 600, 0)));
    EXPECT_TRUE(g_Display.m_bReady);
    // The sprite is the same object, not made again.
    EXPECT_EQ(g_Display.GetD3DXSprite(), pSprite);
    EXPECT_TRUE(SameMode(g_Display.GetCurrentMode(), WINDOWED_640));
    EXPECT_EQ(g_Display.GetPresentParms()->BackBufferWidth, 640u);

    // The next frame draws as before, its sprite included.
    EXPECT_TRUE(g_Display.ClearTo(50, 50, 100));
    EXPECT_TRUE(g_Display.BeginScene());
    EXPECT_TRUE(SetRSObject2D());
    EXPECT_TRUE(EndRSObject2D());
    EXPECT_TRUE(g_Display.EndScene());
    EXPECT_TRUE(g_Display.Present());
    // No message containing "Error" was logged for the failed mode or for the frame.
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

TEST_F(DisplayTest, FailedDeviceResetLeavesTheDisplayNotReady)
{
    ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
    InitMatrices();
    ASSERT_TRUE(InitRenderStates());

    // The blocks were not released, so the device refuses the reset.
    EXPECT_FALSE(g_Display.SetDisplayMode(Windowed(320, 240)));
    EXPECT_FALSE(g_Display.m_bReady);
    // The failed reset drops the sprite as well.
    EXPECT_EQ(g_Display.GetD3DXSprite(), nullptr);
    EXPECT_NE(Log().find("<CDisplay::Reset> Error in m_pD3DDev->Reset( &m_D3DPParms )"), std::string::npos);

    // Every call of the following frames fails and is logged; none crashes.
    EXPECT_FALSE(g_Display.ClearTo(50, 50, 100));
    EXPECT_FALSE(g_Display.BeginScene());
    EXPECT_FALSE(SetRSObject2D());
    EXPECT_FALSE(EndRSObject2D());
    EXPECT_FALSE(g_Display.Present());
    EXPECT_FALSE(g_Display.SaveScreenshot());
    // Each failure logs the call it made, by its source text.
    const std::string log = Log();
    EXPECT_NE(log.find("<CDisplay::ClearTo> Error in m_pD3DDev->Clear( 0, NULL, D3DCLEAR_TARGET, "
                       "D3DCOLOR_ARGB( 0, u8R, u8G, u8B ), 1.0f, 0 )"),
              std::string::npos);
    EXPECT_NE(log.find("<SetRSObject2D> Error in g_Display.GetD3DXSprite( )->Begin( D3DXSPRITE_ALPHABLEND )"),
              std::string::npos);
    EXPECT_NE(log.find("<EndRSObject2D> Error in g_Display.GetD3DXSprite( )->End( )"), std::string::npos);
    EXPECT_NE(log.find("<CDisplay::Present> Error in m_pD3DDev->Present( NULL, NULL, NULL, NULL )"),
              std::string::npos);
}

TEST_F(DisplayTest, DeviceFallsBackWhenHardwareLacksPointSize)
{
    CD3D9Simulation simulation;
    simulation.m_bNoHardwarePointSize = true;
    SetD3D9Simulation(simulation);
    ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
    // Lacking hardware point size still gives a HAL device, and point size is supported all the
    // same.
    EXPECT_EQ(g_Display.GetDeviceType(), DEVICE_TYPE_HAL) << "a HAL device with software vertex processing";
    EXPECT_TRUE(g_Display.SupportsPointSize());
    // The display is released and started again so that the next mode is made under the changed
    // simulation.
    g_Display.Release();

    // With no HAL device either, the reference device is made, and it supports point size.
    simulation.m_bNoHalDevice = true;
    SetD3D9Simulation(simulation);
    ASSERT_TRUE(g_Display.Init());
    ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
    EXPECT_EQ(g_Display.GetDeviceType(), DEVICE_TYPE_REF);
    EXPECT_TRUE(g_Display.SupportsPointSize());
    SetD3D9Simulation(CD3D9Simulation());
}

TEST_F(DisplayTest, ModeChangeRecordsNewBlocksOnTheResetDevice)
{
    ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
    InitMatrices();
    ASSERT_TRUE(InitRenderStates());
    // InitRenderStates leaves slot 1 empty.
    EXPECT_EQ(g_RenderStates[1], nullptr);

    // Unlike in the test above, the blocks are released before the mode change, so the reset
    // succeeds; new blocks are recorded afterwards.
    ReleaseRenderStates();
    ASSERT_TRUE(g_Display.SetDisplayMode(Windowed(320, 200)));
    ASSERT_TRUE(InitMatrices());
    ASSERT_TRUE(InitRenderStates());
    for (u32 u32Slot = 0; u32Slot < NUM_RENDER_STATES; ++u32Slot)
    {
        // Every slot but 1 is filled again.
        EXPECT_EQ(g_RenderStates[u32Slot] == nullptr, u32Slot == 1) << "slot " << u32Slot;
    }
    // The blocks hold the reset device's state: its viewport and projection.
    ASSERT_TRUE(SetRSTexQuad());
    D3DVIEWPORT9 viewport;
    Device()->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 320u);
    EXPECT_EQ(viewport.Height, 200u);
    D3DMATRIX projection;
    Device()->GetTransform(D3DTS_PROJECTION, &projection);
    EXPECT_EQ(std::memcmp(&projection, &g_ProjectionMat, sizeof(projection)), 0);
    // 320 x 200 gives a view 1.6 wide and 1 high at the near plane, so _11 is 2 / 1.6, which is
    // 1.25.
    EXPECT_FLOAT_EQ(projection._11, 2.0f / 1.6f);
}

struct CMatrixCase
{
    u16 m_u16Width;
    u16 m_u16Height;
    float m_fViewWidth; // at the near plane
    float m_fViewHeight;
};

TEST_F(DisplayTest, InitMatricesGivesTheViewAndProjectionOfTheMode)
{
    // The shorter side of the view at the near plane is 1 and the longer is the aspect ratio. So
    // 640 x 480 is 4/3 by 1, 480 x 640 is 1 by 4/3, and a square is 1 by 1.
    const CMatrixCase cases[] = {{640, 480, 4.0f / 3.0f, 1.0f}, {480, 640, 1.0f, 4.0f / 3.0f}, {500, 500, 1.0f, 1.0f}};
    for (const CMatrixCase& matrixCase : cases)
    {
        // The blocks are released first, since the device is reset for each mode.
        ReleaseRenderStates();
        ASSERT_TRUE(g_Display.SetDisplayMode(Windowed(matrixCase.m_u16Width, matrixCase.m_u16Height)));
        ASSERT_TRUE(InitMatrices());
        D3DMATRIX world;
        D3DMATRIX view;
        D3DMATRIX projection;
        Device()->GetTransform(D3DTS_WORLD, &world);
        Device()->GetTransform(D3DTS_VIEW, &view);
        Device()->GetTransform(D3DTS_PROJECTION, &projection);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        EXPECT_EQ(D3DXMATRIX(world), identity);
        // The eye at (0, 0, -3) looking along +z with y up: a move by 3.
        const D3DXMATRIX expectedView(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 3, 1);
        EXPECT_EQ(D3DXMATRIX(view), expectedView);
        // Left-handed perspective: 2 zn / w, 2 zn / h, zf / (zf - zn),
        // -zn zf / (zf - zn), with zn 1 and zf 50000.
        const float fDepth = 50000.0f / 49999.0f;
        EXPECT_FLOAT_EQ(projection._11, 2.0f / matrixCase.m_fViewWidth) << matrixCase.m_u16Width;
        EXPECT_FLOAT_EQ(projection._22, 2.0f / matrixCase.m_fViewHeight) << matrixCase.m_u16Width;
        EXPECT_FLOAT_EQ(projection._33, fDepth);
        EXPECT_FLOAT_EQ(projection._43, -fDepth);
        EXPECT_EQ(projection._34, 1.0f);
        EXPECT_EQ(projection._44, 0.0f);
        // g_ProjectionMat holds the same matrix as the device.
        EXPECT_EQ(std::memcmp(&projection, &g_ProjectionMat, sizeof(projection)), 0);
    }
}

TEST_F(DisplayTest, WindowedScreenshotHoldsTheClientAreaAsPresented)
{
    ASSERT_TRUE(g_Display.SetDisplayMode(Windowed(64, 48)));
    g_Display.ClearTo(50, 50, 100);
    // Only the bottom-right pixel, 63, 47, turns red.
    const D3DRECT corner = {63, 47, 64, 48};
    Device()->Clear(1, &corner, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 255, 0, 0), 1.0f, 0);
    ASSERT_TRUE(g_Display.Present());

    ASSERT_TRUE(g_Display.SaveScreenshot());
    CPng png;
    ASSERT_TRUE(ReadPng(m_Folder.Path() + "/shot000.png", &png));
    EXPECT_EQ(png.m_u32Width, 64u);
    EXPECT_EQ(png.m_u32Height, 48u);
    // Alpha is 0xFF in the file, though the clear gave 0.
    EXPECT_EQ(png.m_Argb.front(), 0xFF323264u) << "opaque";
    // Index 47 * 64 + 62 is the bottom row's next-to-last pixel, and back() is the red corner. So
    // rows run from top to bottom, as presented.
    EXPECT_EQ(png.m_Argb[47 * 64 + 62], 0xFF323264u);
    EXPECT_EQ(png.m_Argb.back(), 0xFFFF0000u);
}

TEST_F(DisplayTest, FullScreenScreenshotHoldsTheWholeScreen)
{
    // In full screen, the shot covers all 1024 x 768 of the screen.
    ASSERT_TRUE(g_Display.SetDisplayMode(FullScreen(1024, 768, 0)));
    g_Display.ClearTo(50, 50, 100);
    g_Display.Present();
    ASSERT_TRUE(g_Display.SaveScreenshot());
    CPng png;
    ASSERT_TRUE(ReadPng(m_Folder.Path() + "/shot000.png", &png));
    EXPECT_EQ(png.m_u32Width, 1024u);
    EXPECT_EQ(png.m_u32Height, 768u);
    EXPECT_EQ(png.m_Argb.front(), 0xFF323264u);
    EXPECT_EQ(png.m_Argb.back(), 0xFF323264u);
}

TEST_F(DisplayTest, ScreenshotCounterWrapsAfter255)
{
    ASSERT_TRUE(g_Display.SetDisplayMode(Windowed(8, 8)));
    g_Display.ClearTo(10, 20, 30);
    g_Display.Present();
    // The 256 shots take the numbers 000 to 255.
    for (int i = 0; i < 256; ++i)
    {
        ASSERT_TRUE(g_Display.SaveScreenshot()) << i;
    }
    EXPECT_TRUE(std::filesystem::exists(m_Folder.Path() + "/shot255.png"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() + "/shot256.png"));

    // The 257th overwrites number 0.
    g_Display.ClearTo(200, 100, 0);
    g_Display.Present();
    ASSERT_TRUE(g_Display.SaveScreenshot());
    CPng first;
    CPng second;
    ASSERT_TRUE(ReadPng(m_Folder.Path() + "/shot000.png", &first));
    ASSERT_TRUE(ReadPng(m_Folder.Path() + "/shot001.png", &second));
    // 200, 100, 0 is 0xC86400 and 10, 20, 30 is 0x0A141E: shot 000 holds the new frame and shot
    // 001 the old one.
    EXPECT_EQ(first.m_Argb.front(), 0xFFC86400u);
    EXPECT_EQ(second.m_Argb.front(), 0xFF0A141Eu);
}

TEST_F(DisplayTest, ScreenshotsOfEarlierSessionsAreNotOverwritten)
{
    // Files already there are skipped: the two shots take 001 and 003, the free numbers.
    m_Folder.WriteFile("shot000.png", "earlier");
    m_Folder.WriteFile("shot002.png", "earlier");
    ASSERT_TRUE(g_Display.SetDisplayMode(Windowed(8, 8)));
    g_Display.ClearTo(10, 20, 30);
    g_Display.Present();
    ASSERT_TRUE(g_Display.SaveScreenshot());
    ASSERT_TRUE(g_Display.SaveScreenshot());
    EXPECT_EQ(m_Folder.ReadFile("shot000.png"), "earlier");
    EXPECT_EQ(m_Folder.ReadFile("shot002.png"), "earlier");
    CPng png;
    EXPECT_TRUE(ReadPng(m_Folder.Path() + "/shot001.png", &png));
    EXPECT_TRUE(ReadPng(m_Folder.Path() + "/shot003.png", &png));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() + "/shot004.png"));
}

TEST_F(DisplayTest, ConfigurationIsWrittenWithTheLiveMode)
{
    // Loads config.ini from the folder; Save then writes the mode set after the load.
    ASSERT_TRUE(g_Config.Load("config.ini"));
    ASSERT_TRUE(g_Display.SetDisplayMode(Windowed(320, 240)));
    ASSERT_TRUE(g_Config.Save());
    // Cleared so that later tests find no loaded configuration.
    g_Config.Clear();
    const std::string text = m_Folder.ReadFile("config.ini");
    EXPECT_NE(text.find("Start_Full_Screen: 0"), std::string::npos) << text;
    const size_t windowed = text.find("[Display_Windowed]");
    ASSERT_NE(windowed, std::string::npos) << text;
    // The first Width and Height after the windowed section must be 320 and 240; the other
    // sections have their own.
    EXPECT_EQ(text.find("Width: 320", windowed), text.find("Width:", windowed)) << text;
    EXPECT_EQ(text.find("Height: 240", windowed), text.find("Height:", windowed)) << text;
}

TEST(DisplayDeathTest, InitWithoutDirect3DIsFatal)
{
    // The child runs in a fresh process of the test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An unknown video driver keeps Direct3D from being created. Init then ends the process with
    // code 255 and the message on standard error.
    EXPECT_EXIT(
        {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-video-driver");
            g_Display.Init();
        },
        testing::ExitedWithCode(255), "Couldn't create Direct3D object");
}
} // namespace

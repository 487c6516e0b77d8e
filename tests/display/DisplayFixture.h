#pragma once
// g_Display on a main window of the game's style (Xvfb under the test
// command), with "log.txt" open in a fresh folder. The display is released
// and the log closed after each test; without a display the test skips.

#include "../platform/d3d9/TestDevice.h"
#include "app/MainWindow.h"
#include "core/Log.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "support/TempDir.h"

#include <string>

class DisplayFixture : public testing::Test
{
protected:
    static constexpr DisplayMode WINDOWED_640 = {640, 480, 0, 0, 32, 0};

    void SetUp() override
    {
        if (!m_Window.OpenWindow(320, 240, MAIN_WINDOW_STYLE))
        {
            GTEST_SKIP() << m_Window.Failure();
        }
        g_WindowFrameAdjust = {};
        AdjustWindowRect(&g_WindowFrameAdjust, MAIN_WINDOW_STYLE, FALSE);
        StoreWindowRect();
        ASSERT_TRUE(g_Log.Open("log.txt"));
        ASSERT_TRUE(g_Display.Init());
        SetUpOnDisplay();
    }

    // What a fixture or test sets up on top of the display, each calling its
    // base's first. It runs only once the display stands: a test without a
    // display skips before it, so none of it checks for that again.
    virtual void SetUpOnDisplay() {}

    void TearDown() override
    {
        ReleaseRenderStates();
        g_Display.Release();
        // Off and cleared, as the program starts: the next test may check.
        g_Log.Release();
        g_Log.Clear();
    }

    static IDirect3DDevice9* Device() { return g_Display.GetD3DDevice(); }

    std::string Log() const { return m_Folder.ReadFile("log.txt"); }

    std::vector<D3DCOLOR> BackBuffer() const
    {
        const D3DPRESENT_PARAMETERS* pParameters = g_Display.GetPresentParms();
        std::vector<D3DCOLOR> pixels(static_cast<size_t>(pParameters->BackBufferWidth) *
                                     pParameters->BackBufferHeight);
        Device()->ReadBackBuffer(pixels.data());
        return pixels;
    }

    CTempDir m_Folder;
    CTestDevice m_Window;
};

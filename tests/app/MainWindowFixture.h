#pragma once
// The game's own main window, made as the entry point makes it, on SDL's
// dummy video driver or, for the tests that need a device, on the X display
// (Xvfb under the test command). Everything is taken down after each test.

#include "app/Game.h"
#include "app/MainWindow.h"
#include "display/Display.h"
#include "platform/win32/Messages.h"
#include "support/DestroyTestWindow.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

class MainWindowFixture : public testing::Test
{
protected:
    // False when the driver is not there (no X display).
    bool OpenMainWindow(const char* videoDriver)
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver);
        if (std::strcmp(videoDriver, "x11") == 0 && !std::getenv("DISPLAY"))
        {
            return false;
        }
        if (!RegisterWindowClass() || !CreateMainWindow())
        {
            return false;
        }
        return std::strcmp(SDL_GetCurrentVideoDriver(), videoDriver) == 0;
    }

    void TearDown() override
    {
        g_Display.Release();
        DestroyTestWindow(g_hWnd, WND_CLASS_NAME);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        g_Game.Clear();
        g_Game.m_bReady = false;
    }
};

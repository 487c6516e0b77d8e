#pragma once
// g_Input brought up over a hidden test window, and taken down again, for the
// tests of the input devices and actions. Attach virtual joysticks before
// calling Init so that they are enumerated.

#include "input/Input.h"
#include "platform/dinput8/VirtualJoystick.h"
#include "platform/win32/TestWindow.h"

#include <gtest/gtest.h>

class InputTestBase : public testing::Test
{
protected:
    void TearDown() override
    {
        g_Input.Release();
        g_Input.Clear();
    }

    bool Init() { return g_Input.Init(); }

    void PushMouseButton(Uint8 u8Button, bool bDown) const
    {
        SDL_Event event = {};
        event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = m_Window.SdlId();
        event.button.button = u8Button;
        event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    static void PushWheel(int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        SDL_PushEvent(&event);
    }

    CTestWindow m_Window;
};

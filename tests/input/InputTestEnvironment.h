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

    CTestWindow m_Window;
};

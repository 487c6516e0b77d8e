#pragma once
// g_Input as a frame of the game polls it: the keyboard, the mouse and one
// joystick, each with a binding, over a hidden main window. The clock moves
// on by a 60 Hz frame before each poll, so that every Update asks the system
// for events as it does in the game. A frame with input has a key and the
// stick change, and takes the frame's message as the main loop does.

#include "input/Input.h"
#include "input/StateByte.h"
#include "platform/dinput8/VirtualJoystick.h"
#include "platform/win32/TestWindow.h"
#include "support/FakeTicks.h"

class CInputFrames
{
public:
    static constexpr DWORD FRAME_MS = 16;

    CInputFrames()
    {
        m_bReady = m_Pad.IsAttached() && g_Input.Init() && g_Input.m_u32JoystickCount == 1;
        g_Input.m_s32SelectedJoystick = 0;
        // Up arrow, right mouse button, stick down, right arrow, D, button 0, S.
        const u16 bindings[NUM_ACTIONS] = {0x1C8, 0x201, 0x322, 0x1CD, 0x120, 0x300, 0x11F};
        for (u32 i = 0; i < NUM_ACTIONS; ++i)
        {
            g_Input.m_u16Bindings[i] = bindings[i];
        }
        // The first updates acquire the devices.
        Idle();
        Idle();
    }

    ~CInputFrames()
    {
        g_Input.Release();
        g_Input.Clear();
    }

    CInputFrames(const CInputFrames&) = delete;
    CInputFrames& operator=(const CInputFrames&) = delete;

    bool IsReady() const { return m_bReady; }

    void Idle()
    {
        m_Ticks.Advance(FRAME_MS);
        g_Input.Update();
    }

    void WithInput()
    {
        m_Ticks.Advance(FRAME_MS);
        m_bDown = !m_bDown;
        m_Window.PushKey(SDL_SCANCODE_UP, SDLK_UP, m_bDown);
        m_Pad.SetAxis(1, m_bDown ? 32767 : 0);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        g_Input.Update();
    }

    // Whether the last frame with input reached the actions it is bound to.
    bool InputReachedTheActions() const
    {
        const u8 u8Expected = m_bDown ? STATE_PRESSED : STATE_UP;
        return (g_Input.m_u8Actions[ACTION_MOVE_UP] & STATE_PRESSED) == u8Expected &&
               (g_Input.m_u8Actions[ACTION_MOVE_DOWN] & STATE_PRESSED) == u8Expected;
    }

private:
    CFakeTicks m_Ticks{0};
    CTestWindow m_Window;
    CVirtualJoystick m_Pad{"Pad"};
    bool m_bReady = false;
    bool m_bDown = false;
};

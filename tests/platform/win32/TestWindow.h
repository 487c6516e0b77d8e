#pragma once
// A hidden main window on SDL's dummy video driver, for the tests of the
// window layer and of everything that binds to the main window. Its window
// procedure records every message and passes it on to DefWindowProcA, but
// for those that a test says it handles. The window is g_hWnd for its
// lifetime; afterwards the queue is drained, so the next test starts with
// nothing waiting.

#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/private/SdlWindow.h"
#include "support/DestroyTestWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class CTestWindow
{
public:
    static constexpr DWORD MAIN_STYLE = 0x00CA0000u;
    static constexpr const char* CLASS_NAME = "TestWndClass";

    CTestWindow()
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        Received().clear();
        Handles() = nullptr;
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = RecordingWndProc;
        wc.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(IDI_PROGRAM_ICON));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = CLASS_NAME;
        RegisterClassExA(&wc);
        m_hWnd = CreateWindowExA(0, CLASS_NAME, "Test Window", MAIN_STYLE, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                                 nullptr, nullptr, nullptr, nullptr);
        g_hWnd = m_hWnd;
    }

    ~CTestWindow()
    {
        Handles() = nullptr;
        DestroyTestWindow(m_hWnd, CLASS_NAME);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    CTestWindow(const CTestWindow&) = delete;
    CTestWindow& operator=(const CTestWindow&) = delete;

    HWND Get() const { return m_hWnd; }
    SDL_Window* Sdl() const { return GetSdlWindow(m_hWnd); }
    Uint32 SdlId() const { return SDL_GetWindowID(Sdl()); }

    // Messages the window procedure was called with, in order.
    static std::vector<MSG>& Received()
    {
        static std::vector<MSG> s_Received;
        return s_Received;
    }

    // Which messages the window procedure answers with 0 itself instead of
    // passing them on; none while it is empty.
    static std::function<bool(const MSG&)>& Handles()
    {
        static std::function<bool(const MSG&)> s_Handles;
        return s_Handles;
    }

    // Takes, translates and dispatches every waiting message except WM_PAINT
    // and WM_QUIT, as the main loop would over as many frames.
    static void DispatchAll()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT && msg.message != WM_PAINT)
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    void PushKey(SDL_Scancode scancode, SDL_Keycode keycode, bool bDown) const
    {
        SDL_Event event = {};
        event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SdlId();
        event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        SDL_PushEvent(&event);
    }

    void PushWindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) const
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SdlId();
        event.window.event = static_cast<Uint8>(id);
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }

    void PushMouseButton(Uint8 u8Button, bool bDown) const
    {
        SDL_Event event = {};
        event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SdlId();
        event.button.button = u8Button;
        event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    void PushMouseMotion(int xrel, int yrel) const
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SdlId();
        event.motion.xrel = xrel;
        event.motion.yrel = yrel;
        SDL_PushEvent(&event);
    }

    static void PushWheel(int y, Uint32 u32Direction = SDL_MOUSEWHEEL_NORMAL)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        event.wheel.direction = u32Direction;
        SDL_PushEvent(&event);
    }

private:
    static LRESULT RecordingWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        const MSG msg = {hWnd, uMsg, wParam, lParam, 0, {0, 0}};
        Received().push_back(msg);
        if (uMsg == WM_DESTROY)
        {
            PostQuitMessage(0);
            return 0;
        }
        if (Handles() && Handles()(msg))
        {
            return 0;
        }
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
};

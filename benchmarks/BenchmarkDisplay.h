#pragma once
// What the display benchmarks share: the X display (Xvfb with Mesa's
// llvmpipe under the test command), g_Display set up as the game sets it up,
// and the calling thread's CPU time.

#include "app/MainWindow.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "platform/d3d9/GLDrivers.h"
#include "platform/win32/Messages.h"
#include "platform/win32/private/ConnectRetry.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <ctime>

// Xvfb refuses connections for a moment (EAGAIN) while it has not yet taken
// the previous ones: a display that is there gets a few more tries.
inline bool InitBenchmarkVideo()
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (ConnectWithRetries([] { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }))
    {
        return true;
    }
    fprintf(stderr, "SDL video: %s\n", SDL_GetError());
    return false;
}

inline double ThreadSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// g_Display in a window without vertical sync, as the game sets it up.
class CBenchmarkDisplay
{
public:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

    CBenchmarkDisplay() = default;
    CBenchmarkDisplay(const CBenchmarkDisplay&) = delete;
    CBenchmarkDisplay& operator=(const CBenchmarkDisplay&) = delete;

    bool Open(u16 u16Width = WIDTH, u16 u16Height = HEIGHT)
    {
        m_bVideo = InitBenchmarkVideo();
        if (!m_bVideo)
        {
            return false;
        }
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = CLASS_NAME;
        RegisterClassExA(&wc);
        g_hWnd = CreateWindowExA(0, CLASS_NAME, "Display Benchmark", MAIN_WINDOW_STYLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                 0, 0, nullptr, nullptr, nullptr, nullptr);
        if (!g_hWnd)
        {
            return false;
        }
        g_WindowFrameAdjust = {};
        AdjustWindowRect(&g_WindowFrameAdjust, MAIN_WINDOW_STYLE, FALSE);
        StoreWindowRect();
        const DisplayMode mode = {u16Width, u16Height, 0, 0, 32, 0};
        return g_Display.Init() && g_Display.SetDisplayMode(mode) && InitMatrices() && InitRenderStates();
    }

    ~CBenchmarkDisplay()
    {
        ReleaseRenderStates();
        g_Display.Release();
        if (g_hWnd)
        {
            DestroyWindow(g_hWnd);
            g_hWnd = nullptr;
        }
        UnregisterClassA(CLASS_NAME, nullptr);
        if (m_bVideo)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

private:
    static constexpr const char* CLASS_NAME = "DisplayBenchmarkWndClass";

    bool m_bVideo = false;
};

// A window of the same size with an OpenGL 3.3 core context of its own, made
// by SDL alone, without vertical sync: where the bare anchors draw.
class CBareGLWindow
{
public:
    CBareGLWindow() : m_bVideo(InitBenchmarkVideo())
    {
        if (!m_bVideo)
        {
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        m_pWindow = SDL_CreateWindow("Bare", 64, 64, CBenchmarkDisplay::WIDTH, CBenchmarkDisplay::HEIGHT,
                                     SDL_WINDOW_OPENGL);
        m_Context = m_pWindow ? SDL_GL_CreateContext(m_pWindow) : nullptr;
        if (m_Context)
        {
            SDL_GL_SetSwapInterval(0);
            // As the device does: the driver's caches stay with a driver that
            // stays loaded, rather than stranded when the last display closes.
            KeepGLDriversLoaded();
        }
    }
    CBareGLWindow(const CBareGLWindow&) = delete;
    CBareGLWindow& operator=(const CBareGLWindow&) = delete;

    ~CBareGLWindow()
    {
        if (m_Context)
        {
            // As the layer does: the driver's threads take up what is still
            // queued before the context goes, or blocks they hold outlive it.
            glFinish();
            SDL_GL_MakeCurrent(m_pWindow, nullptr);
            SDL_GL_DeleteContext(m_Context);
        }
        if (m_pWindow)
        {
            SDL_DestroyWindow(m_pWindow);
        }
        SDL_GL_ResetAttributes();
        if (m_bVideo)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool IsOpen() const { return m_Context != nullptr; }
    void Swap() { SDL_GL_SwapWindow(m_pWindow); }

private:
    bool m_bVideo = false;
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_Context = nullptr;
};

#pragma once
// A window on the X display (Xvfb under the test command) and, on request, a
// windowed device on it, for the tests that read pixels back. Without a
// display the window cannot be made and the test skips itself:
//
//     CTestDevice device;
//     if (!device.Open(64, 64))
//         GTEST_SKIP() << device.Failure();
//
// A fixture that needs nothing else derives from TestDeviceFixture below.
//
// The window is g_hWnd while it lives.

#include "platform/d3d9/D3D9.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/private/ConnectRetry.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class CTestDevice
{
public:
    static constexpr const char* CLASS_NAME = "DisplayTestWndClass";

    CTestDevice() = default;
    CTestDevice(const CTestDevice&) = delete;
    CTestDevice& operator=(const CTestDevice&) = delete;

    ~CTestDevice()
    {
        CloseDevice();
        if (m_pD3D)
        {
            m_pD3D->Release();
        }
        if (m_hWnd)
        {
            DestroyWindow(m_hWnd);
            g_hWnd = nullptr;
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
            }
        }
        if (m_bVideo)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        }
    }

    // The window alone, its client area of the given size (WS_POPUP makes a
    // borderless one), shown. False when there is no display; Failure() says
    // why.
    bool OpenWindow(UINT u32Width, UINT u32Height, DWORD u32Style = WS_POPUP)
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (!InitVideo())
        {
            m_Failure = std::string("no X display to draw on: ") + SDL_GetError();
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            return false;
        }
        m_bVideo = true;
        if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
        {
            m_Failure = std::string("SDL video already runs on ") + SDL_GetCurrentVideoDriver();
            return false;
        }
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = CLASS_NAME;
        RegisterClassExA(&wc);
        RECT rect = {0, 0, static_cast<LONG>(u32Width), static_cast<LONG>(u32Height)};
        AdjustWindowRect(&rect, u32Style, FALSE);
        m_hWnd = CreateWindowExA(0, CLASS_NAME, "Display Test", u32Style, CW_USEDEFAULT, CW_USEDEFAULT,
                                 rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
        if (!m_hWnd)
        {
            m_Failure = std::string("no window: ") + SDL_GetError();
            return false;
        }
        g_hWnd = m_hWnd;
        ShowWindow(m_hWnd, SW_SHOW);
        m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        m_Failure = m_pD3D ? "" : "no Direct3D object";
        return m_pD3D != nullptr;
    }

    // The window and a windowed device with a back buffer of its size.
    bool Open(UINT u32Width, UINT u32Height, DWORD u32Style = WS_POPUP)
    {
        if (!OpenWindow(u32Width, u32Height, u32Style))
        {
            return false;
        }
        D3DPRESENT_PARAMETERS parameters = WindowedParameters(u32Width, u32Height);
        const HRESULT hr = m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_hWnd,
                                                D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &m_pDevice);
        m_Failure = SUCCEEDED(hr) ? "" : "no device: " + std::to_string(hr) + " " + SDL_GetError();
        return SUCCEEDED(hr);
    }

    const std::string& Failure() const { return m_Failure; }

    static D3DPRESENT_PARAMETERS WindowedParameters(UINT u32Width, UINT u32Height)
    {
        D3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = u32Width;
        parameters.BackBufferHeight = u32Height;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_COPY;
        parameters.hDeviceWindow = g_hWnd;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return parameters;
    }

    void CloseDevice()
    {
        if (m_pDevice)
        {
            EXPECT_EQ(m_pDevice->Release(), 0u) << "the test left references to the device";
            m_pDevice = nullptr;
        }
    }

    // The window goes first, as when the player closes it.
    void DestroyWindowFirst()
    {
        DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
        g_hWnd = nullptr;
    }

    IDirect3D9* D3D() const { return m_pD3D; }
    IDirect3DDevice9* Device() const { return m_pDevice; }
    HWND Window() const { return m_hWnd; }

    std::vector<D3DCOLOR> ReadBack() const
    {
        const D3DPRESENT_PARAMETERS& parameters = m_pDevice->GetPresentParameters();
        std::vector<D3DCOLOR> pixels(static_cast<size_t>(parameters.BackBufferWidth) * parameters.BackBufferHeight);
        m_pDevice->ReadBackBuffer(pixels.data());
        return pixels;
    }

    D3DCOLOR Pixel(UINT u32X, UINT u32Y) const
    {
        return ReadBack()[static_cast<size_t>(u32Y) * m_pDevice->GetPresentParameters().BackBufferWidth + u32X];
    }

private:
    // Xvfb refuses connections for a moment (EAGAIN) while it has not yet
    // taken the previous ones, as when tests connect one right after another:
    // a display that is there gets a few more tries.
    static bool InitVideo()
    {
        const auto init = [] { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; };
        const char* pDisplay = std::getenv("DISPLAY");
        return pDisplay && *pDisplay ? ConnectWithRetries(init) : init();
    }

    std::string m_Failure = "not opened";
    bool m_bVideo = false;
    HWND m_hWnd = nullptr;
    IDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
};

// A test on a windowed device of its own with a back buffer of the given
// size; without a display it skips. What the test sets up on the device goes
// in SetUpOnDevice, which runs only once the device stands.
template <UINT u32Width, UINT u32Height>
class TestDeviceFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_Device.Open(u32Width, u32Height))
        {
            GTEST_SKIP() << m_Device.Failure();
        }
        SetUpOnDevice();
    }

    virtual void SetUpOnDevice() {}

    IDirect3DDevice9* Device() const { return m_Device.Device(); }

    CTestDevice m_Device;
};

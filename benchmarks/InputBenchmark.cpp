// One frame's CInput::Update with the keyboard, the mouse and one joystick
// must cost under 5 microseconds and allocate nothing: once with no input
// arriving, once with a key and the stick changing every frame and the
// frame's message taken, as the main loop does. The clock moves on by a
// 60 Hz frame per iteration, so that every Update asks the system for events
// as it does in the game.
#include "AllocationCounter.h"

#include "input/Input.h"
#include "platform/win32/MMSystem.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace
{
constexpr DWORD FRAME_MS = 16;

DWORD s_dwNow = 0;

DWORD FrameClock()
{
    return s_dwNow;
}

LRESULT BenchmarkWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// A hidden main window on the dummy video driver, one virtual joystick and
// g_Input over them with a binding on each device.
class CInputFixture
{
public:
    CInputFixture()
    {
        SetTickSource(FrameClock);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = BenchmarkWndProc;
        wc.lpszClassName = "InputBenchmark";
        RegisterClassExA(&wc);
        g_hWnd = CreateWindowExA(0, "InputBenchmark", "Input", 0x00CA0000u, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                                 nullptr, nullptr, nullptr, nullptr);

        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 4;
        desc.nbuttons = 32;
        desc.name = "Benchmark Pad";
        m_nPad = SDL_JoystickAttachVirtualEx(&desc);
        m_pPad = SDL_JoystickOpen(m_nPad);

        m_bReady = g_hWnd && m_pPad && g_Input.Init() && g_Input.m_u32JoystickCount == 1;
        g_Input.m_s32SelectedJoystick = 0;
        const u16 bindings[NUM_ACTIONS] = {0x1C8, 0x201, 0x322, 0x1CD, 0x120, 0x300, 0x11F};
        for (u32 i = 0; i < NUM_ACTIONS; ++i)
        {
            g_Input.m_u16Bindings[i] = bindings[i];
        }
        // The first updates acquire the devices.
        g_Input.Update();
        g_Input.Update();
    }

    ~CInputFixture()
    {
        g_Input.Release();
        g_Input.Clear();
        SDL_JoystickClose(m_pPad);
        SDL_JoystickDetachVirtual(m_nPad);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
        UnregisterClassA("InputBenchmark", nullptr);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
        }
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SetTickSource(nullptr);
    }

    CInputFixture(const CInputFixture&) = delete;
    CInputFixture& operator=(const CInputFixture&) = delete;

    bool IsReady() const { return m_bReady; }

    void ToggleInput(bool bDown) const
    {
        SDL_Event event = {};
        event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_UP;
        event.key.keysym.sym = SDLK_UP;
        SDL_PushEvent(&event);
        SDL_JoystickSetVirtualAxis(m_pPad, 1, bDown ? 32767 : 0);
    }

private:
    int m_nPad = -1;
    SDL_Joystick* m_pPad = nullptr;
    bool m_bReady = false;
};

void BM_InputUpdateIdle(benchmark::State& state)
{
    CInputFixture fixture;
    if (!fixture.IsReady())
    {
        state.SkipWithError("no input devices");
        return;
    }
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state)
    {
        s_dwNow += FRAME_MS;
        benchmark::DoNotOptimize(g_Input.Update());
    }
    CheckNoAllocations(state, allocationsBefore);
}
BENCHMARK(BM_InputUpdateIdle)->Unit(benchmark::kMicrosecond);

void BM_InputUpdateWithInput(benchmark::State& state)
{
    CInputFixture fixture;
    if (!fixture.IsReady())
    {
        state.SkipWithError("no input devices");
        return;
    }
    bool bDown = false;
    MSG msg;
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state)
    {
        s_dwNow += FRAME_MS;
        bDown = !bDown;
        fixture.ToggleInput(bDown);
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(g_Input.Update());
    }
    CheckNoAllocations(state, allocationsBefore);
    if (g_Input.m_u8Actions[ACTION_MOVE_UP] == 0 && g_Input.m_u8Actions[ACTION_MOVE_DOWN] == 0 && bDown)
    {
        state.SkipWithError("the input did not reach the actions");
    }
}
BENCHMARK(BM_InputUpdateWithInput)->Unit(benchmark::kMicrosecond);
} // namespace

// One iteration of the main loop: the message, the frame clock, input, the
// game's update and its draw (clear and present), in the game's own 640 x 480
// window on the X display. Once on the window and the display alone, which
// set beside the display's bare clear-and-present rate shows what the loop
// itself costs; once in the game as the program starts it, in a copy of the
// run folder (sound, the global scripts, the configuration). Neither may
// allocate. Time is wall time; CPU is the whole process's.
#include "FrameCounters.h"
#include "app/StartedGame.h"

#include "app/Game.h"
#include "app/MainWindow.h"
#include "app/WinMain.h"
#include "core/Timer.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "input/Input.h"
#include "platform/win32/Messages.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
const int WARM_UP_FRAMES = Measured(100);
const int FRAMES = Measured(2000);

// The main window and the display as start-up leaves them, without assets.
class CGameFrameFixture
{
public:
    CGameFrameFixture()
    {
        if (!std::getenv("DISPLAY"))
        {
            return;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        m_bReady = RegisterWindowClass() && CreateMainWindow() && g_Display.Init() &&
                   g_Display.SetDisplayMode({640, 480, 0, 0, 32, 0});
        if (m_bReady)
        {
            InitMatrices();
            InitRenderStates();
            g_Timer.Init();
            g_Input.Init();
            g_Game.m_bReady = true;
        }
    }

    ~CGameFrameFixture()
    {
        g_Input.Release();
        ReleaseRenderStates();
        g_Display.Release();
        if (IsWindow(g_hWnd))
        {
            DestroyWindow(g_hWnd);
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
        }
        UnregisterClassA(WND_CLASS_NAME, nullptr);
        g_Timer.Release();
        g_Game.m_bReady = false;
    }

    CGameFrameFixture(const CGameFrameFixture&) = delete;
    CGameFrameFixture& operator=(const CGameFrameFixture&) = delete;

    bool m_bReady = false;
};

void BM_EmptyGameFrame(benchmark::State& state)
{
    CGameFrameFixture fixture;
    if (!fixture.m_bReady)
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    // The software rasterizer compiles its shaders, with allocations of its
    // own, in the first frames.
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
    {
        RunMainLoopIteration();
    }
    const CFrameCounters counters;
    for (auto _ : state)
    {
        RunMainLoopIteration();
    }
    counters.Report(state);
}
// A fixed count runs the function once: the window and the device are made
// once per run, not again for every round of the iteration estimate.
BENCHMARK(BM_EmptyGameFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(FRAMES)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_GameFrame(benchmark::State& state)
{
    const CStartedGame game;
    if (!game.IsStarted())
    {
        state.SkipWithError(game.Failure().c_str());
        return;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
    {
        CStartedGame::Frame();
    }
    const CFrameCounters counters;
    for (auto _ : state)
    {
        CStartedGame::Frame();
    }
    counters.Report(state);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Iterations(FRAMES)->UseRealTime()->MeasureProcessCPUTime();
} // namespace

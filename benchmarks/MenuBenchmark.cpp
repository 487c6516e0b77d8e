// The main menu as the program opens on it, in a copy of the run folder at
// 640 x 480: frames with the menu and, taking turns with them in the same
// run, frames without it (the clear and the present alone: the anchor).
// "menu_frame_us" and "bare_frame_us" are the two frames' wall times,
// "ratio" the first over the second, "update_share" the menu's update (its
// lists, its keys) as a share of its frame. "allocations" is what every
// frame after the first one drawn allocated, the warm-up included (the
// frame of start-up draws nothing while the window is not yet active).
//
// Then a level switch to the demo with the loading screen and without it,
// taking turns: "loading_frame_ms" is what the loading screen adds.

#include "DemoGameBench.h"
#include "FrameCounters.h"

#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "app/Game.h"
#include "app/StartedGame.h"
#include "core/FrameTimer.h"
#include "core/Types.h"
#include "input/Input.h"
#include "platform/win32/Messages.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"
#include "world/PixelCollision.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

const int FRAME_PAIRS = Measured(300);
const int WARM_UP_FRAMES = Measured(120);

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

struct FrameTimes
{
    double m_dFrame = 0.0;
    double m_dUpdate = 0.0;
};

// One iteration of the main loop, as RunMainLoopIteration runs it, with the
// game's update (between levels: the menus' update) timed on its own; the
// menu drawn or not.
FrameTimes Frame(CMenu* pMenu)
{
    CMenuManager::Get()->m_pCurrent = pMenu;
    const Clock::time_point start = Clock::now();
    MSG msg = {};
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    UpdateFrameTimer();
    g_Input.Update();
    const Clock::time_point update = Clock::now();
    g_Game.Update();
    const Clock::time_point draw = Clock::now();
    g_Game.Draw();
    const Clock::time_point end = Clock::now();
    return {Seconds(start, end), Seconds(update, draw)};
}

void BM_MainMenuFrame(benchmark::State& state)
{
    const CStartedGame game;
    if (!game.IsStarted())
    {
        state.SkipWithError(game.Failure().c_str());
        return;
    }
    // The first frame shows the menu, the next one draws it first.
    CStartedGame::Frame();
    CMenu* pMain = CMenuManager::Get()->m_pCurrent;
    if (!pMain)
    {
        state.SkipWithError("the game opened on no menu");
        return;
    }
    Frame(pMain);
    const u64 u64Before = AllocationsOnThisThread();
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
    {
        Frame(pMain);
        Frame(nullptr);
    }
    double dMenu = 0.0;
    double dMenuUpdate = 0.0;
    double dBare = 0.0;
    for (auto _ : state)
    {
        for (int i = 0; i < FRAME_PAIRS; ++i)
        {
            const FrameTimes menu = Frame(pMain);
            dMenu += menu.m_dFrame;
            dMenuUpdate += menu.m_dUpdate;
            dBare += Frame(nullptr).m_dFrame;
        }
    }
    // Read before the counters, which allocate their entries.
    const u64 u64Allocations = AllocationsOnThisThread() - u64Before;
    CMenuManager::Get()->m_pCurrent = pMain;
    const double dFrames = static_cast<double>(state.iterations()) * FRAME_PAIRS;
    state.counters["menu_frame_us"] = dMenu / dFrames * 1e6;
    state.counters["bare_frame_us"] = dBare / dFrames * 1e6;
    state.counters["ratio"] = dMenu / dBare;
    state.counters["update_share"] = dMenuUpdate / dMenu;
    state.counters["allocations"] = static_cast<double>(u64Allocations);
    if (u64Allocations != 0 && !IsSmokeRun())
    {
        state.SkipWithError("a frame after the first allocated");
    }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(Measured(3, 1))->UseRealTime();

void BM_SwitchToDemoWithAndWithoutTheLoadingScreen(benchmark::State& state)
{
    CDemoGameBench bench;
    if (!bench.Open())
    {
        state.SkipWithError("no display or run folder");
        return;
    }
    g_Game.LoadLevel("demo", true);
    double dWith = 0.0;
    double dWithout = 0.0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        g_Game.LoadLevel("demo", true);
        dWith += Seconds(start, Clock::now());
        start = Clock::now();
        g_Game.LoadLevel("demo", false);
        dWithout += Seconds(start, Clock::now());
    }
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["with_ms"] = dWith / dIterations * 1e3;
    state.counters["without_ms"] = dWithout / dIterations * 1e3;
    state.counters["loading_frame_ms"] = (dWith - dWithout) / dIterations * 1e3;
}
BENCHMARK(BM_SwitchToDemoWithAndWithoutTheLoadingScreen)->Unit(benchmark::kMillisecond)->Iterations(Measured(20, 1));
} // namespace

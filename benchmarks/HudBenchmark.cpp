// The HUD over the demo level, as the program runs it, in a copy of the run
// folder at 640 x 480: frames with the HUD and, taking turns with them in
// the same run, frames without it. The turns go with, without, without,
// with: the level's pixel test waits for its queries every second frame,
// and with plain pairs that wait would fall on the same kind of frame
// every time, and be counted to the HUD in one run and against it in the
// next. "hud_update_us" is the HUD's own update,
// "hud_draw_us" what drawing it adds to a frame's draw, "frame_us" a whole
// frame with the HUD, and "hud_share" the two parts of the HUD as a share of
// that frame. "allocations" is what a frame with the HUD allocated once the
// game had run for a second.

#include "FrameCounters.h"
#include "OpeningFlyBy.h"

#include "app/Game.h"
#include "app/StartedGame.h"
#include "core/FrameTimer.h"
#include "core/Types.h"
#include "input/Input.h"
#include "platform/win32/Messages.h"
#include "ui/Hud.h"
#include "world/Level.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

// Each round is four frames, two with the HUD and two without.
const int FRAME_ROUNDS = Measured(150, 1);
constexpr int FRAMES_A_ROUND = 4;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

struct FrameTimes
{
    double m_dFrame = 0.0;
    double m_dHudUpdate = 0.0;
    double m_dDraw = 0.0;

    FrameTimes& operator+=(const FrameTimes& other)
    {
        m_dFrame += other.m_dFrame;
        m_dHudUpdate += other.m_dHudUpdate;
        m_dDraw += other.m_dDraw;
        return *this;
    }
};

// One iteration of the main loop, as RunMainLoopIteration runs it, with the
// HUD's update taken out of the game's and timed on its own (just after the
// player's rather than just before), and its drawing left in or out.
FrameTimes Frame(bool bWithHud)
{
    const Clock::time_point start = Clock::now();
    MSG msg = {};
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    UpdateFrameTimer();
    g_Input.Update();
    CHud* pHud = g_pHud;
    g_pHud = nullptr;
    g_Game.Update();
    const Clock::time_point hudUpdate = Clock::now();
    if (bWithHud)
    {
        pHud->Update();
    }
    const Clock::time_point draw = Clock::now();
    g_pHud = bWithHud ? pHud : nullptr;
    g_Game.Draw();
    g_pHud = pHud;
    const Clock::time_point end = Clock::now();
    return {Seconds(start, end), Seconds(hudUpdate, draw), Seconds(draw, end)};
}

void BM_HudOverTheDemoLevel(benchmark::State& state)
{
    const CStartedGame game;
    if (!game.IsStarted())
    {
        state.SkipWithError(game.Failure().c_str());
        return;
    }
    // The game opens on its main menu; the demo is entered as Start enters it.
    CStartedGame::EnterLevel("demo");
    if (!g_pHud || !g_pCurrentLevel)
    {
        state.SkipWithError("the game started without its HUD or level");
        return;
    }
    // The first second: the camera settles and every text reaches its
    // longest form once; and on until the demo's opening fly-by, which
    // hides the HUD, is over.
    const Clock::time_point warmUpEnd = Clock::now() + std::chrono::milliseconds(Measured(1000, 0));
    while (Clock::now() < warmUpEnd)
    {
        Frame(true);
    }
    WaitOutTheOpeningFlyBy([] { Frame(true); });
    FrameTimes with;
    FrameTimes without;
    u64 u64Allocations = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < FRAME_ROUNDS * FRAMES_A_ROUND; ++i)
        {
            // An even and an odd frame of each kind in every round.
            const bool bWithHud = i % FRAMES_A_ROUND == 0 || i % FRAMES_A_ROUND == FRAMES_A_ROUND - 1;
            const u64 u64Before = AllocationsOnThisThread();
            (bWithHud ? with : without) += Frame(bWithHud);
            if (bWithHud)
            {
                u64Allocations += AllocationsOnThisThread() - u64Before;
            }
        }
    }
    const double dFrames = static_cast<double>(state.iterations()) * FRAME_ROUNDS * FRAMES_A_ROUND / 2;
    const double dHudUpdate = with.m_dHudUpdate / dFrames;
    const double dHudDraw = (with.m_dDraw - without.m_dDraw) / dFrames;
    const double dFrame = with.m_dFrame / dFrames;
    state.counters["hud_update_us"] = dHudUpdate * 1e6;
    state.counters["hud_draw_us"] = dHudDraw * 1e6;
    state.counters["frame_us"] = dFrame * 1e6;
    state.counters["hud_share"] = dFrame > 0.0 ? (dHudUpdate + dHudDraw) / dFrame : 0.0;
    state.counters["allocations"] = static_cast<double>(u64Allocations) / dFrames;
    if (u64Allocations != 0 && !IsSmokeRun())
    {
        state.SkipWithError("a frame with the HUD allocated");
    }
}
BENCHMARK(BM_HudOverTheDemoLevel)->Unit(benchmark::kMillisecond)->Iterations(Measured(3, 1))->UseRealTime();
} // namespace

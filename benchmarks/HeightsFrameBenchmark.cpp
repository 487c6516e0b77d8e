// The heights with its enemies out against the demo at its start, in one
// run of the game as the program runs it, in a copy of the run folder. Each
// round lets the demo's opening fly-by run out and times frames of the demo
// as played, the camera on the player standing at its start; then it lets
// the heights' opening fly-by run out, puts the player on the first step,
// where the camera starts to follow it, and carries the player through the
// heights from stop to stop, kept alive, and at each stop, once the stop's
// spawn points have brought their enemies out and those have grown in,
// times frames with the enemies active around the player. Each figure is
// the least of the rounds', so that a round slowed by other work on the
// machine does not count. "demo_us" is a demo frame, "<stop>_us" a frame at
// each stop, "heights_us" a frame at the dearest stop and "ratio" that over
// the demo frame; "enemies" is how many enemies were live at the dearest
// stop, and "allocations" what a heights frame allocated at the stops.

#include "FrameCounters.h"
#include "OpeningFlyBy.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "app/Game.h"
#include "app/StartedGame.h"
#include "core/FrameTimer.h"
#include "input/Input.h"
#include "platform/win32/Messages.h"
#include "world/Level.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

const int WARM_UP_FRAMES = Measured(200);
const int FRAMES = Measured(300);

// Where the player stops on the heights (path distance and floor height)
// and the frames it waits there before the timed ones: long enough for the
// stop's points to bring their enemies out and for those to grow in.
struct Stop
{
    const char* m_pName;
    float m_fDist;
    float m_fHeight;
    int m_nWait;
};

// Where the camera starts to follow the player.
constexpr float FIRST_STEP = 480.0f;
constexpr float FIRST_STEP_HEIGHT = 30.0f;

const Stop STOPS[] = {
    {"foot", 200, 0, 120},     {"steps", 600, 30, 240},   {"shelf", 1250, 140, 240},
    {"ridge", 1760, 200, 360}, {"summit", 2080, 280, 300},
};

// One iteration of the main loop, as RunMainLoopIteration runs it, with
// the player kept at full health. Returns the iteration's seconds.
double TimedFrame()
{
    CPlayer* pPlayer = GetPlayer();
    pPlayer->m_f32Health = pPlayer->m_f32MaxHealth;
    const Clock::time_point start = Clock::now();
    MSG msg = {};
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    UpdateFrameTimer();
    g_Input.Update();
    g_Game.Update();
    g_Game.Draw();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double TimedFrames(int nFrames)
{
    double dSeconds = 0.0;
    for (int i = 0; i < nFrames; ++i)
    {
        dSeconds += TimedFrame();
    }
    return dSeconds / nFrames;
}

// The heights open with a fly-by, the player held, and then scroll until
// the player reaches the first step: the fly-by is let run out on its own
// clock, and the player is put on the step, from where the camera follows.
void SeeTheOpeningThrough()
{
    WaitOutTheOpeningFlyBy([] { TimedFrame(); });
    GetPlayer()->m_PathPos = D3DXVECTOR3(FIRST_STEP, FIRST_STEP_HEIGHT + 5.0f, 0.0f);
    TimedFrames(30);
}

// The lesser of the two, where 0 is none yet.
double Least(double dSoFar, double dRound)
{
    return dSoFar == 0.0 ? dRound : std::min(dSoFar, dRound);
}

size_t LiveEnemies(const CLevel& level)
{
    size_t count = 0;
    for (const CLevelObject* pObject : level.m_Objects)
    {
        count += pObject->m_eType == LEVEL_OBJECT_ENEMY && !pObject->m_bDead ? 1 : 0;
    }
    return count;
}

void BM_HeightsWithItsEnemiesAgainstDemoStart(benchmark::State& state)
{
    const CStartedGame game;
    if (!game.IsStarted())
    {
        state.SkipWithError(game.Failure().c_str());
        return;
    }
    if (!GetPlayer())
    {
        state.SkipWithError("the game started without its player");
        return;
    }
    double dDemo = 0.0;
    std::vector<double> stops(std::size(STOPS), 0.0);
    std::vector<size_t> enemies(std::size(STOPS), 0);
    u64 u64Allocations = 0;
    for (auto _ : state)
    {
        g_Game.LoadLevel("demo", false);
        if (!WaitOutTheOpeningFlyBy([] { TimedFrame(); }))
        {
            state.SkipWithError("the demo's opening fly-by did not end");
            break;
        }
        TimedFrames(WARM_UP_FRAMES);
        dDemo = Least(dDemo, TimedFrames(FRAMES));

        g_Game.LoadLevel("heights", false);
        SeeTheOpeningThrough();
        TimedFrames(WARM_UP_FRAMES);
        for (size_t i = 0; i < std::size(STOPS); ++i)
        {
            const Stop& stop = STOPS[i];
            GetPlayer()->m_PathPos = D3DXVECTOR3(stop.m_fDist, stop.m_fHeight + 5.0f, 0.0f);
            TimedFrames(Measured(stop.m_nWait));
            const u64 u64Before = AllocationsOnThisThread();
            stops[i] = Least(stops[i], TimedFrames(FRAMES));
            u64Allocations += AllocationsOnThisThread() - u64Before;
            enemies[i] = LiveEnemies(*g_pCurrentLevel);
        }
    }
    size_t dearest = 0;
    for (size_t i = 0; i < std::size(STOPS); ++i)
    {
        state.counters[std::string(STOPS[i].m_pName) + "_us"] = stops[i] * 1e6;
        dearest = stops[i] > stops[dearest] ? i : dearest;
    }
    state.counters["demo_us"] = dDemo * 1e6;
    state.counters["heights_us"] = stops[dearest] * 1e6;
    state.counters["ratio"] = dDemo > 0.0 ? stops[dearest] / dDemo : 0.0;
    state.counters["enemies"] = static_cast<double>(enemies[dearest]);
    state.counters["allocations"] = static_cast<double>(u64Allocations) /
                                    (static_cast<double>(state.iterations()) * FRAMES * std::size(STOPS));
}
BENCHMARK(BM_HeightsWithItsEnemiesAgainstDemoStart)->Unit(benchmark::kMillisecond)->Iterations(Measured(3, 1))->UseRealTime();
} // namespace

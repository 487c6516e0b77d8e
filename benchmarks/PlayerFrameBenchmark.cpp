// The demo level with its player, as the program runs it, in a copy of the
// run folder: frames of the player standing with no shots in flight, then,
// in the same run, frames of the player running right along floor B (the
// right arrow held) while it fires its wave and laser stars from its own
// pools, a slot of each every frame, up to 60 in flight. The game's clock
// moves a fixed step with each frame, so that the run covers the same ground
// however fast the machine draws, and the level's spawn points hold their
// enemies back, so that nothing comes at the player. "ratio" sets the
// second kind of frame against the first; "update_share" is the game's
// update (both cameras, the level and the player) as a part of the running
// frame; "shots" is how many were in flight at the end of a run, and
// "allocations" what a running frame allocated once each slot had fired,
// which fails the benchmark but in a smoke run (SmokeRun.h).
//
// And the global scripts of shots, emitters and the player read as start-up
// reads them: the eight emitters copy their prototype 30 times each, 240
// projectiles, which "pool_bytes" counts in place.

#include "BenchmarkDisplay.h"
#include "DemoLevelBench.h"
#include "FrameCounters.h"
#include "OpeningFlyBy.h"

#include "actors/Player.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "actors/SpawnPoint.h"
#include "app/Game.h"
#include "app/StartedGame.h"
#include "app/WinMain.h"
#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "core/PackedFile.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/GBoxMesh.h"
#include "graphics/Texture.h"
#include "input/Input.h"
#include "particles/Effect.h"
#include "particles/ParticleSystem.h"
#include "platform/win32/Messages.h"
#include "platform/win32/PathResolver.h"
#include "sound/Sound3D.h"
#include "sound/SoundFile.h"
#include "support/FakeTicks.h"
#include "world/Level.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

const int WARM_UP_FRAMES = Measured(200);
const int FRAMES = Measured(150);
constexpr int SHOTS = 60;
constexpr float FLOOR_B_X = 620.0f;
constexpr float FLOOR_B_HEIGHT = 60.0f;
// The game's time a frame takes: the 60 firing and 150 timed frames of a run,
// 2.1 seconds at the run speed of 120 units a second, end before the gap 280
// units ahead, however long they take to draw. The warm-up and the opening
// fly-by (three and a half seconds of the clock) take larger steps, so that
// a smoke run under the sanitizers gets through them in a few seconds.
constexpr DWORD RUN_STEP_MS = 10;
constexpr DWORD WARM_UP_STEP_MS = 50;
DWORD s_dwStepMs = RUN_STEP_MS;
CFakeTicks* s_pTicks = nullptr;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Whether the right arrow is held, as the input system reports it after
// its poll: down in the first frame, held after it.
bool s_bRunRight = false;
bool s_bRightWasDown = false;

void HoldRightArrow()
{
    if (s_bRunRight)
    {
        g_Input.m_u8Actions[ACTION_MOVE_RIGHT] = s_bRightWasDown ? 0x11 : 0x10;
    }
    s_bRightWasDown = s_bRunRight;
}

// One iteration of the main loop, as RunMainLoopIteration runs it, with the
// game's update timed apart. Returns the whole iteration's seconds.
double TimedFrame(double& dUpdate)
{
    s_pTicks->Advance(s_dwStepMs);
    const Clock::time_point start = Clock::now();
    MSG msg = {};
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    UpdateFrameTimer();
    g_Input.Update();
    HoldRightArrow();
    const Clock::time_point update = Clock::now();
    g_Game.Update();
    const Clock::time_point draw = Clock::now();
    g_Game.Draw();
    const Clock::time_point end = Clock::now();
    dUpdate += Seconds(update, draw);
    return Seconds(start, end);
}

// A slot of the wave and of the laser pool fired: with pools of 30 and one
// frame between firings, every shot flies for 30 frames before its slot
// fires again, far less than either star lives.
void FireStars(CPlayer& player)
{
    player.m_ShurikenEmitters[SHURIKEN_WAVE].Update(player, nullptr, 0.0f);
    player.m_ShurikenEmitters[SHURIKEN_LASER].Update(player, nullptr, 0.0f);
}

// The player on floor B, clear of the items of floor A, whose pick-ups
// start contacts, and with room to run before the gap. The floor's hoppers
// would jump out at a player standing there, hurt it and knock it back: no
// spawn point of the level sends out an enemy.
void PlaceOnFloorB(CPlayer& player)
{
    player.m_PathPos = D3DXVECTOR3(FLOOR_B_X, FLOOR_B_HEIGHT, 0.0f);
    std::vector<CSpawnPoint*> spawnPoints;
    CollectAssets<CSpawnPoint>(g_AssetRegistry, spawnPoints, false);
    for (CSpawnPoint* pSpawnPoint : spawnPoints)
    {
        pSpawnPoint->m_u32Quota = 0;
    }
}

// The warm-up frames, and on until the demo's opening fly-by has let the
// player go: a held player does not run. False when it did not.
bool WarmUp(double& dUpdate)
{
    s_dwStepMs = WARM_UP_STEP_MS;
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
    {
        TimedFrame(dUpdate);
    }
    const bool bLetGo = WaitOutTheOpeningFlyBy([&dUpdate] { TimedFrame(dUpdate); });
    s_dwStepMs = RUN_STEP_MS;
    return bLetGo;
}

size_t ShotsInFlight(const CLevel& level)
{
    size_t count = 0;
    for (const CLevelObject* pObject : level.m_Objects)
    {
        count += pObject->m_eType == LEVEL_OBJECT_PROJECTILE && !pObject->m_bDead ? 1 : 0;
    }
    return count;
}

void BM_PlayerRunningWithShotsAgainstStanding(benchmark::State& state)
{
    CFakeTicks ticks(1000);
    s_pTicks = &ticks;
    const CStartedGame game;
    if (!game.IsStarted())
    {
        state.SkipWithError(game.Failure().c_str());
        return;
    }
    // The game opens on its main menu; the demo is entered as Start enters it.
    CStartedGame::EnterLevel("demo");
    CPlayer* pPlayer = GetPlayer();
    if (!pPlayer || !g_pCurrentLevel)
    {
        state.SkipWithError("the game started without its player or level");
        return;
    }
    double dUpdate = 0.0;
    PlaceOnFloorB(*pPlayer);
    if (!WarmUp(dUpdate))
    {
        state.SkipWithError("the opening fly-by did not end");
        return;
    }
    double dStanding = 0.0;
    double dRunning = 0.0;
    double dRunningUpdate = 0.0;
    size_t shots = 0;
    u64 u64Allocations = 0;
    for (auto _ : state)
    {
        dUpdate = 0.0;
        for (int i = 0; i < FRAMES; ++i)
        {
            dStanding += TimedFrame(dUpdate);
        }
        // The run starts and every slot of both pools fires once before the
        // running frames are timed.
        s_bRunRight = true;
        for (int i = 0; i < SHOTS; ++i)
        {
            FireStars(*pPlayer);
            TimedFrame(dUpdate);
        }
        if (pPlayer->m_Velocity.x < pPlayer->m_f32RunSpeed)
        {
            state.SkipWithError("the player did not run");
            break;
        }
        const u64 u64Before = AllocationsOnThisThread();
        for (int i = 0; i < FRAMES; ++i)
        {
            const Clock::time_point start = Clock::now();
            FireStars(*pPlayer);
            const double dFire = Seconds(start, Clock::now());
            double dFrameUpdate = dFire;
            dRunning += dFire + TimedFrame(dFrameUpdate);
            dRunningUpdate += dFrameUpdate;
        }
        u64Allocations += AllocationsOnThisThread() - u64Before;
        shots += ShotsInFlight(*g_pCurrentLevel);
        s_bRunRight = false;
        // Back where it started, standing, its shots gone, for the next round.
        g_Game.LoadLevel(g_pCurrentLevel->m_Name.c_str(), false);
        PlaceOnFloorB(*pPlayer);
        if (!WarmUp(dUpdate))
        {
            state.SkipWithError("the opening fly-by did not end");
            break;
        }
    }
    const double dRounds = static_cast<double>(state.iterations());
    state.counters["standing_us"] = dStanding * 1e6 / (dRounds * FRAMES);
    state.counters["running_us"] = dRunning * 1e6 / (dRounds * FRAMES);
    state.counters["ratio"] = dStanding > 0.0 ? dRunning / dStanding : 0.0;
    state.counters["update_share"] = dRunning > 0.0 ? dRunningUpdate / dRunning : 0.0;
    state.counters["shots"] = static_cast<double>(shots) / dRounds;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(u64Allocations) / FRAMES, benchmark::Counter::kAvgIterations);
    if (u64Allocations != 0 && !IsSmokeRun())
    {
        state.SkipWithError("the running frames allocated");
    }
}
BENCHMARK(BM_PlayerRunningWithShotsAgainstStanding)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Measured(3, 1))
    ->UseRealTime();

// What start-up reads for the shots and the player, on the display with
// the assets those scripts name: "Scripts/projectiles.qs",
// "Scripts/ProjectileEmitters.qs" (eight emitters, each copying its
// prototype into a pool of 30: 240 projectiles) and "Scripts/Players.qs"
// (the player's own copies of the eight emitters, 240 more, and its
// effects). Each round reads them into a registry of its own, let go
// untimed; the names they look up resolve in the global registry, which
// holds a first reading. "pool_bytes" is what the 240 copies of the
// emitters hold in place, "player_bytes" the player with its own;
// "allocations" is what one round allocates and "heap_kb" what one round's
// registry holds on the heap once read (the copies' world polygons among it).
void BM_ReadShotsEmittersAndPlayer(benchmark::State& state)
{
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(GAME_RUN_DIR);
    FlushPathCache();
    {
        CBenchmarkDisplay display;
        if (!display.Open() || !g_GraphicsPack.Open("Graphics.zip") || !g_MeshesPack.Open("Meshes.zip") ||
            !g_SoundsPack.Open("Sounds.zip"))
        {
            state.SkipWithError("no display or run folder");
            std::filesystem::current_path(oldFolder);
            return;
        }
        LoadAssetFile<CSoundFile>("Scripts/SoundFiles.qs", g_AssetRegistry);
        LoadAssetFile<CSound3D>("Scripts/Sound3Ds.qs", g_AssetRegistry);
        LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
        LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry);
        LoadAssetFile<CEffect>("Scripts/EffectSystems.qs", g_AssetRegistry);
        LoadAssetFile<CAnimatedMesh>("Scripts/AnimatedMeshs.qs", g_AssetRegistry);
        LoadAssetFile<CGBoxMesh>("Scripts/GBoxMeshes.qs", g_AssetRegistry);
        LoadAssetFile<CProjectile>("Scripts/projectiles.qs", g_AssetRegistry);
        LoadAssetFile<CProjectileEmitter>("Scripts/ProjectileEmitters.qs", g_AssetRegistry);
        u64 u64Allocations = 0;
        double dHeapBytes = 0.0;
        for (auto _ : state)
        {
            state.PauseTiming();
            const double dHeapBefore = HeapInUse();
            state.ResumeTiming();
            auto* pRound = new CAssetRegistry;
            const u64 u64Before = AllocationsOnThisThread();
            LoadAssetFile<CProjectile>("Scripts/projectiles.qs", *pRound);
            LoadAssetFile<CProjectileEmitter>("Scripts/ProjectileEmitters.qs", *pRound);
            LoadAssetFile<CPlayer>("Scripts/Players.qs", *pRound);
            u64Allocations += AllocationsOnThisThread() - u64Before;
            state.PauseTiming();
            dHeapBytes += HeapInUse() - dHeapBefore;
            delete pRound;
            state.ResumeTiming();
        }
        state.counters["pool_bytes"] =
            static_cast<double>(8 * CProjectileEmitter::POOL_SIZE * sizeof(CProjectile));
        state.counters["player_bytes"] = static_cast<double>(sizeof(CPlayer));
        state.counters["heap_kb"] =
            benchmark::Counter(dHeapBytes / 1024.0, benchmark::Counter::kAvgIterations);
        state.counters["allocations"] =
            benchmark::Counter(static_cast<double>(u64Allocations), benchmark::Counter::kAvgIterations);
        g_AssetRegistry.Clear();
        g_SoundsPack.Close();
        g_MeshesPack.Close();
        g_GraphicsPack.Close();
    }
    std::filesystem::current_path(oldFolder);
}
BENCHMARK(BM_ReadShotsEmittersAndPlayer)->Unit(benchmark::kMillisecond);
} // namespace

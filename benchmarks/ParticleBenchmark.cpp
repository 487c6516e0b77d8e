// A particle system of 50,000 live particles updated with three effectors
// (colour fade, size fade, velocity helix) once a frame: the CPU time per
// particle and the allocations of the timed loop.

#include "AllocationCounter.h"

#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "graphics/Texture.h"
#include "particles/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
// A working folder of its own holding the definition, as the game reads it.
class CParticleFolder
{
public:
    CParticleFolder()
    {
        m_Previous = std::filesystem::current_path();
        m_Folder = std::filesystem::temp_directory_path() / "particle-benchmark";
        std::filesystem::create_directories(m_Folder / "Scripts" / "Particles");
        std::filesystem::current_path(m_Folder);
    }
    ~CParticleFolder()
    {
        std::filesystem::current_path(m_Previous);
        std::filesystem::remove_all(m_Folder);
    }
    CParticleFolder(const CParticleFolder&) = delete;
    CParticleFolder& operator=(const CParticleFolder&) = delete;

    static void Write(const char* path, const char* text) { std::ofstream(path) << text; }

private:
    std::filesystem::path m_Previous;
    std::filesystem::path m_Folder;
};

void BM_UpdateFiftyThousandParticles(benchmark::State& state)
{
    CParticleFolder folder;
    CParticleFolder::Write("Scripts/Particles/swarm.txt",
                           "Texture dot MaxParticles 50000 InitialAmount 50000 EmitRate 1000 ParticleLifetime 1e9 "
                           "Initializer CPIVelSpherical Magnitude 1 Initializer CPIColor Color Rand 0 1 1 1 1 "
                           "Initializer CPISize Size Rand 1 2 "
                           "Effector CPEColorFade from 0 to 1e9 Color 0 0 0 0 "
                           "Effector CPESizeFade from 0 to 1e9 Size 0 "
                           "Effector CPEVelocityHelix from 0 to 1e9 Velocity 1 1 1 Speed 2 3");
    CParticleFolder::Write("Scripts/ParticleSystems.qs", "ParticleSystem swarm swarm.txt\n");
    CTexture* pDot = new CTexture;
    pDot->m_Name = "dot";
    g_AssetRegistry.AddAsset(pDot);
    LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry);
    CParticleSystem* pTemplate = nullptr;
    FindAsset<CParticleSystem>(g_AssetRegistry, "swarm", pTemplate, true);
    auto pSystem = std::make_unique<CParticleSystem>(*pTemplate);
    pSystem->Reset();
    pSystem->Start();
    g_Game.m_f32GameDelta = 0.001f;
    pSystem->Update();
    if (pSystem->m_u32AliveParticles != MAX_PARTICLES)
    {
        state.SkipWithError("the swarm is not full");
        return;
    }
    const std::uint64_t u64Allocations = AllocationCount();
    for (auto _ : state)
    {
        pSystem->Update();
        benchmark::DoNotOptimize(pSystem->m_pParticles[0]);
    }
    CheckNoAllocations(state, u64Allocations);
    // Seconds per particle and frame, shown with an SI prefix ("25n").
    state.counters["per_particle"] =
        benchmark::Counter(MAX_PARTICLES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    pSystem.reset();
    g_AssetRegistry.Clear();
    g_Game.m_f32GameDelta = 0.0f;
}
BENCHMARK(BM_UpdateFiftyThousandParticles)->Unit(benchmark::kMicrosecond);
} // namespace

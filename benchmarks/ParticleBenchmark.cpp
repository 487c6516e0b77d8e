// A particle system of 50,000 live particles updated with three effectors
// (colour fade, size fade, velocity helix) once a frame: the CPU time per
// particle and the allocations of the timed loop. And a frame of ten systems
// of 1,000 particles drawn as the particle pass draws them, one point list
// each, against a bare SDL and GL loop that sends the same points and draws
// them with the same blending in a window of the same size.

#include "BareGLProgram.h"
#include "BenchmarkDisplay.h"
#include "FrameCounters.h"
#include "MeasureFrames.h"

#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "core/RandomTables.h"
#include "display/RenderStates.h"
#include "graphics/Texture.h"
#include "particles/ParticleSystem.h"
#include "platform/d3d9/D3D9.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
// A working folder of its own holding the definition, as the game reads it.
class CParticleFolder
{
public:
    // The folder has a fixed name under the temp directory and becomes the working directory, so
    // the relative paths given to Write and LoadAssetFile resolve inside it.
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
    // A copy would restore the working directory and delete the folder a second time.
    CParticleFolder(const CParticleFolder&) = delete;
    CParticleFolder& operator=(const CParticleFolder&) = delete;

    // The stream is a temporary, so the file is closed and complete before the next statement
    // reads it; an existing file is overwritten.
    static void Write(const char* path, const char* text) { std::ofstream(path) << text; }

private:
    std::filesystem::path m_Previous;
    std::filesystem::path m_Folder;
};

void BM_UpdateFiftyThousandParticles(benchmark::State& state)
{
    CParticleFolder folder;
    // A lifetime of 1e9 and effectors that run from 0 to 1e9 keep every one of the 50,000 initial
    // particles alive and under all three effectors for the whole run.
    CParticleFolder::Write("Scripts/Particles/swarm.txt",
                           "Texture dot MaxParticles 50000 InitialAmount 50000 EmitRate 1000 ParticleLifetime 1e9 "
                           "Initializer CPIVelSpherical Magnitude 1 Initializer CPIColor Color Rand 0 1 1 1 1 "
                           "Initializer CPISize Size Rand 1 2 "
                           "Effector CPEColorFade from 0 to 1e9 Color 0 0 0 0 "
                           "Effector CPESizeFade from 0 to 1e9 Size 0 "
                           "Effector CPEVelocityHelix from 0 to 1e9 Velocity 1 1 1 Speed 2 3");
    CParticleFolder::Write("Scripts/ParticleSystems.qs", "ParticleSystem swarm swarm.txt\n");
    // The texture is registered under "dot" before the definitions are loaded, because the
    // definition names its texture "dot".
    CTexture* pDot = new CTexture;
    pDot->m_Name = "dot";
    g_AssetRegistry.AddAsset(pDot);
    LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry);
    CParticleSystem* pTemplate = nullptr;
    FindAsset<CParticleSystem>(g_AssetRegistry, "swarm", pTemplate, true);
    // The timed system is a copy of the registered template. Its first update, at a delta of
    // 0.001, must leave it holding MAX_PARTICLES live particles, or the run is skipped.
    auto pSystem = std::make_unique<CParticleSystem>(*pTemplate);
    pSystem->Reset();
    pSystem->Start();
    g_GameDelta = 0.001f;
    pSystem->Update();
    if (pSystem->m_u32AliveParticles != MAX_PARTICLES)
    {
        state.SkipWithError("the swarm is not full");
        return;
    }
    const CFrameCounters counters;
    for (auto _ : state)
    {
        pSystem->Update();
        benchmark::DoNotOptimize(pSystem->m_pParticles[0]);
    }
    counters.Report(state);
    // Seconds per particle and frame, shown with an SI prefix ("25n").
    state.counters["per_particle"] =
        benchmark::Counter(MAX_PARTICLES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The system is destroyed before the registry that holds its template is cleared. The delta
    // goes back to 0 for the benchmarks that follow.
    pSystem.reset();
    g_AssetRegistry.Clear();
    g_GameDelta = 0.0f;
}
BENCHMARK(BM_UpdateFiftyThousandParticles)->Unit(benchmark::kMicrosecond);
// The draw benchmark and its bare anchor both draw 10 × 1,000 = 10,000 points a frame.
constexpr u32 SYSTEMS = 10;
constexpr u32 PARTICLES_A_SYSTEM = 1000;

// A cloud of 1,000 particles 10 to 20 units in front of the camera.
constexpr const char* CLOUD =
    "Texture dot MaxParticles 1000 InitialAmount 1000 EmitRate 1 ParticleLifetime 1e9 "
    "Initializer CPIPos Position Rand -6 6 Rand -4 4 Rand 10 20 "
    "Initializer CPIColor Color Rand 0.2 1 Rand 0.2 1 Rand 0.2 1 0.5 Initializer CPISize Size Rand 0.1 0.3";

void BM_DrawTenSystemsOfAThousand(benchmark::State& state)
{
    CBenchmarkDisplay display;
    if (!display.Open())
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    CParticleFolder folder;
    CParticleFolder::Write("Scripts/Particles/cloud.txt", CLOUD);
    CParticleFolder::Write("Scripts/ParticleSystems.qs", "ParticleSystem cloud cloud.txt\n");
    IDirect3DTexture9* pTexture = nullptr;
    // The dot is a 16 × 16 texture filled with opaque white, so each point keeps its own colour.
    g_Display.GetD3DDevice()->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr);
    D3DLOCKED_RECT locked;
    pTexture->LockRect(0, &locked, nullptr, 0);
    std::fill(static_cast<u32*>(locked.pBits), static_cast<u32*>(locked.pBits) + 16 * 16, 0xFFFFFFFFu);
    pTexture->UnlockRect(0);
    CTexture* pDot = new CTexture;
    pDot->CreateFromTexture(pTexture);
    pDot->m_Name = "dot";
    g_AssetRegistry.AddAsset(pDot);
    LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry);
    CParticleSystem* pTemplate = nullptr;
    FindAsset<CParticleSystem>(g_AssetRegistry, "cloud", pTemplate, true);
    std::vector<std::unique_ptr<CParticleSystem>> systems;
    // Each copy is updated once so that its 1,000 initial particles are emitted before any frame
    // draws them.
    g_GameDelta = 0.001f;
    for (u32 i = 0; i < SYSTEMS; ++i)
    {
        systems.push_back(std::make_unique<CParticleSystem>(*pTemplate));
        systems.back()->Reset();
        systems.back()->Start();
        systems.back()->Update();
    }
    CParticleSystem::InitVertexBuffer();
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    UINT u32Draws = 0;
    // The frame counts the device's draws between BeginScene and EndScene. The identity view puts
    // the camera at the origin, so the clouds at z 10 to 20 stand in front of it.
    auto frame = [&]() {
        g_Display.ClearTo(50, 50, 100);
        g_Display.BeginScene();
        const UINT u32DrawsBefore = pDevice->GetDrawCount();
        SetRSParticle();
        pDevice->SetTransform(D3DTS_VIEW, &MATRIX_IDENTITY);
        for (const auto& pSystem : systems)
        {
            pSystem->Render();
        }
        u32Draws = pDevice->GetDrawCount() - u32DrawsBefore;
        g_Display.EndScene();
        g_Display.Present();
    };
    MeasureFrames(state, 4, frame);
    state.counters["draws_per_frame"] = u32Draws;
    // Only the last frame's count is checked. It must be exactly one draw per system, 10 in all.
    if (u32Draws != SYSTEMS)
    {
        state.SkipWithError("not one draw per system");
    }
    systems.clear();
    CParticleSystem::ReleaseVertexBuffer();
    g_AssetRegistry.Clear();
    g_GameDelta = 0.0f;
}
BENCHMARK(BM_DrawTenSystemsOfAThousand)->Unit(benchmark::kMicrosecond)->UseRealTime();

const char* const BARE_POINT_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec4 vColor;
void main()
{
    gl_Position = vec4(aPosition, 1.0) * uProjection;
    gl_PointSize = clamp(480.0 * aSize / length(aPosition), 0.0, 64.0);
    vColor = aColor;
}
)";

const char* const BARE_POINT_FRAGMENT_SHADER = R"(#version 330 core
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main()
{
    oColor = texture(uTexture, gl_PointCoord) * vColor;
}
)";

// The same points on bare SDL and GL: each system's vertices written into
// memory, sent to one buffer and drawn as a point list, ten times a frame.
void BM_BareTenPointLists(benchmark::State& state)
{
    CBareGLWindow window;
    if (!window.IsOpen())
    {
        state.SkipWithError("no X display or no OpenGL 3.3 context");
        return;
    }
    const GLuint program = BuildBareProgram(BARE_POINT_VERTEX_SHADER, BARE_POINT_FRAGMENT_SHADER);
    glUseProgram(program);
    D3DXMATRIX projection;
    // The D3DX matrix is transposed before GL reads it column by column, so the shader's
    // vector-times-matrix product sees the same matrix the D3D side uses.
    D3DXMatrixTranspose(&projection, &g_ProjectionMat);
    glUniformMatrix4fv(glGetUniformLocation(program, "uProjection"), 1, GL_FALSE, &projection._11);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<u32> texels(16 * 16, 0xFFFFFFFFu);
    // The default minifying filter samples mipmaps, and this texture has only level 0, so without
    // a linear filter it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, PARTICLES_A_SYSTEM * sizeof(ParticleVertex), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), nullptr);
    glEnableVertexAttribArray(1);
    // The offsets 12 and 16 read the position as three floats, then the size float, then the
    // colour.
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    // A size of GL_BGRA reads the packed colour in the D3D order. 0x80FFFFFF is white at an alpha
    // of 128/255, about 0.5.
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(16));
    glEnable(GL_PROGRAM_POINT_SIZE);
    // The origin is set to the upper left so that gl_PointCoord starts at the top of the sprite.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_UPPER_LEFT);
    glEnable(GL_BLEND);
    // Colour is added, weighted by source alpha. Depth is tested but never written, so the points
    // do not hide one another.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // The same clouds as the particle systems draw, from the same table
    // of random values.
    std::vector<ParticleVertex> vertices(static_cast<size_t>(SYSTEMS) * PARTICLES_A_SYSTEM);
    // One counter runs across all vertices, taking four values per vertex and wrapping at 5,000
    // entries; the 10,000 vertices draw 40,000 values. A value of 0.5 throughout gives the
    // position (0, 0, 15) and the size 0.2.
    u32 u32Draw = 0;
    for (ParticleVertex& vertex : vertices)
    {
        const auto next = [&u32Draw]() { return g_RandomFloatTable.m_Values[u32Draw++ % 5000]; };
        vertex = {-6.0f + 12.0f * next(), -4.0f + 8.0f * next(), 10.0f + 10.0f * next(), 0.1f + 0.2f * next(),
                  0x80FFFFFFu};
    }
    // The staging vector holds one system's 1,000 vertices and is refilled for each system.
    std::vector<ParticleVertex> frameVertices(PARTICLES_A_SYSTEM);
    auto frame = [&]() {
        glClearColor(50.0f / 255.0f, 50.0f / 255.0f, 100.0f / 255.0f, 0.0f);
        // Depth writes are turned on for the clear, since glClear leaves the depth buffer alone
        // while its mask is off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        for (u32 u32System = 0; u32System < SYSTEMS; ++u32System)
        {
            // Written anew each frame, as the systems write theirs.
            std::copy_n(vertices.begin() + static_cast<std::ptrdiff_t>(u32System) * PARTICLES_A_SYSTEM,
                        PARTICLES_A_SYSTEM, frameVertices.begin());
            // Each draw allocates fresh storage before uploading its vertices, so it does not wait
            // on the previous draw that still reads the buffer.
            glBufferData(GL_ARRAY_BUFFER, PARTICLES_A_SYSTEM * sizeof(ParticleVertex), nullptr, GL_DYNAMIC_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, PARTICLES_A_SYSTEM * sizeof(ParticleVertex), frameVertices.data());
            glDrawArrays(GL_POINTS, 0, PARTICLES_A_SYSTEM);
        }
        window.Swap();
    };
    // Both draw benchmarks use the same 4 untimed frames, so their figures compare like for like.
    MeasureFrames(state, 4, frame);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &texture);
    // A program still in use is only marked for deletion, and the driver
    // keeps it past its context.
    glUseProgram(0);
    glDeleteProgram(program);
}
BENCHMARK(BM_BareTenPointLists)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

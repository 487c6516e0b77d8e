// 2,000 sprites (and 5,000) of 4 textures a frame through the shared sprite,
// in runs of one texture as a screen of images draws them: the CPU the
// sprite takes per quad, the GL draws it sends, and allocations; against a
// bare SDL and GL loop that writes the same quads into a buffer and draws
// each run with indices, in a window of the same size. On llvmpipe the GL calls do the vertex work on
// the calling thread, so both figures include it.

#include "BareGLProgram.h"
#include "BenchmarkDisplay.h"
#include "MeasureFrames.h"

#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/ID3DXSprite.h"

#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr u32 SPRITES = 2000;
constexpr u32 TEXTURES = 4;

IDirect3DTexture9* SolidTexture(u32 u32Color)
{
    IDirect3DTexture9* pTexture = nullptr;
    g_Display.GetD3DDevice()->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr);
    D3DLOCKED_RECT locked;
    pTexture->LockRect(0, &locked, nullptr, 0);
    u32* pPixels = static_cast<u32*>(locked.pBits);
    std::fill(pPixels, pPixels + 32 * 32, u32Color);
    pTexture->UnlockRect(0);
    return pTexture;
}

// The sprite draws a run of one texture in one draw, but for the run that a
// full queue cuts in two: one such cut for every QUEUE_QUADS quads.
u32 MostDraws(u32 u32Sprites, u32 u32Runs)
{
    return u32Runs + (u32Sprites - 1) / ID3DXSprite::QUEUE_QUADS;
}

// state.range(1) sprites in runs of state.range(0) of one texture, the four
// textures in turn.
void BM_SpritesInRuns(benchmark::State& state)
{
    CBenchmarkDisplay display;
    if (!display.Open())
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    const u32 u32RunLength = static_cast<u32>(state.range(0));
    const u32 u32Sprites = static_cast<u32>(state.range(1));
    IDirect3DTexture9* pTextures[TEXTURES] = {SolidTexture(0xFFFF0000u), SolidTexture(0xFF00FF00u),
                                              SolidTexture(0x800000FFu), SolidTexture(0xFFFFFFFFu)};
    std::vector<D3DXVECTOR3> positions;
    for (u32 i = 0; i < u32Sprites; ++i)
    {
        positions.emplace_back(static_cast<float>((i * 37) % 600), static_cast<float>((i * 53) % 440), 0.0f);
    }
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    ID3DXSprite* pSprite = g_Display.GetD3DXSprite();
    UINT u32Draws = 0;
    auto frame = [&]() {
        g_Display.ClearTo(50, 50, 100);
        g_Display.BeginScene();
        const UINT u32DrawsBefore = pDevice->GetDrawCount();
        const double fStart = ThreadSeconds();
        SetRSObject2D();
        for (u32 i = 0; i < u32Sprites; ++i)
        {
            pSprite->Draw(pTextures[(i / u32RunLength) % TEXTURES], nullptr, nullptr, &positions[i], 0xFFFFFFFFu);
        }
        EndRSObject2D();
        const double fSeconds = ThreadSeconds() - fStart;
        u32Draws = pDevice->GetDrawCount() - u32DrawsBefore;
        g_Display.EndScene();
        g_Display.Present();
        return fSeconds;
    };
    // The pipeline builds its programs in the first frames too.
    const double fSpriteSeconds = MeasureFrames(state, 4, frame);
    const u32 u32Runs = (u32Sprites + u32RunLength - 1) / u32RunLength;
    state.counters["draws_per_frame"] = u32Draws;
    state.counters["runs_per_frame"] = u32Runs;
    state.counters["sprite_cpu_us"] =
        benchmark::Counter(fSpriteSeconds * 1e6 / u32Sprites, benchmark::Counter::kAvgIterations);
    if (u32Draws > MostDraws(u32Sprites, u32Runs))
    {
        state.SkipWithError("more than one draw for a run of one texture that the queue holds whole");
    }
    for (IDirect3DTexture9* pTexture : pTextures)
    {
        pTexture->Release();
    }
}
// 2,000 sprites in runs of 500, 50 and 1; and 5,000 in runs of 500, whose
// ninth run the first full queue cuts.
BENCHMARK(BM_SpritesInRuns)
    ->Args({500, SPRITES})
    ->Args({50, SPRITES})
    ->Args({1, SPRITES})
    ->Args({500, 5000})
    ->Unit(benchmark::kMicrosecond);

const char* const BARE_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vTexCoord;
void main()
{
    gl_Position = vec4(aPosition, 1.0) * uProjection;
    vColor = aColor;
    vTexCoord = aTexCoord;
}
)";

const char* const BARE_FRAGMENT_SHADER = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 oColor;
void main()
{
    oColor = texture(uTexture, vTexCoord) * vColor;
}
)";

struct CBareVertex
{
    float x, y, z;
    u32 color;
    float u, v;
};

// The same frame on bare SDL and GL: each quad written as four corners into
// memory, the memory sent to one buffer, one indexed draw per run of a
// texture; state.range(1) quads in runs of state.range(0).
void BM_BareSpriteQuads(benchmark::State& state)
{
    CBareGLWindow window;
    if (!window.IsOpen())
    {
        state.SkipWithError("no X display or no OpenGL 3.3 context");
        return;
    }
    const u32 u32RunLength = static_cast<u32>(state.range(0));
    const u32 u32Sprites = static_cast<u32>(state.range(1));
    const GLuint program = BuildBareProgram(BARE_VERTEX_SHADER, BARE_FRAGMENT_SHADER);
    glUseProgram(program);
    const float projection[16] = {2.0f / CBenchmarkDisplay::WIDTH, 0, 0, -1, 0, -2.0f / CBenchmarkDisplay::HEIGHT,
                                  0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "uProjection"), 1, GL_FALSE, projection);
    GLuint textures[TEXTURES];
    glGenTextures(TEXTURES, textures);
    const std::vector<u32> texels(32 * 32, 0xFFFFFFFFu);
    for (GLuint texture : textures)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    }
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, u32Sprites * 4 * sizeof(CBareVertex), nullptr, GL_DYNAMIC_DRAW);
    std::vector<u16> indices;
    for (u32 u32Quad = 0; u32Quad < u32Sprites; ++u32Quad)
    {
        const u16 u16First = static_cast<u16>(u32Quad * 4);
        indices.insert(indices.end(), {u16First, static_cast<u16>(u16First + 1), static_cast<u16>(u16First + 2),
                                       u16First, static_cast<u16>(u16First + 2), static_cast<u16>(u16First + 3)});
    }
    GLuint indexBuffer = 0;
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(u16)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CBareVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CBareVertex),
                          reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(CBareVertex), reinterpret_cast<const void*>(16));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<CBareVertex> vertices(u32Sprites * 4);
    auto frame = [&]() {
        glClearColor(50.0f / 255.0f, 50.0f / 255.0f, 100.0f / 255.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        const double fStart = ThreadSeconds();
        for (u32 i = 0; i < u32Sprites; ++i)
        {
            const float x0 = static_cast<float>((i * 37) % 600);
            const float y0 = static_cast<float>((i * 53) % 440);
            const CBareVertex topLeft = {x0, y0, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
            const CBareVertex topRight = {x0 + 32.0f, y0, 0.0f, 0xFFFFFFFFu, 1.0f, 0.0f};
            const CBareVertex bottomRight = {x0 + 32.0f, y0 + 32.0f, 0.0f, 0xFFFFFFFFu, 1.0f, 1.0f};
            const CBareVertex bottomLeft = {x0, y0 + 32.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 1.0f};
            CBareVertex* pOut = &vertices[static_cast<size_t>(i) * 4];
            pOut[0] = topLeft;
            pOut[1] = topRight;
            pOut[2] = bottomRight;
            pOut[3] = bottomLeft;
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertices.size() * sizeof(CBareVertex), vertices.data());
        for (u32 u32First = 0; u32First < u32Sprites; u32First += u32RunLength)
        {
            glBindTexture(GL_TEXTURE_2D, textures[(u32First / u32RunLength) % TEXTURES]);
            const u32 u32Quads = std::min(u32RunLength, u32Sprites - u32First);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(u32Quads * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(u32First) * 6 * sizeof(u16)));
        }
        const double fSeconds = ThreadSeconds() - fStart;
        window.Swap();
        return fSeconds;
    };
    const double fSpriteSeconds = MeasureFrames(state, 4, frame);
    state.counters["sprite_cpu_us"] =
        benchmark::Counter(fSpriteSeconds * 1e6 / u32Sprites, benchmark::Counter::kAvgIterations);
    glDeleteBuffers(1, &buffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(TEXTURES, textures);
    // A program still in use is only marked for deletion, and the driver
    // keeps it past its context.
    glUseProgram(0);
    glDeleteProgram(program);
}
// Runs of 500, 50 and 1 of the 2,000 sprites; and the 8,000 quads of the
// font benchmark's text in one run.
BENCHMARK(BM_BareSpriteQuads)
    ->Args({500, SPRITES})
    ->Args({50, SPRITES})
    ->Args({1, SPRITES})
    ->Args({8000, 8000})
    ->Unit(benchmark::kMicrosecond);
} // namespace

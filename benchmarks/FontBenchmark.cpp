// 200 strings of 40 characters a frame in one font, as the game's texts are
// drawn (each measured, then drawn through the shared sprite): the CPU of
// the whole text, glyphs rasterised after the first frame, and allocations.

#include "BenchmarkDisplay.h"
#include "MeasureFrames.h"

#include "core/DataBuffer.h"
#include "graphics/Font.h"
#include "platform/d3dx9/ID3DXFont.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
constexpr u32 STRINGS = 200;
constexpr u32 LENGTH = 40;

// The font as a script block makes it.
bool MakeFont(CFont* pFont)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "font_benchmark.qs";
    std::ofstream(path) << "Font hud Face \"DejaVu Sans\" Height 20\n";
    CDataBuffer buffer;
    const bool bMade = buffer.Load(path.c_str(), g_ScriptSeparators, g_ScriptSingleCharTokens) && pFont->Init(buffer);
    std::filesystem::remove(path);
    return bMade;
}

void BM_TwoHundredStrings(benchmark::State& state)
{
    CBenchmarkDisplay display;
    CFont font;
    if (!display.Open() || !MakeFont(&font))
    {
        state.SkipWithError("no X display to draw on, or no font");
        return;
    }
    // Forty characters each; the numbers change from frame to frame.
    char texts[STRINGS][LENGTH + 1];
    u32 u32Frame = 0;
    auto write = [&]() {
        for (u32 i = 0; i < STRINGS; ++i)
        {
            std::snprintf(texts[i], sizeof(texts[i]), "Score %08u Lives %u Time %02u:%02u.%02u ok",
                          (u32Frame * 7919u + i * 104729u) % 100000000u, (i + u32Frame) % 10, i % 60, u32Frame % 60,
                          (u32Frame * 3) % 100);
        }
    };
    // Returns the CPU seconds of the text's drawing.
    auto frame = [&]() {
        write();
        g_Display.ClearTo(50, 50, 100);
        g_Display.BeginScene();
        const double fStart = ThreadSeconds();
        SetRSObject2D();
        for (u32 i = 0; i < STRINGS; ++i)
        {
            font.DrawTextA(texts[i], static_cast<int>(i % 2) * 320, static_cast<int>(i / 2 % 24) * 20, 0, 0,
                           0xFFFFFFFFu);
        }
        EndRSObject2D();
        const double fSeconds = ThreadSeconds() - fStart;
        g_Display.EndScene();
        g_Display.Present();
        ++u32Frame;
        return fSeconds;
    };
    // Every digit shows in the first frame's numbers, so the first frame
    // rasterises every glyph the text will use.
    frame();
    const UINT u32GlyphsAfterFirstFrame = font.m_pD3DXFont->GetRasterisedGlyphCount();
    const double fTextSeconds = MeasureFrames(state, 3, frame);
    const UINT u32LaterGlyphs = font.m_pD3DXFont->GetRasterisedGlyphCount() - u32GlyphsAfterFirstFrame;
    state.counters["glyphs_rasterised_later"] = u32LaterGlyphs;
    state.counters["text_cpu_ms"] = benchmark::Counter(fTextSeconds * 1e3, benchmark::Counter::kAvgIterations);
    if (u32LaterGlyphs != 0)
    {
        state.SkipWithError("glyphs were rasterised after the first frame");
    }
}
BENCHMARK(BM_TwoHundredStrings)->Unit(benchmark::kMicrosecond);
} // namespace

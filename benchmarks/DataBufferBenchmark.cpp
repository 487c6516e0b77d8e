// Tokenizing a 10 MB script (reading it included), against the plainest pass
// over the same bytes: a memchr scan of them in memory. The tokenizer should
// stay within 3 times the scan.
#include "core/DataBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr size_t SCRIPT_SIZE = 10 * 1024 * 1024;

// A script with the mix the game's files have: block words, names, numbers,
// quoted paths, comments and closing braces.
const std::string& ScriptPath()
{
    static const std::string s_Path = [] {
        const std::string path = (std::filesystem::temp_directory_path() / "tokenizer_benchmark.qs").string();
        std::string text;
        text.reserve(SCRIPT_SIZE + 256);
        for (int i = 0; text.size() < SCRIPT_SIZE; ++i)
        {
            text += "Texture tex_" + std::to_string(i) + " {\n";
            text += "    asset_type level ; lifetime\n";
            text += "    file \"Graphics/Level/tile_" + std::to_string(i % 97) + ".png\"\n";
            text += "    color_key 0xFF00FF size 128, 64 scale 1.25 -3.5 0.0 // numbers\n";
            text += "}\r\n";
        }
        FILE* pFile = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), pFile);
        std::fclose(pFile);
        return path;
    }();
    return s_Path;
}

void BM_TokenizeScript(benchmark::State& state)
{
    const std::string& path = ScriptPath();
    CDataBuffer buffer;
    for (auto _ : state)
    {
        buffer.Load(path.c_str(), g_ScriptSeparators, g_ScriptSingleCharTokens);
        benchmark::DoNotOptimize(buffer.m_u32Size);
        buffer.Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_TokenizeScript)->Unit(benchmark::kMillisecond);

void BM_MemchrScanInMemory(benchmark::State& state)
{
    const std::string& path = ScriptPath();
    std::vector<char> bytes(std::filesystem::file_size(path));
    FILE* pFile = std::fopen(path.c_str(), "rb");
    const size_t size = std::fread(bytes.data(), 1, bytes.size(), pFile);
    std::fclose(pFile);
    const char* const pEnd = bytes.data() + size;
    for (auto _ : state)
    {
        size_t lines = 0;
        for (const char* p = bytes.data(); p; ++lines)
        {
            p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(pEnd - p)));
            p = p ? p + 1 : nullptr;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_MemchrScanInMemory)->Unit(benchmark::kMillisecond);
} // namespace

// Opening an archive of many small stored entries and looking each up once:
// what start-up and level loading pay for the directory.

#include "core/PackedFile.h"
#include "platform/win32/PathResolver.h"
#include "zippack/ZipWriter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int ENTRY_COUNT = 10000;

// Each name holds its index, so all 10,000 names are distinct, and they spread over 20 folders:
// index 45 gives "Textures/Level5/Tile_45.png".
std::string EntryName(int index)
{
    return "Textures/Level" + std::to_string(index % 20) + "/Tile_" + std::to_string(index) + ".png";
}

// Builds the archive once in a folder of its own and works from there.
class CArchiveFolder
{
public:
    // The folder is named after the process id, so two runs at once do not share it. The working
    // directory moves into it before the archive is written, so "Graphics.zip" lands there and the
    // later opens find it by that bare name. Each entry's body is 64 to 127 bytes of 'x'; entry 70
    // holds 70 bytes.
    CArchiveFolder()
        : m_OldDirectory(std::filesystem::current_path()),
          m_Directory(std::filesystem::temp_directory_path() / ("packed_file_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_Directory);
        std::filesystem::current_path(m_Directory);
        CZipWriter writer;
        for (int i = 0; i < ENTRY_COUNT; ++i)
        {
            m_Names.push_back(EntryName(i));
            writer.AddEntry(m_Names.back(), std::string(64 + i % 64, 'x'));
        }
        writer.WriteFile("Graphics.zip");
        FlushPathCache();
    }

    // The old working directory comes back first, so the folder is no longer current when it is
    // deleted.
    ~CArchiveFolder()
    {
        std::filesystem::current_path(m_OldDirectory);
        std::filesystem::remove_all(m_Directory);
        FlushPathCache();
    }

    const std::vector<std::string>& GetNames() const { return m_Names; }

private:
    std::filesystem::path m_OldDirectory;
    std::filesystem::path m_Directory;
    std::vector<std::string> m_Names;
};

void BM_PackedFileOpenAndLookUpAll(benchmark::State& state)
{
    CArchiveFolder folder;
    // The archive is opened anew on each iteration, so each timing holds both the directory read
    // and all 10,000 lookups. The summed sizes are passed to DoNotOptimize so the lookups are not
    // dropped.
    for (auto _ : state)
    {
        CPackedFile pack;
        pack.Open("Graphics.zip");
        u64 u64Total = 0;
        for (const std::string& name : folder.GetNames())
        {
            u64Total += pack.GetFileSize(name);
        }
        benchmark::DoNotOptimize(u64Total);
    }
    // The items count one lookup per entry, so the reported rate is in lookups per second.
    state.SetItemsProcessed(state.iterations() * ENTRY_COUNT);
}
BENCHMARK(BM_PackedFileOpenAndLookUpAll)->Unit(benchmark::kMillisecond);
} // namespace

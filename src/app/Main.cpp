// Entry point. Until the game's start-up exists, the program checks its run
// folder: it starts the log and opens the three archives, says what it found
// and exits.

#include "core/Log.h"
#include "core/PackedFile.h"

#include <cstdio>

namespace
{
void ReportArchive(CPackedFile& archive, const char* name)
{
    archive.Open(name);
    if (archive.IsOpen())
    {
        std::printf("%s: %zu entries\n", name, archive.GetEntries().size());
    }
    else
    {
        std::printf("%s: missing, only loose files can be read\n", name);
    }
}
} // namespace

int main()
{
    if (!g_Log.Open("log.txt"))
    {
        std::printf("log.txt: cannot be written here\n");
    }
    ReportArchive(g_GraphicsPack, g_GraphicsPackName);
    ReportArchive(g_MeshesPack, g_MeshesPackName);
    ReportArchive(g_SoundsPack, g_SoundsPackName);
    return 0;
}

// datagen OUTDIR
// Makes the demo data that a program can make better than a hand: images,
// meshes and sounds, written under OUTDIR in the folders of the archives they
// go into (OUTDIR/Graphics, OUTDIR/Meshes, OUTDIR/Sounds), and music and the
// menus' mosaic grids, which the game reads loose from its Music and
// Scripts/Menus/img folders (OUTDIR/Music, OUTDIR/Scripts). The output
// depends on nothing but this code, so every build makes the same bytes.

#include "datagen/DemoMusic.h"
#include "datagen/GridGenerator.h"
#include "datagen/ImageGenerator.h"
#include "datagen/LevelGroundGenerator.h"
#include "datagen/MeshGenerator.h"
#include "datagen/SoundGenerator.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: datagen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code error;
    for (const char* folder : {"Graphics", "Meshes", "Sounds", "Music"})
    {
        std::filesystem::create_directories(outDir / folder, error);
        if (error)
        {
            std::fprintf(stderr, "datagen: cannot create %s\n", (outDir / folder).string().c_str());
            return 1;
        }
    }
    if (!GenerateImages(outDir) || !GenerateSounds(outDir) || !GenerateMeshes(outDir) ||
        !GenerateLevelGrounds(outDir) || !GenerateMusic(outDir) || !GenerateGrids(outDir))
    {
        return 1;
    }
    return 0;
}

#include "datagen/GridGenerator.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace
{
constexpr int COLUMNS = 64;
constexpr int ROWS = 48;
constexpr uint32_t EMPTY = 0xFFFF00FF;

// The colour of each cell, by column and row.
typedef std::function<uint32_t(int nColumn, int nRow)> CellColour;

uint32_t Blend(uint32_t a, uint32_t b, float f)
{
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const float fa = static_cast<float>((a >> shift) & 0xFF);
        const float fb = static_cast<float>((b >> shift) & 0xFF);
        result |= static_cast<uint32_t>(fa + (fb - fa) * f + 0.5f) << shift;
    }
    return result;
}

bool WriteGrid(const std::filesystem::path& path, const CellColour& colour)
{
    std::string bytes;
    for (int nRow = 0; nRow < ROWS; ++nRow)
    {
        for (int nColumn = 0; nColumn < COLUMNS; ++nColumn)
        {
            const uint32_t u32Colour = colour(nColumn, nRow);
            for (int shift = 0; shift < 32; shift += 8)
            {
                bytes += static_cast<char>((u32Colour >> shift) & 0xFF);
            }
        }
    }
    FILE* pFile = std::fopen(path.string().c_str(), "wb");
    const bool bWritten = pFile && std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    if (pFile)
    {
        std::fclose(pFile);
    }
    if (!bWritten)
    {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.string().c_str());
    }
    return bWritten;
}

// The main menu's frame: one cell wide around the screen, turning from teal
// at the top left to violet at the bottom right.
uint32_t MainFrame(int nColumn, int nRow)
{
    const bool bEdge = nColumn == 0 || nColumn == COLUMNS - 1 || nRow == 0 || nRow == ROWS - 1;
    if (!bEdge)
    {
        return EMPTY;
    }
    const float f = static_cast<float>(nColumn + nRow) / static_cast<float>(COLUMNS + ROWS - 2);
    return Blend(0xFF20B0A0u, 0xFF8030C0u, f);
}

// The loading screen's band: two rows near the bottom in a checker of
// orange and gold.
uint32_t LoadingBand(int nColumn, int nRow)
{
    if (nRow != ROWS - 5 && nRow != ROWS - 4)
    {
        return EMPTY;
    }
    return (nColumn + nRow) % 2 ? 0xFFF08020u : 0xFFF0C040u;
}
} // namespace

bool GenerateGrids(const std::filesystem::path& outDir)
{
    const std::filesystem::path folder = outDir / "Scripts" / "Menus" / "img";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "datagen: cannot create %s\n", folder.string().c_str());
        return false;
    }
    return WriteGrid(folder / "main.qm", MainFrame) && WriteGrid(folder / "loading.qm", LoadingBand);
}

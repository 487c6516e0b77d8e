#pragma once
// The menus' mosaic grids: 48 rows of 64 little-endian ARGB cells, opaque
// magenta for an empty cell, written to OUTDIR/Scripts/Menus/img.

#include <filesystem>

// False (after a message on stderr) when a file cannot be written.
bool GenerateGrids(const std::filesystem::path& outDir);

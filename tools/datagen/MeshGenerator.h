#pragma once
// The demo meshes, text ".x" files written to OUTDIR/Meshes: the player
// (skinned, its fourteen animation sets spread over three files), the item
// ring, the demo course's level geometry and a moving platform.

#include <filesystem>

// False (after a message on stderr) when a file cannot be written.
bool GenerateMeshes(const std::filesystem::path& outDir);

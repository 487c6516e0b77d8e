#pragma once
// The ground meshes of the levels "tiny", "heights" and "fortress", text ".x" files
// written to OUTDIR/Meshes.

#include <filesystem>

// False (after a message on stderr) when a file cannot be written.
bool GenerateLevelGrounds(const std::filesystem::path& outDir);

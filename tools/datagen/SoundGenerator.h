#pragma once
// The demo sounds: short RIFF WAVE files, 22050 Hz, 16-bit mono, made of
// tones, sweeps and noise, written to OUTDIR/Sounds.

#include <filesystem>

// False (after a message on stderr) when a file cannot be written.
bool GenerateSounds(const std::filesystem::path& outDir);

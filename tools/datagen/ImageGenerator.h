#pragma once
// The demo images: small pixel-art PNGs (sprites and G-box figures with
// transparency, a colour-keyed image on magenta, an indexed image with a
// palette file that recolours it) and one JPEG, written to OUTDIR/Graphics.

#include <filesystem>

// False (after a message on stderr) when a file cannot be written.
bool GenerateImages(const std::filesystem::path& outDir);

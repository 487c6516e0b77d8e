#pragma once
// Layer-private: the program's icon resource, as 32-bit ARGB pixels.

#include "core/Types.h"

constexpr int PROGRAM_ICON_SIZE = 16;

// PROGRAM_ICON_SIZE rows of PROGRAM_ICON_SIZE pixels, built on first use.
const u32* GetProgramIconPixels();

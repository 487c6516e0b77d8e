#pragma once
// Reads a PNG file back for tests that check what the game saved.

#include "core/Types.h"

#include <string>
#include <vector>

struct CPng
{
    u32 m_u32Width = 0;
    u32 m_u32Height = 0;
    std::vector<u32> m_Argb; // A8R8G8B8 values, top row first
};

// False while the file is missing or not yet a whole PNG image.
bool ReadPng(const std::string& path, CPng* pPng);

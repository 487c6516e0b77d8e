#pragma once
// Asset files named by a list file: one file name per line, each read whole
// as assets of one class.

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"

#include <string>

// Every non-empty line of the list names a file in the folder (given with
// its trailing '/'); blanks inside a line belong to the name. A list that
// cannot be opened adds nothing.
template <class T>
void LoadListedAssetFiles(const char* listFileName, const char* folder, CAssetRegistry& registry)
{
    CDataBuffer list;
    // No separators: only line ends split the text, so a line is a token.
    if (!list.Load(listFileName, "", ""))
    {
        return;
    }
    while (!list.m_bEnd)
    {
        const std::string fileName = folder + list.GetString();
        LoadAssetFile<T>(fileName.c_str(), registry);
    }
}

#pragma once
// Asset scripts that a test writes as text and files in the global registry,
// as the game loads its script files, and the look-up of what they filed.

#include "core/AssetRegistry.h"
#include "support/TempDir.h"

#include <string>

// Writes the text to the path in the folder, then files every block of it as
// an asset of class T.
template <class T>
void LoadScript(const CTempDir& folder, const std::string& path, const std::string& text)
{
    folder.WriteFile(path, text);
    LoadAssetFile<T>(path.c_str(), g_AssetRegistry);
}

// The filed asset of class T with the name (case does not count), or null.
template <class T>
T* Find(const char* name)
{
    T* pAsset = nullptr;
    FindAsset<T>(g_AssetRegistry, name, pAsset, false);
    return pAsset;
}

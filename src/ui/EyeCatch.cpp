/*
 * Reads an "eyeCatch" block into a menu, lays the loading grid out in the tile object when one is
 * named, and marks the menu ready. BeginLevel hands the level name to the game's load hook when
 * one is set.
 */
#include "ui/EyeCatch.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "graphics/DisplayObject3D.h"
#include "ui/MenuGameHooks.h"

const char* const EYE_CATCH_GRID_FILE = "Scripts\\Menus\\img\\loading.qm";

CEyeCatch::CEyeCatch()
{
    // The qualified call runs this class's Clear, which resets its own fields and then the base
    // menu's.
    CEyeCatch::Clear();
}

bool CEyeCatch::Clear()
{
    m_pTile = nullptr;
    m_MainImage.clear();
    m_LevelName.clear();
    return CMenu::Clear();
}

bool CEyeCatch::Init(CDataBuffer& buffer)
{
    if (!ReadUncheckedBlock(buffer, "eyeCatch"))
    {
        return false;
    }
    // The grid is laid out only after the whole block is read, since "tile" may come anywhere in
    // it.
    if (m_pTile)
    {
        LoadMosaic(*m_pTile, EYE_CATCH_GRID_FILE);
    }
    if (!VerifyParsedData())
    {
        return false;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CEyeCatch::ParseKeywords(CDataBuffer& buffer)
{
    // The base menu's keywords are tried first, so a base keyword of the same name wins over
    // "tile" or "main_image".
    if (CMenu::ParseKeywords(buffer))
    {
        return true;
    }
    if (buffer.IsToken("tile"))
    {
        FindAsset<CDisplayObject3D>(g_AssetRegistry, buffer.GetString(), m_pTile, true);
        return true;
    }
    if (buffer.IsToken("main_image"))
    {
        m_MainImage = buffer.GetString();
        return true;
    }
    return false;
}

bool CEyeCatch::BeginLevel(const char* pLevelName)
{
    // With no load hook set nothing loads, yet the result is still true.
    if (g_MenuGameHooks.m_pLoadLevel)
    {
        g_MenuGameHooks.m_pLoadLevel(pLevelName, true);
    }
    return true;
}

bool CEyeCatch::LoadLevel()
{
    return BeginLevel(m_LevelName.c_str());
}

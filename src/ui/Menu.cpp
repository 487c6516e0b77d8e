// A menu's script block, its life cycle and the calls that others make on
// it. The frame's update is in MenuUpdate.cpp, the drawing in MenuDraw.cpp.

#include "ui/Menu.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "graphics/DisplayObject3D.h"
#include "ui/MenuManager.h"
#include "ui/MosaicGrid.h"

// Clear, called here, gives the menu's own fields and the base fields their defaults.
CMenu::CMenu()
{
    Clear();
}

CMenu::~CMenu()
{
    // Forget comes first, so the manager drops its pointers before the options and lists are
    // deleted.
    CMenuManager::Get()->Forget(this);
    Release();
}

bool CMenu::Clear()
{
    m_vSelectorOffset = D3DXVECTOR2(0.0f, 0.0f);
    m_u32Selection = 0;
    m_bCapturing = false;
    m_bFinishing = false;
    m_pCurrentExitList = nullptr;
    m_u32Layout = MENU_LAYOUT_VERTICAL;
    return CStdInterface::Clear();
}

bool CMenu::Release()
{
    for (CMenuOption* pOption : m_Options)
    {
        delete pOption;
    }
    m_Options.clear();
    for (CEventList* pList : m_ExitLists)
    {
        delete pList;
    }
    m_ExitLists.clear();
    m_pCurrentExitList = nullptr;
    for (CScreenSpaceController* pTile : m_Tiles)
    {
        delete pTile;
    }
    m_Tiles.clear();
    // m_Elements is only emptied: its "obj_2d" entries belong to the registry, and its tiles were
    // just deleted through m_Tiles.
    m_Elements.clear();
    // The qualified call runs this class's Clear even where an override exists.
    return CMenu::Clear();
}

bool CMenu::Init(CDataBuffer& buffer)
{
    if (!ReadBlock(buffer, "Menu"))
    {
        return false;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CMenu::ParseKeywords(CDataBuffer& buffer)
{
    // Each branch reads its keyword's values, and true tells the reader the word was taken;
    // unknown words go to the asset's own keywords.
    if (buffer.IsToken("option"))
    {
        ReadOption(buffer);
    }
    else if (buffer.IsToken("escape"))
    {
        m_EscapeOption.Init(buffer, this);
    }
    else if (buffer.IsToken("obj_2d"))
    {
        ReadElement(buffer);
    }
    else if (buffer.IsToken("selector"))
    {
        m_Selector.Init(buffer);
    }
    else if (buffer.IsToken("selector_offset"))
    {
        buffer.GetVector2(m_vSelectorOffset);
    }
    else if (buffer.IsToken("layout"))
    {
        ReadLayout(buffer);
    }
    else if (buffer.IsToken("event_list"))
    {
        ReadEventList(buffer, m_EventList);
    }
    else if (buffer.IsToken("exit_event_list"))
    {
        ReadExitList(buffer);
    }
    else if (buffer.IsToken("mosiac"))
    {
        ReadMosaic(buffer);
    }
    else
    {
        return CAsset::ParseKeywords(buffer);
    }
    return true;
}

void CMenu::ReadOption(CDataBuffer& buffer)
{
    CMenuOption* pOption = new CMenuOption;
    // Pushed before its block is read, so the menu's release deletes it whatever the block holds.
    m_Options.push_back(pOption);
    pOption->Init(buffer, this);
}

void CMenu::ReadElement(CDataBuffer& buffer)
{
    CScreenSpaceController* pElement = new CScreenSpaceController;
    // Filed first, so that the registry owns it whatever its block holds.
    g_AssetRegistry.AddAsset(pElement);
    pElement->Init(buffer);
    m_Elements.push_back(pElement);
}

void CMenu::ReadEventList(CDataBuffer& buffer, CEventList& list)
{
    // The value is a script file's name: the events come from that file, which is released once
    // the list has read it.
    const std::string fileName = buffer.GetString();
    CDataBuffer file;
    // Read from nothing, the list would silently run no events.
    if (!file.Load(fileName.c_str(), g_ScriptSeparators, g_ScriptSingleCharTokens))
    {
        FatalError("Unable to initialize data buffer '%s'", fileName.c_str());
    }
    list.Init(file);
    file.Release();
}

void CMenu::ReadExitList(CDataBuffer& buffer)
{
    CEventList* pList = new CEventList;
    m_ExitLists.push_back(pList);
    ReadEventList(buffer, *pList);
}

void CMenu::ReadLayout(CDataBuffer& buffer)
{
    if (buffer.IsToken("vertical"))
    {
        m_u32Layout = MENU_LAYOUT_VERTICAL;
    }
    else if (buffer.IsToken("horizontal"))
    {
        m_u32Layout = MENU_LAYOUT_HORIZONTAL;
    }
}

void CMenu::ReadMosaic(CDataBuffer& buffer)
{
    const std::string objectName = buffer.GetString();
    const std::string gridFileName = buffer.GetString();
    CDisplayObject3D* pTileObject = nullptr;
    // As with the other lookups passing true, a missing object ends the program, so pTileObject is
    // set when it is dereferenced.
    FindAsset<CDisplayObject3D>(g_AssetRegistry, objectName, pTileObject, true);
    LoadMosaic(*pTileObject, gridFileName.c_str());
}

void CMenu::LoadMosaic(const CDisplayObject3D& tileObject, const char* gridFileName)
{
    CMosaicGrid grid;
    if (!grid.Read(gridFileName))
    {
        return;
    }
    for (u32 u32Row = 0; u32Row < MOSAIC_ROWS; ++u32Row)
    {
        for (u32 u32Column = 0; u32Column < MOSAIC_COLUMNS; ++u32Column)
        {
            // Cells are addressed by column, then row; a cell holding MOSAIC_EMPTY_CELL gets no
            // tile.
            const u32 u32Color = grid.GetCell(u32Column, u32Row);
            if (u32Color == MOSAIC_EMPTY_CELL)
            {
                continue;
            }
            // With a cell size of 10, column 2 and row 0 place the tile at x = 25, mid-column, and
            // y = 10, the row's far edge.
            CScreenSpaceController* pTile = new CScreenSpaceController;
            // Filed in m_Tiles, which deletes it, and in m_Elements, which only draws it.
            m_Tiles.push_back(pTile);
            // One unit wider than a cell: the uniform scale follows the
            // width, and neighbours overlap by a unit so that no seam shows.
            pTile->InitMesh(tileObject, MOSAIC_CELL_SIZE * u32Column + MOSAIC_CELL_SIZE / 2,
                            MOSAIC_CELL_SIZE * (u32Row + 1), u32Color, MOSAIC_CELL_SIZE + 1, MOSAIC_CELL_SIZE);
            m_Elements.push_back(pTile);
        }
    }
}

void CMenu::OnShow()
{
    // The chosen exit list and the finishing flag are cleared, so a menu shown again does not
    // resume an exit left over from its last showing.
    m_pCurrentExitList = nullptr;
    ResetLists();
    m_bFinishing = false;
    // Refreshed before the update, so the first frame already shows each option's current setting.
    RefreshOptions();
    Update();
}

void CMenu::ResetLists()
{
    m_EventList.ResetAll();
    m_SecondEventList.ResetAll();
    for (CEventList* pList : m_ExitLists)
    {
        pList->ResetAll();
    }
}

CMenuOption* CMenu::FindOption(const char* pName)
{
    for (CMenuOption* pOption : m_Options)
    {
        // Script-order options are searched before the escape option, so an option that shares its
        // name wins.
        if (CDataBuffer::CompareToken(pOption->m_Name.c_str(), pName))
        {
            return pOption;
        }
    }
    if (CDataBuffer::CompareToken(m_EscapeOption.m_Name.c_str(), pName))
    {
        return &m_EscapeOption;
    }
    return nullptr;
}

void CMenu::SetFinishing(bool bFinishing, const char* pExitListName)
{
    // Without a name, or with one that matches no list, the exit list chosen before stays; only
    // the finishing flag changes.
    if (bFinishing && pExitListName)
    {
        for (CEventList* pList : m_ExitLists)
        {
            if (pList->m_Name == pExitListName)
            {
                m_pCurrentExitList = pList;
                break;
            }
        }
    }
    m_bFinishing = bFinishing;
}

void CMenu::FindNextMenu() const
{
    CMenu* pNextMenu = nullptr;
    FindAsset<CMenu>(g_AssetRegistry, m_NextMenuName, pNextMenu, true);
}

void CMenu::RefreshOptions()
{
    for (CMenuOption* pOption : m_Options)
    {
        // Only the script-order options are refreshed: the escape option and the sub-options get
        // no refresh call.
        pOption->CallAction(MENU_CALL_REFRESH);
    }
}

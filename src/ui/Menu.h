#pragma once
// A screen of the interface: selectable options moved through by the arrows,
// an escape option for Escape, a selector that follows the selection,
// decoration, an event list that runs while the menu is shown and exit
// lists that run while it finishes. The menu manager shows one at a time.
//
// Script block, in a file that "scripts/Menus/menus.txt" names:
//
//     Menu main { asset_type menu
//         obj_2d { image title-image pos 100 50 dim 800 200 }
//         mosiac menu-tile Scripts/Menus/img/main.qm
//         selector { image selector-image dim 32 32 }  selector_offset -40 0
//         layout vertical
//         event_list Scripts/Menus/main-events.qs
//         exit_event_list Scripts/Menus/main-exit.qs
//         option { ... }  option { ... }
//         escape { action CloseApp }
//     }
//
// The "obj_2d" elements are filed in the registry, which deletes them; the
// menu owns only its mosaic tiles.

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "events/EventList.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "ui/MenuOption.h"
#include "ui/ScreenSpaceController.h"

#include <string>
#include <vector>

class CDataBuffer;
class CDisplayObject3D;

enum MenuLayout : u32
{
    MENU_LAYOUT_VERTICAL,
    MENU_LAYOUT_HORIZONTAL
};

// The key codes a menu reads.
constexpr u32 MENU_KEY_ESCAPE = 0x01;
constexpr u32 MENU_KEY_ENTER = 0x1C;
constexpr u32 MENU_KEY_UP = 0xC8;
constexpr u32 MENU_KEY_LEFT = 0xCB;
constexpr u32 MENU_KEY_RIGHT = 0xCD;
constexpr u32 MENU_KEY_DOWN = 0xD0;

class CMenu : public CAsset, public CStdInterface
{
public:
    CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    // Also takes the menu out of the manager, which never keeps a deleted
    // menu current or pending.
    ~CMenu() override;

    bool Clear() override;
    // Deletes the options, the exit lists and the mosaic tiles.
    bool Release() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;

    virtual void Draw();
    // Once a frame while current: the events, then the player's keys.
    virtual void Update();

    // Makes the menu current: its lists start again, its options show their
    // settings, and it runs one update.
    void OnShow();
    // The first option with that name, ignoring case, else the escape
    // option when it has the name; null otherwise.
    CMenuOption* FindOption(const char* pName);
    // Finishing with a name picks the exit list of exactly that name to run.
    void SetFinishing(bool bFinishing, const char* pExitListName);
    // Every option's command with the refresh call.
    void RefreshOptions();
    void ResetSelection() { m_u32Selection = 0; }
    // The joystick button block and the keyboard state block that the
    // update reads. Nothing calls it.
    void GetInputStates(const u8*& pButtons, const u8*& pKeys) const;
    // Looks the menu of the next menu name up, ending the program when
    // there is none, and drops it. Nothing calls it.
    void FindNextMenu() const;

    // Appends a tile of the 3D object for every filled cell of the grid
    // file; a file that cannot be read adds none.
    void LoadMosaic(const CDisplayObject3D& tileObject, const char* gridFileName);

    CScreenSpaceController m_Selector;
    D3DXVECTOR2 m_vSelectorOffset;
    // Drawn in order: "obj_2d" elements, which the registry owns, and the
    // mosaic tiles, which m_Tiles owns.
    std::vector<CScreenSpaceController*> m_Elements;
    CMenuOption m_EscapeOption;
    std::vector<CMenuOption*> m_Options; // owned, in script order
    u32 m_u32Selection;
    // An option waits for a key: the arrows and Escape do nothing.
    bool m_bCapturing;
    bool m_bFinishing; // an exit list is running
    CEventList m_EventList;
    CEventList* m_pCurrentExitList;
    CEventList m_SecondEventList; // reset with the others; nothing fills it
    std::vector<CEventList*> m_ExitLists; // owned
    std::string m_NextMenuName;
    u32 m_u32Layout;

private:
    void ReadOption(CDataBuffer& buffer);
    void ReadElement(CDataBuffer& buffer);
    void ReadEventList(CDataBuffer& buffer, CEventList& list);
    void ReadExitList(CDataBuffer& buffer);
    void ReadLayout(CDataBuffer& buffer);
    void ReadMosaic(CDataBuffer& buffer);
    void ResetLists();

    // The update's parts: Escape alone on a menu without options, moving
    // through the options, and the selected option's keys.
    void UpdateEscapeOnly(const u8* pKeys);
    bool Navigate(const u8* pKeys, const u8* pButtons);
    void PressEscape();
    void UpdateSelected(const u8* pKeys, const u8* pButtons);

    void DrawElements();
    void DrawSelector();
    void DrawOptions();

    std::vector<CScreenSpaceController*> m_Tiles; // owned
};

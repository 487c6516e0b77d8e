#pragma once
// One selectable entry of a menu: what it looks like, where the selector
// goes when it is selected, and the command it runs with its parameters.
//
// Option block, inside a menu's "option", "escape" or another option's
// "sub_option":
//
//     option { name start  text "Start" menu-font 100 200 0xFFFFFFFF
//              pos 80 200  action GoToMenu  data 0 string levels  end }
//
// "ssc" <controller block> gives the look in place of "text"; "info_text",
// "action_type" constant|normal and "sub_option" <option block> complete it.
// The block ends at "end" or "}", or at the first word it does not know.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "ui/MenuCommands.h"
#include "ui/ScreenSpaceController.h"

#include <string>
#include <vector>

class CDataBuffer;
class CMenu;

constexpr u32 NUM_OPTION_DATA_SLOTS = 4;

// A parameter of the option's command: one 32-bit value, read as the
// command needs it, and a string.
struct MenuOptionData
{
    union
    {
        u32 m_u32Value;
        s32 m_s32Value;
        f32 m_f32Value;
        bool m_bValue;
    };
    std::string m_String;
};

class CMenuOption final : public CStdInterface
{
public:
    CMenuOption();
    CMenuOption(const CMenuOption&) = delete;
    CMenuOption& operator=(const CMenuOption&) = delete;
    ~CMenuOption();

    bool Clear() override;
    // Deletes the sub-options.
    bool Release() override;

    // Reads an option block for the menu that owns it.
    bool Init(CDataBuffer& buffer, CMenu* pOwner);
    bool ParseKeywords(CDataBuffer& buffer);

    // The command with that call kind, when the option has one.
    void CallAction(u32 u32CallKind);
    // Enter on the option: its command, then those of its sub-options; an
    // option without a command is only marked pressed.
    void Activate();
    // Draws the element in its own colour, a shade lighter when selected;
    // the caller has set the 2D states.
    void Draw(bool bSelected);

    CMenu* m_pOwner;
    std::string m_Name;
    bool m_bShown;
    bool m_bEnabled;
    CScreenSpaceController m_Element;
    // Activated without a command; the menu clears it in its next update.
    bool m_bPressed;
    std::string m_InfoText;
    MenuOptionData m_Data[NUM_OPTION_DATA_SLOTS];
    // The command also runs every frame while the option is selected.
    bool m_bConstant;
    MenuAction m_pAction;
    D3DXVECTOR2 m_vPosition; // where the selector goes
    std::vector<CMenuOption*> m_SubOptions; // owned

private:
    void ReadText(CDataBuffer& buffer);
    void ReadData(CDataBuffer& buffer);
    bool ReadAction(CDataBuffer& buffer);
    void ReadSubOption(CDataBuffer& buffer);
    void ReadActionType(CDataBuffer& buffer);
};

#include "ui/MenuOption.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "graphics/Font.h"

namespace
{
// Added to each colour channel of the selected option.
constexpr f32 SELECTED_LIGHTEN = 0.1f;
} // namespace

CMenuOption::CMenuOption()
    : m_pOwner(nullptr)
{
    Clear();
}

CMenuOption::~CMenuOption()
{
    Release();
}

bool CMenuOption::Clear()
{
    m_Name = "none";
    m_bShown = false;
    m_bEnabled = false;
    m_bPressed = false;
    m_InfoText.clear();
    for (MenuOptionData& data : m_Data)
    {
        data.m_u32Value = 0;
        data.m_String.clear();
    }
    m_bConstant = false;
    m_pAction = nullptr;
    m_vPosition = D3DXVECTOR2(0.0f, 0.0f);
    return CStdInterface::Clear();
}

bool CMenuOption::Release()
{
    for (CMenuOption* pSubOption : m_SubOptions)
    {
        delete pSubOption;
    }
    m_SubOptions.clear();
    return CStdInterface::Release();
}

bool CMenuOption::Init(CDataBuffer& buffer, CMenu* pOwner)
{
    m_pOwner = pOwner;
    m_bShown = true;
    m_bEnabled = true;
    buffer.ReadKeywords(*this);
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CMenuOption::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("text"))
    {
        ReadText(buffer);
    }
    else if (buffer.IsToken("ssc"))
    {
        m_Element.Init(buffer);
    }
    else if (buffer.IsToken("info_text"))
    {
        m_InfoText = buffer.GetString();
    }
    else if (buffer.IsToken("pos"))
    {
        buffer.GetVector2(m_vPosition);
    }
    else if (buffer.IsToken("data"))
    {
        ReadData(buffer);
    }
    else if (buffer.IsToken("action"))
    {
        return ReadAction(buffer);
    }
    else if (buffer.IsToken("sub_option"))
    {
        ReadSubOption(buffer);
    }
    else if (buffer.IsToken("action_type"))
    {
        ReadActionType(buffer);
    }
    else if (buffer.IsToken("name"))
    {
        m_Name = buffer.GetString();
    }
    else
    {
        // "end" and "}" close the block; any other word belongs to whoever
        // reads after the option.
        if (!buffer.IsToken("end"))
        {
            buffer.IsToken("}");
        }
        return false;
    }
    return true;
}

void CMenuOption::ReadText(CDataBuffer& buffer)
{
    const std::string text = buffer.GetString();
    const std::string fontName = buffer.GetString();
    CFont* pFont = nullptr;
    FindAsset<CFont>(g_AssetRegistry, fontName, pFont, true);
    const f32 x = buffer.GetFloat();
    const f32 y = buffer.GetFloat();
    const u32 u32Color = buffer.GetU32();
    m_Element.InitString(u32Color, pFont, x, y, text);
}

void CMenuOption::ReadData(CDataBuffer& buffer)
{
    const u32 u32Index = buffer.GetU32();
    // The option has four slots: a larger index would write past them.
    if (u32Index >= NUM_OPTION_DATA_SLOTS)
    {
        FatalError("Menu option data index %u is above %u\n\n%s", u32Index, NUM_OPTION_DATA_SLOTS - 1,
                   buffer.GetErrorInfo());
    }
    MenuOptionData& data = m_Data[u32Index];
    if (buffer.IsToken("f32"))
    {
        data.m_f32Value = buffer.GetFloat();
    }
    else if (buffer.IsToken("u32"))
    {
        data.m_u32Value = buffer.GetU32();
    }
    else if (buffer.IsToken("s32"))
    {
        data.m_s32Value = buffer.GetS32();
    }
    else if (buffer.IsToken("bool"))
    {
        // The whole value, so that a bool reads back the same as any type;
        // the word is consumed like the other types' values.
        data.m_u32Value = buffer.ReadBool() ? 1 : 0;
    }
    else if (buffer.IsToken("string"))
    {
        data.m_String = buffer.GetString();
    }
}

bool CMenuOption::ReadAction(CDataBuffer& buffer)
{
    const std::string name = buffer.GetToken();
    if (MenuAction pAction = FindMenuCommand(name.c_str()))
    {
        buffer.NextToken();
        m_pAction = pAction;
        return true;
    }
    // An unknown name stays for the next reader; without a command the
    // option ends there.
    return m_pAction != nullptr;
}

void CMenuOption::ReadSubOption(CDataBuffer& buffer)
{
    CMenuOption* pSubOption = new CMenuOption;
    m_SubOptions.push_back(pSubOption);
    pSubOption->Init(buffer, m_pOwner);
}

void CMenuOption::ReadActionType(CDataBuffer& buffer)
{
    if (buffer.IsToken("constant"))
    {
        m_bConstant = true;
    }
    else if (buffer.IsToken("normal"))
    {
        m_bConstant = false;
    }
}

void CMenuOption::CallAction(u32 u32CallKind)
{
    if (m_pAction)
    {
        m_pAction(this, u32CallKind);
    }
}

void CMenuOption::Activate()
{
    if (!m_pAction)
    {
        m_bPressed = true;
        return;
    }
    m_pAction(this, MENU_CALL_SELECT);
    for (CMenuOption* pSubOption : m_SubOptions)
    {
        pSubOption->CallAction(MENU_CALL_SELECT);
    }
}

void CMenuOption::Draw(bool bSelected)
{
    CScreenSpaceController& element = m_Element;
    element.UpdateInterpolators();
    if (!m_bShown || !element.m_bInit)
    {
        return;
    }
    // The element shows its channels as bytes: they are rounded to them in
    // every frame, and an alpha below 0 shows as 0 rather than hiding it.
    const D3DXCOLOR own = element.m_Color;
    const f32 f32Lighten = bSelected ? SELECTED_LIGHTEN : 0.0f;
    element.m_Color = D3DXCOLOR(own.r + f32Lighten, own.g + f32Lighten, own.b + f32Lighten, own.a + f32Lighten);
    element.SetColor(element.GetColor());
    element.Draw(false);
    element.m_Color = own;
    element.SetColor(element.GetColor());
}

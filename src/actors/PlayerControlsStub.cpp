// Temporary: the parts of the player that another change brings. Only the
// defaults that the weapons and life code start from.

#include "actors/Player.h"

// Clear here and Reset in the life code both copy this value into the back and forward controls'
// double-tap window, and into no other control's.
f32 g_DoubleTapWindow = 0.05f;

CPlayer::CPlayer()
{
    Clear();
}

bool CPlayer::Clear()
{
    CLevelObject::Clear();
    m_f32Health = 100.0f;
    m_f32MaxHealth = 100.0f;
    m_bKeepOnScreen = 1;
    m_bSeekable = 1;
    m_eType = LEVEL_OBJECT_PLAYER;
    m_u32State = PLAYER_STAND;
    m_bCanDoubleJump = true;
    m_f32SlashTimer = 0.0f;
    // Every control starts from ControlState's default. Only back and forward then get a
    // double-tap window; the other controls keep what the default gives.
    for (ControlState& control : m_Controls)
    {
        control = ControlState{};
    }
    m_Controls[CONTROL_BACK].m_f32DoubleTapWindow = g_DoubleTapWindow;
    m_Controls[CONTROL_FORWARD].m_f32DoubleTapWindow = g_DoubleTapWindow;
    for (u32 i = 0; i < NUM_SLASH_LEVELS; ++i)
    {
        m_f32SlashDurations[i] = 0.0f;
        m_f32SlashDamage[i] = 0.0f;
    }
    m_u32ShurikenKind = 0;
    m_u32SlashLevel = 0;
    // These are the same three lives and three continues that the life code gives when it starts a
    // new game.
    m_u32Continues = 3;
    m_u32Lives = 3;
    m_u32Score = 0;
    return true;
}

bool CPlayer::Release()
{
    // Release only puts back the defaults that Clear sets.
    return Clear();
}

bool CPlayer::Init(CDataBuffer& buffer)
{
    return false;
}

bool CPlayer::ParseKeywords(CDataBuffer& buffer)
{
    return CLevelObject::ParseKeywords(buffer);
}

bool CPlayer::VerifyParsedData()
{
    return CLevelObject::VerifyParsedData();
}

void CPlayer::Update()
{
    CLevelObject::Update();
}

s32 CPlayer::ReadEventSlot(CDataBuffer& buffer)
{
    return -1;
}

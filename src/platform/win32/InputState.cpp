/*
 * Holds the key, mouse-button and motion state that the event pump writes and the devices read, in
 * a single function-local static. Each key has a state byte (0 or DOWN) and a hold byte, and the
 * device sees the key only while its hold is HOLD_NONE. SetKey clears the hold, HoldForWindow
 * starts one, and the dispatch callbacks advance or drop it.
 */
#include "platform/win32/InputState.h"

#include <cstring>

void CInputState::SetKey(u8 u8ScanCode, bool bDown)
{
    m_u8Keys[u8ScanCode] = bDown ? DOWN : 0;
    m_u8Holds[u8ScanCode] = HOLD_NONE;
}

void CInputState::CopyDeviceKeys(u8* pKeys) const
{
    for (u32 i = 0; i < NUM_KEYS; ++i)
    {
        // A held-back key reads 0 here even though IsKeyDown still reports it down.
        pKeys[i] = m_u8Holds[i] == HOLD_NONE ? m_u8Keys[i] : 0;
    }
}

void CInputState::HoldForWindow(u8 u8ScanCode)
{
    // Only a key that is still down gets a hold; if it was already released, nothing is held.
    if (m_u8Keys[u8ScanCode])
    {
        m_u8Holds[u8ScanCode] = HOLD_UNTIL_DEFAULTED;
    }
}

void CInputState::ExpectSystemCharacter(u8 u8ScanCode)
{
    if (m_u8Holds[u8ScanCode] == HOLD_UNTIL_DEFAULTED)
    {
        m_u8Holds[u8ScanCode] = HOLD_UNTIL_CHARACTER;
    }
}

void CInputState::OnSystemKeyDispatched(u8 u8ScanCode, bool bCharacter, bool bHandled)
{
    u8& u8Hold = m_u8Holds[u8ScanCode];
    // Handled moves the hold to until-released. Unhandled drops the hold when this is the
    // character message, or when no character was expected. An unhandled system key while a
    // character is still awaited keeps the hold.
    if (u8Hold != HOLD_UNTIL_DEFAULTED && u8Hold != HOLD_UNTIL_CHARACTER)
    {
        return; // let go since, or decided by an earlier message
    }
    if (bHandled)
    {
        u8Hold = HOLD_UNTIL_RELEASED;
    }
    else if (bCharacter || u8Hold == HOLD_UNTIL_DEFAULTED)
    {
        u8Hold = HOLD_NONE;
    }
}

void CInputState::SetMouseButton(u32 u32Button, bool bDown)
{
    if (u32Button < NUM_MOUSE_BUTTONS)
    {
        m_u8MouseButtons[u32Button] = bDown ? DOWN : 0;
    }
}

void CInputState::AddMouseMotion(s32 s32X, s32 s32Y)
{
    m_s32MouseX += s32X;
    m_s32MouseY += s32Y;
}

void CInputState::AddMouseWheel(s32 s32Z)
{
    m_s32MouseZ += s32Z;
}

void CInputState::TakeMouseMotion(s32* pX, s32* pY, s32* pZ)
{
    *pX = m_s32MouseX;
    *pY = m_s32MouseY;
    *pZ = m_s32MouseZ;
    m_s32MouseX = m_s32MouseY = m_s32MouseZ = 0;
}

void CInputState::SetFocused(bool bFocused)
{
    // A key released while another program has the keyboard never reaches
    // us: without this, it would read as held until pressed again.
    if (!bFocused)
    {
        ReleaseAll();
    }
    m_bFocused = bFocused;
}

void CInputState::Reset()
{
    ReleaseAll();
    m_s32MouseX = m_s32MouseY = m_s32MouseZ = 0;
    m_bFocused = true;
}

void CInputState::ReleaseAll()
{
    std::memset(m_u8Keys, 0, sizeof(m_u8Keys));
    std::memset(m_u8Holds, 0, sizeof(m_u8Holds));
    std::memset(m_u8MouseButtons, 0, sizeof(m_u8MouseButtons));
}

CInputState& GetInputState()
{
    static CInputState s_State;
    return s_State;
}

#include "platform/win32/InputState.h"

#include <cstring>

void CInputState::SetKey(u8 u8ScanCode, bool bDown)
{
    m_u8Keys[u8ScanCode] = bDown ? DOWN : 0;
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
    std::memset(m_u8MouseButtons, 0, sizeof(m_u8MouseButtons));
}

CInputState& GetInputState()
{
    static CInputState s_State;
    return s_State;
}

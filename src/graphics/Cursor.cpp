/*
 * Drives a software cursor: mouse movement from g_Input moves a position held in 0..1, and that
 * position places a 2D sprite on the display. In a window, the system pointer is hidden while it
 * is inside the client area and is given back when the cursor is pushed past an edge.
 * m_bSystemCursorShown tracks the ShowCursor calls so that each hide is matched by one show.
 * Update does nothing until Init has set m_bReady.
 */
#include "graphics/Cursor.h"

#include "display/Display.h"
#include "display/GameWindow.h"
#include "graphics/DisplayObject2D.h"
#include "input/Input.h"

#include <algorithm>

// g_Cursor is built with the other engine globals, in their order (app/EngineGlobals.cpp).

namespace
{
bool Inside(const RECT& rect, const POINT& point)
{
    // Inclusive on every side, so a pointer on the rect's right or bottom edge counts as inside.
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}
} // namespace

CCursor::~CCursor()
{
    CCursor::Release();
}

bool CCursor::Clear()
{
    m_pSprite = nullptr;
    m_u32HotSpot = CURSOR_HOT_SPOT_CENTRE;
    m_bSystemCursorShown = false;
    m_fX = 0.5f;
    m_fY = 0.5f;
    // A mouse move of 100 shifts the cursor by 0.3 of the screen.
    m_fSensitivity = 0.003f;
    return CStdInterface::Clear();
}

bool CCursor::Release()
{
    // Only a pointer this cursor hid is shown again, because ShowCursor keeps a count of calls.
    if (m_bInit && !m_bSystemCursorShown)
    {
        ShowCursor(TRUE);
    }
    return Clear();
}

bool CCursor::Init(u32 u32HotSpot, CDisplayObject2D* pSprite)
{
    if (m_bInit)
    {
        return false;
    }
    Clear();
    m_u32HotSpot = u32HotSpot;
    // Init hides the system pointer, and the flag records that it is hidden.
    ShowCursor(FALSE);
    m_bSystemCursorShown = false;
    m_pSprite = pSprite;
    m_bInit = true;
    m_bReady = true;
    return true;
}

void CCursor::Update()
{
    if (!m_bReady)
    {
        return;
    }
    // The mouse values are added as moves since the last update, not as positions.
    m_fX += static_cast<float>(g_Input.m_Mouse.m_s32X) * m_fSensitivity;
    m_fY += static_cast<float>(g_Input.m_Mouse.m_s32Y) * m_fSensitivity;
    SetPosition(m_fX, m_fY);
}

void CCursor::SetPosition(float fX, float fY)
{
    m_fX = std::clamp(fX, 0.0f, 1.0f);
    m_fY = std::clamp(fY, 0.0f, 1.0f);
    POINT systemCursor = {0, 0};
    GetCursorPos(&systemCursor);
    const DisplayMode& mode = g_Display.GetCurrentMode();
    // In full screen the sprite always follows and the pointer is never handed over.
    if (mode.FullScreen)
    {
        PlaceSprite(mode.Width, mode.Height);
        return;
    }
    // The pointer is the system's while it is outside the window.
    if (!Inside(g_ClientRect, systemCursor) || HandOverAtEdge(mode.Width, mode.Height))
    {
        return;
    }
    PlaceSprite(mode.Width, mode.Height);
    HideSystemCursor();
}

bool CCursor::HandOverAtEdge(u32 u32Width, u32 u32Height)
{
    const s32 s32MoveX = g_Input.m_Mouse.m_s32X;
    const s32 s32MoveY = g_Input.m_Mouse.m_s32Y;
    // The pixel comes from the normalised value: a width of 800 at 0.5 gives 400.
    const int nX = static_cast<int>(static_cast<float>(u32Width) * m_fX);
    const int nY = static_cast<int>(static_cast<float>(u32Height) * m_fY);
    POINT outside;
    // The exact comparisons work because std::clamp returns the bound itself; hand-over needs the
    // cursor pinned at an edge and still pushed outward.
    if (m_fX == 0.0f && s32MoveX < 0)
    {
        outside = {g_WindowRect.left, g_ClientRect.top + nY};
    }
    else if (m_fX == 1.0f && s32MoveX > 0)
    {
        outside = {g_WindowRect.right, g_ClientRect.top + nY};
    }
    else if (m_fY == 0.0f && s32MoveY < 0)
    {
        // Inside is inclusive, so the top itself would count as inside; one pixel above puts the
        // pointer outside the client rect.
        outside = {g_WindowRect.left + nX, g_ClientRect.top - 1};
    }
    else if (m_fY == 1.0f && s32MoveY > 0)
    {
        outside = {g_WindowRect.left + nX, g_WindowRect.bottom};
    }
    else
    {
        return false;
    }
    SetCursorPos(outside.x, outside.y);
    ShowSystemCursor();
    return true;
}

void CCursor::PlaceSprite(u32 u32Width, u32 u32Height)
{
    if (!m_pSprite)
    {
        return;
    }
    const int nX = static_cast<int>(static_cast<float>(u32Width) * m_fX);
    const int nY = static_cast<int>(static_cast<float>(u32Height) * m_fY);
    if (m_u32HotSpot == CURSOR_HOT_SPOT_TOP_LEFT)
    {
        m_pSprite->SetPosition(nX, nY);
    }
    else if (m_u32HotSpot == CURSOR_HOT_SPOT_CENTRE)
    {
        // A 32 by 32 sprite at (400, 300) is placed at (384, 284); any other hot-spot value leaves
        // the sprite where it was.
        m_pSprite->SetPosition(nX - static_cast<int>(m_pSprite->m_u32Width / 2),
                               nY - static_cast<int>(m_pSprite->m_u32Height / 2));
    }
}

void CCursor::HideSystemCursor()
{
    // The flag makes a hide follow only a show, which keeps the ShowCursor count balanced.
    if (m_bSystemCursorShown)
    {
        ShowCursor(FALSE);
        m_bSystemCursorShown = false;
    }
}

void CCursor::ShowSystemCursor()
{
    if (!m_bSystemCursorShown)
    {
        ShowCursor(TRUE);
        m_bSystemCursorShown = true;
    }
}

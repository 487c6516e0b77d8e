#pragma once
// A mouse cursor drawn by the game: a 2D display object that follows the
// mouse. In a window, pushing it against an edge of the client area in the
// direction it moves hands the pointer back to the system's own cursor,
// which then shows outside the window.
//
// Its position is kept as fractions of the display's width and height. The
// one cursor, g_Cursor, is built with the engine globals; the game's own
// steps never initialise it, so only its exit step runs.

#include "core/StdInterface.h"
#include "core/Types.h"

class CDisplayObject2D;

// Where the sprite sits on the cursor's point.
constexpr u32 CURSOR_HOT_SPOT_CENTRE = 0;
constexpr u32 CURSOR_HOT_SPOT_TOP_LEFT = 1;

class CCursor : public CStdInterface
{
public:
    constexpr CCursor() = default;
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;
    // Shows the system cursor again if this cursor hid it.
    ~CCursor();

    bool Clear() override;
    // Shows the system cursor again if this cursor hid it.
    bool Release() override;

    // Hides the system cursor. The sprite is not owned; a hot-spot mode
    // other than the two above never moves it.
    bool Init(u32 u32HotSpot, CDisplayObject2D* pSprite);
    // Moves by the mouse's motion of this frame.
    void Update();
    // Fractions of the display, each clamped to 0 to 1.
    void SetPosition(float fX, float fY);
    // Each calls the system once per change.
    void HideSystemCursor();
    void ShowSystemCursor();

    CDisplayObject2D* m_pSprite = nullptr;
    u32 m_u32HotSpot = CURSOR_HOT_SPOT_CENTRE;
    bool m_bSystemCursorShown = false;
    float m_fX = 0.5f;
    float m_fY = 0.5f;
    // The fraction of the display one unit of mouse motion moves it.
    float m_fSensitivity = 0.003f;

private:
    // Hands the pointer to the system when the cursor is pressed against the
    // edge it moves towards; false when it is not.
    bool HandOverAtEdge(u32 u32Width, u32 u32Height);
    void PlaceSprite(u32 u32Width, u32 u32Height);
};

extern CCursor g_Cursor;

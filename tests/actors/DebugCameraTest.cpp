// The debug camera: the keys that steer it, its reset, and taking over the
// player camera's view.

#include "actors/DebugCamera.h"
#include "actors/PlayerCamera.h"
#include "core/FrameTimer.h"
#include "input/Input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace
{
// Scan codes.
constexpr u8 KEY_R = 0x13;
constexpr u8 KEY_U = 0x16;
constexpr u8 KEY_H = 0x23;
constexpr u8 KEY_J = 0x24;
constexpr u8 KEY_K = 0x25;
constexpr u8 KEY_LEFT_SHIFT = 0x2A;
constexpr u8 KEY_RIGHT_SHIFT = 0x36;
constexpr u8 KEY_NUMPAD_8 = 0x48;
constexpr u8 KEY_NUMPAD_MINUS = 0x4A;
constexpr u8 KEY_NUMPAD_4 = 0x4B;
constexpr u8 KEY_NUMPAD_5 = 0x4C;
constexpr u8 KEY_NUMPAD_6 = 0x4D;
constexpr u8 KEY_NUMPAD_PLUS = 0x4E;

// The key state bytes: held, and pressed in this frame.
constexpr u8 HELD = 0x11;
constexpr u8 PRESSED = 0x10;

// Checks each component on its own so a failure names the axis; the default 1e-3 leaves room for
// float rounding in the camera's moves and turns.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float fTolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, fTolerance);
    EXPECT_NEAR(actual.y, expected.y, fTolerance);
    EXPECT_NEAR(actual.z, expected.z, fTolerance);
}

class DebugCameraTest : public testing::Test
{
protected:
    // g_Input and g_GameDelta are globals the camera reads, so they are zeroed after each test to
    // keep its keys and frame time out of the next one.
    void TearDown() override
    {
        ReleaseKeys();
        g_GameDelta = 0.0f;
    }

    static void ReleaseKeys() { std::memset(g_Input.m_Keyboard.m_u8State, 0, NUM_KEYBOARD_KEYS); }

    // One frame of the given length with exactly these keys down.
    void Frame(float fDelta, std::initializer_list<u8> keys, u8 u8State = HELD)
    {
        // Releasing first keeps keys from an earlier Frame in the same test from staying down.
        ReleaseKeys();
        for (u8 u8Key : keys)
        {
            g_Input.m_Keyboard.m_u8State[u8Key] = u8State;
        }
        g_GameDelta = fDelta;
        m_Camera.Update();
    }

    // The view matrix is the left-handed look from the eye to the look-at
    // point with the camera's up.
    void ExpectViewMatchesVectors() const
    {
        D3DXMATRIX expected;
        // Rebuilding the matrix from the current eye, look-at point and up shows that Update
        // refreshed the view after changing the vectors.
        D3DXMatrixLookAtLH(&expected, &m_Camera.m_vEye, &m_Camera.m_vAt, &m_Camera.m_vUp);
        for (int i = 0; i < 16; ++i)
        {
            // i / 4 picks the row and i % 4 the column, so all 16 entries are checked to within
            // 1e-4.
            EXPECT_NEAR(m_Camera.m_ViewMatrix.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-4f) << "entry " << i;
        }
    }

    CDebugCamera m_Camera;
};

TEST_F(DebugCameraTest, ClearLooksAlongXFromTheOriginAndIsReady)
{
    // A freshly built camera is expected in the cleared state without any call to Clear.
    EXPECT_TRUE(m_Camera.m_bInit);
    EXPECT_TRUE(m_Camera.m_bReady);
    EXPECT_FALSE(m_Camera.m_bLocked);
    EXPECT_EQ(m_Camera.m_vEye, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(m_Camera.m_vAt, D3DXVECTOR3(1, 0, 0));
    EXPECT_EQ(m_Camera.m_vUp, D3DXVECTOR3(0, 1, 0));
    D3DXVECTOR3 view;
    const D3DXVECTOR3 ahead(5, 0, 0);
    // A point 5 ahead on +x lands at z = -5; the left-handed look that ExpectViewMatchesVectors
    // builds would put it at +5, so this test does not call it.
    D3DXVec3TransformCoord(&view, &ahead, &m_Camera.m_ViewMatrix);
    // The right-handed placeholder.
    ExpectNear(view, D3DXVECTOR3(0, 0, -5));
}

// From the origin looking along +x with y up, the viewer's left is +z.
// Half a second at 100 units a second is 50, halved with either Shift; the
// first key of a pair wins over the second.
TEST_F(DebugCameraTest, EachMoveKeyMovesEyeAndLookAtPointTogetherItsWay)
{
    struct Case
    {
        const char* pName;
        std::initializer_list<u8> keys;
        D3DXVECTOR3 move;
    };
    // Moves add per axis: numpad 8, 4 and minus together give +50 on y, z and x. R without Shift
    // neither moves nor resets.
    const Case cases[] = {
        {"numpad 8 up", {KEY_NUMPAD_8}, {0, 50, 0}},
        {"numpad 5 down", {KEY_NUMPAD_5}, {0, -50, 0}},
        {"numpad 8 over 5", {KEY_NUMPAD_8, KEY_NUMPAD_5}, {0, 50, 0}},
        {"numpad 4 left", {KEY_NUMPAD_4}, {0, 0, 50}},
        {"numpad 6 right", {KEY_NUMPAD_6}, {0, 0, -50}},
        {"numpad plus back", {KEY_NUMPAD_PLUS}, {-50, 0, 0}},
        {"numpad minus forward", {KEY_NUMPAD_MINUS}, {50, 0, 0}},
        {"left Shift halves", {KEY_LEFT_SHIFT, KEY_NUMPAD_8}, {0, 25, 0}},
        {"right Shift halves", {KEY_RIGHT_SHIFT, KEY_NUMPAD_PLUS}, {-25, 0, 0}},
        {"all three axes at once", {KEY_NUMPAD_8, KEY_NUMPAD_4, KEY_NUMPAD_MINUS}, {50, 50, 50}},
        {"R alone does nothing", {KEY_R}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_Camera.Clear();
        Frame(0.5f, c.keys);
        ExpectNear(m_Camera.m_vEye, c.move);
        // The look-at point gains the same offset, so in every case here the sight stays (1, 0,
        // 0): moving does not turn the camera.
        ExpectNear(m_Camera.m_vAt, D3DXVECTOR3(1, 0, 0) + c.move);
        ExpectNear(m_Camera.m_vUp, D3DXVECTOR3(0, 1, 0));
        ExpectViewMatchesVectors();
    }
}

// A whole second turns by 1.57 rad: a quarter turn, give or take.
TEST_F(DebugCameraTest, TurnAndTiltKeysTurnTheSightAboutTheEye)
{
    // A Shift-halved turn of 0.785 rad from +x towards +z gives a sight of (cos, 0, sin), both
    // about h.
    const float h = 0.70739f; // sin and cos of 1.57 / 2
    struct Case
    {
        const char* pName;
        std::initializer_list<u8> keys;
        D3DXVECTOR3 sight;
        D3DXVECTOR3 up;
    };
    // sight is the unit direction from eye to look-at point after one second; a tilt turns the up
    // vector along with the sight, so it stays square to it.
    const Case cases[] = {
        {"H turns left", {KEY_H}, {0, 0, 1}, {0, 1, 0}},
        {"K turns right", {KEY_K}, {0, 0, -1}, {0, 1, 0}},
        {"H over K", {KEY_H, KEY_K}, {0, 0, 1}, {0, 1, 0}},
        {"Shift halves the turn", {KEY_LEFT_SHIFT, KEY_H}, {h, 0, h}, {0, 1, 0}},
        {"J tilts up, the up vector with it", {KEY_J}, {0, 1, 0}, {-1, 0, 0}},
        {"U tilts down", {KEY_U}, {0, -1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_Camera.Clear();
        // The eye is off the origin and the look-at point 2 units ahead, so the turns are seen to
        // pivot on the eye and keep that distance.
        m_Camera.m_vEye = D3DXVECTOR3(10, 20, 30);
        m_Camera.m_vAt = D3DXVECTOR3(12, 20, 30);
        Frame(1.0f, c.keys);
        ExpectNear(m_Camera.m_vEye, D3DXVECTOR3(10, 20, 30));
        // 1.57 falls short of a quarter turn by about 0.0008 rad, which at distance 2 leaves about
        // 0.0016 on the old axis, inside the 2e-3 tolerance.
        ExpectNear(m_Camera.m_vAt, D3DXVECTOR3(10, 20, 30) + 2.0f * c.sight, 2e-3f);
        ExpectNear(m_Camera.m_vUp, c.up, 2e-3f);
        ExpectViewMatchesVectors();
    }
}

TEST_F(DebugCameraTest, ShiftWithRPutsTheCameraBackAndTheFrameGoesOnFromThere)
{
    m_Camera.m_vEye = D3DXVECTOR3(300, 40, -70);
    m_Camera.m_vAt = D3DXVECTOR3(300, 40, 0);
    m_Camera.m_vUp = D3DXVECTOR3(1, 0, 0);
    // The reset comes before the move in the same Update: back to the origin, then numpad 8 with
    // Shift for half a second lifts eye and look-at point by 25.
    Frame(0.5f, {KEY_RIGHT_SHIFT, KEY_R, KEY_NUMPAD_8}, PRESSED);
    ExpectNear(m_Camera.m_vEye, D3DXVECTOR3(0, 25, 0));
    ExpectNear(m_Camera.m_vAt, D3DXVECTOR3(1, 25, 0));
    ExpectNear(m_Camera.m_vUp, D3DXVECTOR3(0, 1, 0));
    ExpectViewMatchesVectors();
}

TEST_F(DebugCameraTest, CopyFromCameraTakesThePlayerCamerasViewUpright)
{
    CPlayerCamera player;
    // These flags are set against the debug camera's own defaults (ready, unlocked), so the copy
    // of each one shows.
    player.m_bInit = true;
    player.m_bReady = false;
    player.m_bLocked = true;
    player.m_vEye = D3DXVECTOR3(640, 330, -1200);
    player.m_vAt = D3DXVECTOR3(690, 80, 0);
    player.m_vViewVector = player.m_vEye - player.m_vAt;
    const D3DXVECTOR3 tiltedUp(0, 1, 1);
    // The player's matrix is built with a tilted up, so it does not match the copied vectors, and
    // a copied matrix can be told from a rebuilt one.
    D3DXMatrixLookAtLH(&player.m_ViewMatrix, &player.m_vEye, &player.m_vAt, &tiltedUp);
    // A sideways up beforehand shows that the copy sets up to (0, 1, 0) instead of keeping it.
    m_Camera.m_vUp = D3DXVECTOR3(1, 0, 0);
    m_Camera.CopyFromCamera(player);
    EXPECT_TRUE(m_Camera.m_bInit);
    EXPECT_FALSE(m_Camera.m_bReady);
    EXPECT_TRUE(m_Camera.m_bLocked);
    EXPECT_EQ(m_Camera.m_vEye, player.m_vEye);
    EXPECT_EQ(m_Camera.m_vAt, player.m_vAt);
    EXPECT_EQ(m_Camera.m_vUp, D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(m_Camera.m_vViewVector, player.m_vViewVector);
    EXPECT_EQ(m_Camera.m_ViewMatrix, player.m_ViewMatrix) << "the view itself is copied as it was";
}
} // namespace

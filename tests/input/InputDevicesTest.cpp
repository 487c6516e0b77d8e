/*
 * Tests the state bytes and the keyboard, mouse and joystick objects of g_Input, each polled after
 * the test window or a virtual SDL pad has been fed events. A state byte goes from up to pressed
 * on the first poll that finds a key down, to held on the next, and straight back to up on
 * release. Poll folds the events since the last poll into these bytes, and Init must run before
 * any poll. Force feedback is checked through a fake effect that records its calls, put by hand on
 * the first joystick.
 */
#include "input/Input.h"

#include "InputTestEnvironment.h"
#include "core/Log.h"
#include "input/StateByte.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Feeds the downs into AdvanceState one at a time. The first down gives 0x10, later downs hold at
// 0x11, and an up returns to 0x00 at once, even straight after a press. Further ups stay at 0x00.
TEST(StateByteTest, PressedThenHeldThenUpAtOnce)
{
    u8 u8State = STATE_UP;
    const bool downs[] = {true, true, true, false, true, false, false};
    const u8 expected[] = {0x10, 0x11, 0x11, 0x00, 0x10, 0x00, 0x00};
    for (u32 i = 0; i < std::size(downs); ++i)
    {
        AdvanceState(u8State, downs[i]);
        EXPECT_EQ(u8State, expected[i]) << i;
    }
    // Only the pressed value counts as a fresh press.
    EXPECT_TRUE(IsFreshPress(0x10));
    EXPECT_FALSE(IsFreshPress(0x11));
    EXPECT_FALSE(IsFreshPress(0x00));
}

class KeyboardTest : public InputTestBase
{
};

TEST_F(KeyboardTest, AKeyHeldOverThreePollsReadsPressedHeldHeldThenUp)
{
    ASSERT_TRUE(Init());
    CKeyboard& keyboard = g_Input.m_Keyboard;
    // The first poll acquires the device.
    ASSERT_TRUE(keyboard.Poll());

    m_Window.PushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    std::vector<u8> seen;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(keyboard.Poll());
        // Index 0x39 is the byte where the test expects the pushed space key to show.
        seen.push_back(keyboard.m_u8State[0x39]);
    }
    m_Window.PushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
    ASSERT_TRUE(keyboard.Poll());
    seen.push_back(keyboard.m_u8State[0x39]);
    EXPECT_EQ(seen, (std::vector<u8>{0x10, 0x11, 0x11, 0x00}));

    // Pressed and released between two polls: never seen.
    m_Window.PushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    m_Window.PushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
    ASSERT_TRUE(keyboard.Poll());
    EXPECT_EQ(keyboard.m_u8State[0x39], 0);
}

TEST_F(KeyboardTest, AKeyHeldWhenTheFocusGoesReadsReleased)
{
    ASSERT_TRUE(Init());
    m_Window.PushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
    // The first poll sees the press and the second turns it into held.
    g_Input.m_Keyboard.Poll();
    g_Input.m_Keyboard.Poll();
    EXPECT_EQ(g_Input.m_Keyboard.m_u8State[0xCD], STATE_HELD);
    m_Window.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(g_Input.m_Keyboard.Poll());
    // Losing focus puts the held key back to up on the next poll, though no key-up was pushed.
    EXPECT_EQ(g_Input.m_Keyboard.m_u8State[0xCD], STATE_UP);
}

TEST_F(KeyboardTest, WithoutAMainWindowInitFailsAndLogsTheCall)
{
    CTempDir dir;
    ASSERT_TRUE(g_Log.Open("log.txt"));
    // With no window handle, SetCooperativeLevel fails, as the logged call shows.
    g_hWnd = nullptr;
    EXPECT_FALSE(Init());
    EXPECT_FALSE(g_Input.m_bReady);
    EXPECT_EQ(g_Input.GetInterface(), nullptr); // what Init made is let go
    // Update on input whose Init failed returns false.
    EXPECT_FALSE(g_Input.Update());
    g_Log.Release();
    g_Log.Clear();

    const std::string log = dir.ReadFile("log.txt");
    EXPECT_NE(log.find("<CKeyboard::Init> Error in m_pDID->SetCooperativeLevel(g_hWnd, DISCL_FOREGROUND | "
                       "DISCL_NONEXCLUSIVE)\n           Hresult: "),
              std::string::npos)
        << log;
}

class MouseTest : public InputTestBase
{
};

TEST_F(MouseTest, OneWheelNotchIsOneFrameOfPressed)
{
    ASSERT_TRUE(Init());
    CMouse& mouse = g_Input.m_Mouse;
    ASSERT_TRUE(mouse.Poll());

    m_Window.PushWheel(1);
    ASSERT_TRUE(mouse.Poll());
    EXPECT_EQ(mouse.m_u8State[MOUSE_WHEEL_UP], STATE_PRESSED);
    EXPECT_EQ(mouse.m_u8State[MOUSE_WHEEL_DOWN], STATE_UP);
    // One notch reads as 120 on the wheel axis for that poll and 0 on the next. The wheel-up byte
    // is pressed for that one poll and never becomes held.
    EXPECT_EQ(mouse.m_s32Z, 120);
    ASSERT_TRUE(mouse.Poll());
    EXPECT_EQ(mouse.m_u8State[MOUSE_WHEEL_UP], STATE_UP);
    EXPECT_EQ(mouse.m_s32Z, 0);

    m_Window.PushWheel(-1);
    ASSERT_TRUE(mouse.Poll());
    EXPECT_EQ(mouse.m_u8State[MOUSE_WHEEL_DOWN], STATE_PRESSED);
}

TEST_F(MouseTest, ButtonsAndMotionOfTheLastPoll)
{
    ASSERT_TRUE(Init());
    CMouse& mouse = g_Input.m_Mouse;
    ASSERT_TRUE(mouse.Poll());

    m_Window.PushMouseButton(SDL_BUTTON_RIGHT, true);
    m_Window.PushMouseMotion(-7, 2);
    ASSERT_TRUE(mouse.Poll());
    // The test reads index 1 as the right button and index 0 as the left.
    EXPECT_EQ(mouse.m_u8State[1], STATE_PRESSED);
    EXPECT_EQ(mouse.m_u8State[0], STATE_UP);
    // X and Y are the motion since the previous poll, not a position, so the next poll without
    // motion reads 0.
    EXPECT_EQ(mouse.m_s32X, -7);
    EXPECT_EQ(mouse.m_s32Y, 2);
    ASSERT_TRUE(mouse.Poll());
    EXPECT_EQ(mouse.m_u8State[1], STATE_HELD);
    EXPECT_EQ(mouse.m_s32X, 0);

    // ClearState puts a held button back to up.
    mouse.ClearState();
    EXPECT_EQ(mouse.m_u8State[1], STATE_UP);
}

// An effect that records how it is played.
class CFakeEffect : public IDirectInputEffect
{
public:
    // Counts references without deleting, since the effect lives on the test's stack. A count of 0
    // at the end shows the joystick released it exactly once.
    ULONG AddRef() override { return ++m_u32Refs; }
    ULONG Release() override { return --m_u32Refs; }
    // Keeps the parameters and flags it was given and returns m_hrSetParameters, so a test can
    // make it fail.
    HRESULT SetParameters(const DIEFFECT* pEffect, DWORD dwFlags) override
    {
        m_Calls.push_back("SetParameters");
        m_Effect = *pEffect;
        m_u32Flags = dwFlags;
        return m_hrSetParameters;
    }
    HRESULT Start(DWORD dwIterations, DWORD dwFlags) override
    {
        m_Calls.push_back("Start " + std::to_string(dwIterations) + " " + std::to_string(dwFlags));
        return DI_OK;
    }
    HRESULT Stop() override
    {
        m_Calls.push_back("Stop");
        return DI_OK;
    }

    ULONG m_u32Refs = 1;
    std::vector<std::string> m_Calls;
    DIEFFECT m_Effect = {};
    DWORD m_u32Flags = 0;
    HRESULT m_hrSetParameters = DI_OK;
};

class JoystickTest : public InputTestBase
{
protected:
    // The first joystick slot, which holds the only virtual pad in these tests.
    CJoystick& Pad() { return g_Input.m_Joysticks[0]; }
};

TEST_F(JoystickTest, AStickPushedRightBeyondTheDeadZoneReadsRight)
{
    CVirtualJoystick pad("Test Pad");
    ASSERT_TRUE(Init());
    ASSERT_EQ(g_Input.m_u32JoystickCount, 1u);
    ASSERT_TRUE(Pad().m_bXAxis && Pad().m_bYAxis && Pad().m_bZAxis && Pad().m_bRzAxis);
    ASSERT_TRUE(Pad().Poll());

    // 9000 of 32767 is about 27 %, inside the dead zone, so X reads 0 and right stays up.
    pad.SetAxis(0, 9000); // inside the central 30 %
    ASSERT_TRUE(Pad().Poll());
    EXPECT_EQ(Pad().m_JS.lX, 0);
    EXPECT_EQ(Pad().m_u8State[JOYSTICK_RIGHT], STATE_UP);

    pad.SetAxis(0, 20000);
    ASSERT_TRUE(Pad().Poll());
    // 20000 lies past the dead zone, and the X that is read falls in 1..JOYSTICK_AXIS_RANGE.
    EXPECT_GT(Pad().m_JS.lX, 0);
    EXPECT_LE(Pad().m_JS.lX, JOYSTICK_AXIS_RANGE);
    EXPECT_EQ(Pad().m_u8State[JOYSTICK_RIGHT], STATE_PRESSED);
    ASSERT_TRUE(Pad().Poll());
    EXPECT_EQ(Pad().m_u8State[JOYSTICK_RIGHT], STATE_HELD);
    EXPECT_EQ(Pad().m_u8State[JOYSTICK_LEFT], STATE_UP);

    pad.SetAxis(0, 0);
    // -32768 at the stick's end reads exactly -JOYSTICK_AXIS_RANGE on Y and presses up. Button 31
    // sets byte 31 of the same m_u8State array that holds the directions.
    pad.SetAxis(1, -32768);
    pad.SetButton(31, true);
    ASSERT_TRUE(Pad().Poll());
    EXPECT_EQ(Pad().m_JS.lY, -JOYSTICK_AXIS_RANGE);
    EXPECT_EQ(Pad().m_u8State[JOYSTICK_RIGHT], STATE_UP);
    EXPECT_EQ(Pad().m_u8State[JOYSTICK_UP], STATE_PRESSED);
    EXPECT_EQ(Pad().m_u8State[JOYSTICK_DOWN], STATE_UP);
    EXPECT_EQ(Pad().m_u8State[31], STATE_PRESSED);
}

TEST_F(JoystickTest, WithoutAnXAxisRightAndLeftKeepTheirBytes)
{
    CVirtualJoystick pad("One Axis", 0, 4);
    ASSERT_TRUE(Init());
    ASSERT_EQ(g_Input.m_u32JoystickCount, 1u);
    EXPECT_FALSE(Pad().m_bXAxis);
    Pad().m_u8State[JOYSTICK_RIGHT] = STATE_HELD;
    // Without an X axis, Poll leaves the right and left bytes alone, so a value set by hand
    // survives.
    ASSERT_TRUE(Pad().Poll());
    EXPECT_EQ(Pad().m_u8State[JOYSTICK_RIGHT], STATE_HELD);
}

TEST_F(JoystickTest, ASlotTakenAgainForgetsTheEarlierController)
{
    {
        CVirtualJoystick pad("Four Axes");
        ASSERT_TRUE(Init());
        ASSERT_TRUE(Pad().m_bXAxis);
        Pad().m_u8State[3] = STATE_HELD;
        // Releasing the input and dropping the first pad free the slot for the next Init.
        g_Input.Release();
    }
    CVirtualJoystick pad("No Axes", 0, 4);
    ASSERT_TRUE(Init());
    EXPECT_EQ(Pad().m_ProductName, "No Axes");
    EXPECT_FALSE(Pad().m_bXAxis);
    // Init for the new pad clears the bytes and flags the earlier controller left.
    EXPECT_EQ(Pad().m_u8State[3], STATE_UP);
}

TEST_F(JoystickTest, FeedbackPlaysOnlyOnAJoystickInUseWithAnEffect)
{
    CVirtualJoystick pad("Test Pad");
    ASSERT_TRUE(Init());
    // SDL's virtual pads have no force feedback.
    EXPECT_FALSE(Pad().m_bForceFeedback);
    EXPECT_EQ(Pad().m_pDIEffect, nullptr);
    Pad().m_bInUse = true;
    // Without an effect, playing fails even on a joystick in use.
    EXPECT_FALSE(Pad().PlayFeedbackEffect(2.0f, 1.0f));

    CFakeEffect effect;
    Pad().m_bForceFeedback = true;
    Pad().m_pDIEffect = &effect;
    Pad().m_bInUse = false;
    // An effect on a joystick not in use is never called.
    EXPECT_FALSE(Pad().PlayFeedbackEffect(2.0f, 1.0f));
    EXPECT_TRUE(effect.m_Calls.empty());

    Pad().m_bInUse = true;
    EXPECT_TRUE(Pad().PlayFeedbackEffect(2.0f, 0.5f));
    // A play sets gain and duration, stops what is running and starts the effect once. The numbers
    // fit 2.0 x 100000 = 200000 for duration and 0.5 x 10000 = 5000 for gain.
    EXPECT_EQ(effect.m_Calls, (std::vector<std::string>{"SetParameters", "Stop", "Start 1 0"}));
    EXPECT_EQ(effect.m_u32Flags, DIEP_GAIN | DIEP_DURATION);
    EXPECT_EQ(effect.m_Effect.dwDuration, 200000u);
    EXPECT_EQ(effect.m_Effect.dwGain, 5000u);

    // The gain stops at what DirectInput accepts; nonsense reads as nothing.
    EXPECT_TRUE(Pad().PlayFeedbackEffect(0.25f, 3.0f));
    EXPECT_EQ(effect.m_Effect.dwDuration, 25000u);
    // A gain of 3.0 stops at 10000, and the negative values below come out as 0.
    EXPECT_EQ(effect.m_Effect.dwGain, 10000u);
    EXPECT_TRUE(Pad().PlayFeedbackEffect(-1.0f, -1.0f));
    EXPECT_EQ(effect.m_Effect.dwDuration, 0u);
    EXPECT_EQ(effect.m_Effect.dwGain, 0u);

    effect.m_hrSetParameters = DIERR_GENERIC;
    effect.m_Calls.clear();
    EXPECT_FALSE(Pad().PlayFeedbackEffect(1.0f, 1.0f));
    // A failed SetParameters ends the play before Stop and Start.
    EXPECT_EQ(effect.m_Calls, (std::vector<std::string>{"SetParameters"}));

    // Through the input object: only the selected joystick plays.
    effect.m_hrSetParameters = DI_OK;
    effect.m_Calls.clear();
    g_Input.PlayFeedbackEffect(1.0f, 1.0f);
    // With no joystick selected, nothing plays.
    EXPECT_TRUE(effect.m_Calls.empty());
    g_Input.m_s32SelectedJoystick = 0;
    g_Input.PlayFeedbackEffect(1.0f, 1.0f);
    EXPECT_EQ(effect.m_Calls.size(), 3u);

    g_Input.Release();
    EXPECT_EQ(effect.m_u32Refs, 0u); // released with the joystick
}
} // namespace

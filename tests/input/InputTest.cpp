/*
 * Drives the global g_Input over a hidden test window and virtual joysticks. Init enumerates the
 * pads attached before it. Each Update polls the devices and writes into every bound action the
 * state of its code, and the fixture's TearDown releases and clears it after each test. Tests
 * write bindings straight into m_u16Bindings, push keys, buttons, wheel steps and axis values, and
 * then call Update. An action reads pressed on the first Update that sees a press and held on the
 * next.
 */
#include "input/Input.h"

#include "InputFrames.h"
#include "InputTestEnvironment.h"
#include "input/StateByte.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class InputTest : public InputTestBase
{
protected:
    // Keyboard, mouse and joystick bindings for the first actions.
    void BindAll()
    {
        g_Input.m_u16Bindings[ACTION_MOVE_UP] = 0x1C8;     // up arrow
        g_Input.m_u16Bindings[ACTION_MOVE_LEFT] = 0x201;   // right mouse button
        g_Input.m_u16Bindings[ACTION_MOVE_DOWN] = 0x322;   // stick down
        g_Input.m_u16Bindings[ACTION_MOVE_RIGHT] = 0x000;  // nothing
        g_Input.m_u16Bindings[ACTION_JUMP] = 0x120;        // D
        g_Input.m_u16Bindings[ACTION_ATTACK_SWORD] = 0x300; // button 0
        g_Input.m_u16Bindings[ACTION_ATTACK_SHURIKEN] = 0x11F;
    }

    u8 Action(Action eAction) const { return g_Input.m_u8Actions[eAction]; }
};

TEST_F(InputTest, JoysticksAreCountedAndNumberedByProduct)
{
    CVirtualJoystick first("Pad");
    CVirtualJoystick second("Pad");
    CVirtualJoystick third("Wheel");
    // All three pads exist before Init, so enumeration sees them. Display names number the pads of
    // each product name separately, starting from 1.
    ASSERT_TRUE(Init());
    ASSERT_EQ(g_Input.m_u32JoystickCount, 3u);
    EXPECT_EQ(g_Input.m_Joysticks[0].m_DisplayName, "Pad 1");
    EXPECT_EQ(g_Input.m_Joysticks[1].m_DisplayName, "Pad 2");
    EXPECT_EQ(g_Input.m_Joysticks[2].m_DisplayName, "Wheel 1");
    EXPECT_EQ(g_Input.m_Joysticks[2].m_ProductName, "Wheel");
    EXPECT_EQ(g_Input.m_s32SelectedJoystick, -1);
    // A second Init without a Release in between returns false.
    EXPECT_FALSE(Init()); // once only
}

TEST_F(InputTest, ANinthControllerIsNotEnumerated)
{
    std::vector<std::unique_ptr<CVirtualJoystick>> pads;
    for (int i = 0; i < 9; ++i)
    {
        pads.push_back(std::make_unique<CVirtualJoystick>("Pad"));
    }
    ASSERT_TRUE(Init());
    // Nine pads are attached, but the count stops at MAX_JOYSTICKS, and slot 7 holds the last one
    // numbered, Pad 8.
    EXPECT_EQ(g_Input.m_u32JoystickCount, MAX_JOYSTICKS);
    EXPECT_EQ(g_Input.m_Joysticks[7].m_DisplayName, "Pad 8");
    g_Input.Release();
}

TEST_F(InputTest, ActionsCopyTheStateOfTheirBinding)
{
    CVirtualJoystick pad("Pad");
    ASSERT_TRUE(Init());
    BindAll();
    // This is a marker value. Finding it unchanged after Update shows that an action bound to code
    // 0 is skipped rather than written.
    g_Input.m_u8Actions[ACTION_MOVE_RIGHT] = 0x11; // bound to nothing: kept
    g_Input.m_s32SelectedJoystick = 0;
    // This first Update acquires the devices and sets a baseline, so the input pushed below is
    // fresh for the next Update.
    ASSERT_TRUE(g_Input.Update());

    m_Window.PushKey(SDL_SCANCODE_UP, SDLK_UP, true);
    m_Window.PushMouseButton(SDL_BUTTON_RIGHT, true);
    pad.SetAxis(1, 32767);
    pad.SetButton(0, true);
    ASSERT_TRUE(g_Input.Update());
    EXPECT_EQ(Action(ACTION_MOVE_UP), STATE_PRESSED);
    EXPECT_EQ(Action(ACTION_MOVE_LEFT), STATE_PRESSED);
    EXPECT_EQ(Action(ACTION_MOVE_DOWN), STATE_PRESSED);
    EXPECT_EQ(Action(ACTION_ATTACK_SWORD), STATE_PRESSED);
    EXPECT_EQ(Action(ACTION_MOVE_RIGHT), 0x11);
    EXPECT_EQ(Action(ACTION_JUMP), STATE_UP);
    // Nothing new is pushed, so this Update moves the fresh presses from pressed to held.
    ASSERT_TRUE(g_Input.Update());
    EXPECT_EQ(Action(ACTION_MOVE_UP), STATE_HELD);
    EXPECT_EQ(Action(ACTION_MOVE_DOWN), STATE_HELD);

    // With no joystick selected, joystick bindings keep their last value.
    g_Input.m_s32SelectedJoystick = -1;
    pad.SetButton(0, false);
    ASSERT_TRUE(g_Input.Update());
    EXPECT_EQ(Action(ACTION_ATTACK_SWORD), STATE_HELD);
    g_Input.m_s32SelectedJoystick = 0;
    // Once the pad is selected again, the earlier release reaches the action in a single Update
    // and goes straight to up.
    ASSERT_TRUE(g_Input.Update());
    EXPECT_EQ(Action(ACTION_ATTACK_SWORD), STATE_UP);
}

TEST_F(InputTest, ACodePastTheDevicesStatesIsNeverPressed)
{
    CVirtualJoystick pad("Pad");
    ASSERT_TRUE(Init());
    g_Input.m_s32SelectedJoystick = 0;
    // A keyboard name written under the joypad section gives such a code.
    g_Input.m_u16Bindings[ACTION_JUMP] = 0x3D3;
    // Mouse index 0x35 and joystick index 0xD3 both lie past their device's states. The 0x11
    // markers show that Update writes up for such codes rather than leaving the action alone.
    g_Input.m_u16Bindings[ACTION_MOVE_UP] = 0x235;
    g_Input.m_u8Actions[ACTION_JUMP] = 0x11;
    g_Input.m_u8Actions[ACTION_MOVE_UP] = 0x11;
    ASSERT_TRUE(g_Input.Update());
    EXPECT_EQ(Action(ACTION_JUMP), STATE_UP);
    EXPECT_EQ(Action(ACTION_MOVE_UP), STATE_UP);
}

TEST_F(InputTest, HoldOffSilencesActionsUntilAFreshPress)
{
    ASSERT_TRUE(Init());
    BindAll();
    ASSERT_TRUE(g_Input.Update());
    // The key just bound is still held when the rebinding ends.
    m_Window.PushKey(SDL_SCANCODE_D, SDLK_d, true);
    ASSERT_TRUE(g_Input.Update());
    // Hold-off begins while D is already held, not fresh. The next two Updates leave the jump
    // action up and the flag still set.
    g_Input.m_bHoldOff = true;
    ASSERT_TRUE(g_Input.Update());
    EXPECT_EQ(Action(ACTION_JUMP), STATE_UP);
    ASSERT_TRUE(g_Input.Update());
    EXPECT_EQ(Action(ACTION_JUMP), STATE_UP);
    EXPECT_TRUE(g_Input.m_bHoldOff);

    // Releasing D does not end hold-off by itself. The fresh press of UP in the following Update
    // clears the flag, and that press reaches its action as pressed at once.
    m_Window.PushKey(SDL_SCANCODE_D, SDLK_d, false);
    ASSERT_TRUE(g_Input.Update());
    m_Window.PushKey(SDL_SCANCODE_UP, SDLK_UP, true);
    ASSERT_TRUE(g_Input.Update());
    EXPECT_FALSE(g_Input.m_bHoldOff);
    EXPECT_EQ(Action(ACTION_MOVE_UP), STATE_PRESSED);
}

TEST_F(InputTest, PressedCodePrefersTheKeyboardThenTheMouseThenTheJoystick)
{
    CVirtualJoystick pad("Pad");
    ASSERT_TRUE(Init());
    g_Input.m_s32SelectedJoystick = 0;
    EXPECT_EQ(g_Input.GetPressedCode(true), 0);

    m_Window.PushKey(SDL_SCANCODE_Q, SDLK_q, true);
    m_Window.PushMouseButton(SDL_BUTTON_LEFT, true);
    pad.SetButton(5, true);
    // Key, mouse button and pad button all arrive in the same poll, and the keyboard code 0x110
    // wins.
    EXPECT_EQ(g_Input.GetPressedCode(true), 0x110);
    // Held now: the mouse button and the pad were fresh with the key, but
    // only the first fresh press counts, and the next poll makes all held.
    EXPECT_EQ(g_Input.GetPressedCode(true), 0);

    m_Window.PushMouseButton(SDL_BUTTON_MIDDLE, true);
    pad.SetButton(6, true);
    EXPECT_EQ(g_Input.GetPressedCode(true), 0x202);
    // Without polling, the same states give the same answer.
    EXPECT_EQ(g_Input.GetPressedCode(false), 0x202);

    pad.SetAxis(0, -32768);
    // Axis 0 at its minimum reads as the left pseudo-button. With the mouse and pad buttons now
    // held, it is the only fresh press.
    EXPECT_EQ(g_Input.GetPressedCode(true), 0x300 | JOYSTICK_LEFT);
}

TEST_F(InputTest, ClearStateForgetsEveryState)
{
    CVirtualJoystick pad("Pad");
    ASSERT_TRUE(Init());
    BindAll();
    g_Input.m_s32SelectedJoystick = 0;
    m_Window.PushKey(SDL_SCANCODE_UP, SDLK_UP, true);
    pad.SetButton(0, true);
    ASSERT_TRUE(g_Input.Update());
    // ClearState runs right after an Update that pressed a key and a pad button, so the up states
    // below come from the reset and not from a release.
    g_Input.ClearState();
    EXPECT_EQ(Action(ACTION_MOVE_UP), STATE_UP);
    EXPECT_EQ(g_Input.m_Keyboard.m_u8State[0xC8], STATE_UP);
    EXPECT_EQ(g_Input.m_Joysticks[0].m_u8State[0], STATE_UP);
}

TEST_F(InputTest, ReleasedAndClearedItKeepsNoStateOfItsDevices)
{
    ASSERT_TRUE(Init());
    BindAll();
    ASSERT_TRUE(g_Input.Update());
    m_Window.PushKey(SDL_SCANCODE_UP, SDLK_UP, true);
    // A wheel step of -1 shows as a press of the wheel-down state. Release and Clear must then
    // wipe it along with the keyboard and action states.
    m_Window.PushWheel(-1);
    ASSERT_TRUE(g_Input.Update());
    ASSERT_EQ(g_Input.m_Mouse.m_u8State[MOUSE_WHEEL_DOWN], STATE_PRESSED);
    g_Input.Release();
    g_Input.Clear();
    EXPECT_EQ(Action(ACTION_MOVE_UP), STATE_UP);
    EXPECT_EQ(g_Input.m_Keyboard.m_u8State[0xC8], STATE_UP);
    EXPECT_EQ(g_Input.m_Mouse.m_u8State[MOUSE_WHEEL_DOWN], STATE_UP);
}

TEST(InputLifeTest, AFreshInputIsClearAndNotReady)
{
    CInput input;
    EXPECT_FALSE(input.Update());
    EXPECT_EQ(input.m_s32SelectedJoystick, -1);
    EXPECT_EQ(input.GetInterface(), nullptr);
    for (u32 i = 0; i < NUM_ACTIONS; ++i)
    {
        EXPECT_EQ(input.m_u16Bindings[i], 0);
        EXPECT_EQ(input.m_u8Actions[i], 0);
    }
    EXPECT_EQ(g_ActionNames[ACTION_ATTACK_SHURIKEN], "ATTACK_SHURIKEN");
    // g_ActionNames has one more entry than there are actions, holding an empty string at
    // NUM_ACTIONS.
    EXPECT_EQ(g_ActionNames[NUM_ACTIONS], "");

    // Devices that were never set up read nothing.
    EXPECT_FALSE(input.m_Keyboard.Poll());
    EXPECT_FALSE(input.m_Mouse.Poll());
    EXPECT_FALSE(input.m_Joysticks[0].Poll());
    input.m_s32SelectedJoystick = 0;
    // Even with a joystick selected, devices that were never set up give no pressed code.
    EXPECT_EQ(input.GetPressedCode(true), 0);
}

// A frame's poll of every device allocates nothing, with input arriving or
// without.
TEST(InputFramesTest, AFrameAllocatesNothing)
{
    CInputFrames frames;
    ASSERT_TRUE(frames.IsReady());
    EXPECT_EQ(CountFrameAllocations([&] { frames.Idle(); }), 0u);
    EXPECT_EQ(CountFrameAllocations([&] { frames.WithInput(); }), 0u);
    // This confirms that the frame with input really reached the actions, so the zero count above
    // does not come from an empty poll.
    EXPECT_TRUE(frames.InputReachedTheActions());
}
} // namespace

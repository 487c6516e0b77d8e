/*
 * Tests choosing the input device in the settings menu. The device list is the joysticks Init
 * found followed by the keyboard, so with n joysticks the keyboard is index n.
 * FindConfiguredInputDevice maps the configured name to an index, and StepInputDevice moves one
 * index up or down, wrapping at both ends. UseInputDevice then makes that index the device in use:
 * it writes the shown text, stores the full name in the configuration, selects the joystick (-1
 * for the keyboard) and loads the matching binding set into g_Input. Each test creates its virtual
 * joysticks before calling Init.
 */
#include "ui/InputDeviceChoice.h"

#include "MenuSettingsFixture.h"
#include "input/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{
class InputDeviceChoiceTest : public MenuSettingsTest
{
protected:
    // True when the live bindings equal the leading entries of pSet, which shows which configured
    // set UseInputDevice loaded.
    bool LiveBindingsAre(const u16* pSet) const
    {
        return std::equal(std::begin(g_Input.m_u16Bindings), std::end(g_Input.m_u16Bindings), pSet);
    }

    // The devices that steps in one direction from the configured one reach,
    // each made the one in use, by the text an option shows.
    std::vector<std::string> Step(bool bUp, u32 u32Steps)
    {
        std::vector<std::string> shown;
        std::string text;
        // The configured device is applied before any step, so the steps count from it, and its
        // bindings are live even when u32Steps is zero.
        u32 u32Index = UseInputDevice(FindConfiguredInputDevice(), text);
        for (u32 i = 0; i < u32Steps; ++i)
        {
            // The index UseInputDevice returns becomes the base of the next step.
            u32Index = UseInputDevice(StepInputDevice(u32Index, bUp), text);
            shown.push_back(text);
        }
        return shown;
    }
};

TEST_F(InputDeviceChoiceTest, WithoutAJoystickEveryStepStaysOnTheKeyboard)
{
    // No virtual joystick exists, so the keyboard is index 0 and the only device, and every step
    // wraps back to it.
    ASSERT_TRUE(Init());
    ASSERT_EQ(g_Input.m_u32JoystickCount, 0u);
    // A joystick name with no joystick present maps to index 0, the keyboard here.
    g_Config.m_InputDevice = "Pad 1";
    EXPECT_EQ(FindConfiguredInputDevice(), 0u);
    const std::vector<std::string> keyboard(3, "Keyboard");
    EXPECT_EQ(Step(true, 3), keyboard);
    EXPECT_EQ(Step(false, 3), keyboard);
    // Applying the keyboard replaced the stale pad name in the configuration.
    EXPECT_EQ(g_Config.m_InputDevice, "Keyboard");
    EXPECT_TRUE(LiveBindingsAre(g_Config.m_u16KeyboardBindings));
    EXPECT_EQ(g_Input.m_s32SelectedJoystick, -1);
}

TEST_F(InputDeviceChoiceTest, TwoJoysticksAndTheKeyboardTakeTurnsEachWayWithTheirBindings)
{
    CVirtualJoystick first("Pad");
    CVirtualJoystick second("Wheel");
    ASSERT_TRUE(Init());
    ASSERT_EQ(g_Input.m_u32JoystickCount, 2u);
    g_Config.m_InputDevice = "Keyboard";
    // With two joysticks the keyboard sits after them, at index 2.
    EXPECT_EQ(FindConfiguredInputDevice(), 2u);
    // Stepping up from the keyboard wraps to index 0. A joystick is shown as its name plus its
    // number among joysticks of that name, as the next test's Pad 2 shows.
    EXPECT_EQ(Step(true, 4), (std::vector<std::string>{"Pad 1", "Wheel 1", "Keyboard", "Pad 1"}));
    EXPECT_EQ(g_Config.m_InputDevice, "Pad 1");
    EXPECT_EQ(g_Input.m_s32SelectedJoystick, 0);
    EXPECT_TRUE(LiveBindingsAre(g_Config.m_u16JoypadBindings));

    // Stepping down from Pad 1 wraps the other way, to the keyboard.
    EXPECT_EQ(Step(false, 3), (std::vector<std::string>{"Keyboard", "Wheel 1", "Pad 1"}));
    EXPECT_EQ(Step(true, 1), (std::vector<std::string>{"Wheel 1"}));
    EXPECT_EQ(g_Config.m_InputDevice, "Wheel 1");
    EXPECT_EQ(g_Input.m_s32SelectedJoystick, 1);
    EXPECT_EQ(Step(true, 1), (std::vector<std::string>{"Keyboard"}));
    EXPECT_TRUE(LiveBindingsAre(g_Config.m_u16KeyboardBindings));
}

TEST_F(InputDeviceChoiceTest, TheConfiguredNameFindsItsJoystickOrTheFirst)
{
    CVirtualJoystick first("Pad");
    CVirtualJoystick second("Pad");
    ASSERT_TRUE(Init());
    // Pad 2 picks the second of the two Pads, while a bare Pad, an empty name and the lowercase
    // keyboard all fall back to index 0; only the exact word Keyboard gives index 2.
    const std::pair<const char*, u32> cases[] = {
        {"Pad 2", 1}, {"Pad 1", 0}, {"Pad", 0}, {"", 0}, {"keyboard", 0}, {"Keyboard", 2},
    };
    for (const auto& [pName, u32Index] : cases)
    {
        g_Config.m_InputDevice = pName;
        EXPECT_EQ(FindConfiguredInputDevice(), u32Index) << pName;
    }
    // A number past the keyboard, as a script may give, is the first pad.
    std::string text;
    EXPECT_EQ(UseInputDevice(7, text), 0u);
    EXPECT_EQ(text, "Pad 1");
}

TEST_F(InputDeviceChoiceTest, ALongJoystickNameIsShownCutShort)
{
    // 24, 25 and 30 characters; the last with a blank as its 25th.
    const std::pair<std::string, std::string> names[] = {
        {"Ultimate Gamepad Deluxe2", "Ultimate Gamepad Deluxe2"},
        {"Ultimate Gamepad Deluxe 2", "Ultimate Gamepad Deluxe 2"},
        {"Ultimate Gamepad Deluxe Pro 12", "Ultimate Gamepad Deluxe P..."},
        {"Ultimate Gamepad Deluxe2 Pro 1", "Ultimate Gamepad Deluxe2..."},
    };
    for (const auto& [name, shown] : names)
    {
        // Names of up to 25 characters are kept whole. A longer name keeps its first 25
        // characters, drops a trailing blank among them and gains three dots, so the last row
        // shows 24 characters and the dots.
        EXPECT_EQ(ShortJoystickName(name), shown) << name;
    }

    // Init appends the number, so this 27-character name becomes 29 characters and is cut only in
    // the shown text.
    CVirtualJoystick pad("Ultimate Gamepad Deluxe Pro");
    ASSERT_TRUE(Init());
    std::string text;
    UseInputDevice(0, text);
    EXPECT_EQ(text, "Ultimate Gamepad Deluxe P...");
    // The configuration keeps the whole name.
    EXPECT_EQ(g_Config.m_InputDevice, "Ultimate Gamepad Deluxe Pro 1");
}
} // namespace

/*
 * Tests binding a pressed input code to an action on the shared menu-settings fixture. BindInput
 * takes one code at a time and returns one of three outcomes: it binds the code into the
 * configured device's set and the live bindings, it cancels, or it keeps waiting.
 * ConfiguredBindingName reports the name shown for the configured device's binding. SetUp makes
 * the live bindings match the keyboard set. Each table row resets the defaults and the hold-off
 * flag before its press, so rows do not depend on one another.
 */
#include "ui/InputBinding.h"

#include "MenuSettingsFixture.h"
#include "input/Input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace
{
class InputBindingTest : public MenuSettingsTest
{
protected:
    // Runs the base set-up first, then copies the configured keyboard set into the live bindings,
    // so keyboard tests can compare both arrays against one table.
    void SetUp() override
    {
        MenuSettingsTest::SetUp();
        std::memcpy(g_Input.m_u16Bindings, g_Config.m_u16KeyboardBindings, sizeof(g_Input.m_u16Bindings));
    }
};

// One row of the bind table: the device word written into the configuration, the code pressed and
// the outcome BindInput must return.
struct Press
{
    const char* m_pDevice; // the configured device
    u16 m_u16Code;
    BindOutcome m_eOutcome;
};

TEST_F(InputBindingTest, OnlyANamedInputOfTheConfiguredDeviceIsBoundAndInputOneCancels)
{
    // By the row comments, on the keyboard only a named key that can be saved binds, Escape and
    // mouse button 1 cancel, and everything else keeps waiting; on a gamepad joystick inputs bind,
    // joystick button 1 cancels and keys or unknown joystick codes wait.
    const Press presses[] = {
        {"Keyboard", 0x121, BIND_DONE},          // f
        {"Keyboard", 0x101, BIND_CANCELLED},     // Escape
        {"Keyboard", 0x201, BIND_CANCELLED},     // mouse button 1
        {"Keyboard", 0x305, BIND_WAITING},       // a joystick button
        {"Keyboard", 0x200, BIND_WAITING},       // a mouse button never binds
        {"Keyboard", 0x1FF, BIND_WAITING},       // a key without a name
        {"Keyboard", 0x127, BIND_WAITING},       // ';': the file could not keep it
        {"Gamepad 1", 0x305, BIND_DONE},         // joystick button 5
        {"Gamepad 1", 0x323, BIND_DONE},         // the stick up
        {"Gamepad 1", 0x301, BIND_CANCELLED},    // joystick button 1
        {"Gamepad 1", 0x121, BIND_WAITING},      // a key
        {"Gamepad 1", 0x340, BIND_WAITING},      // no such joystick input
    };
    for (const Press& press : presses)
    {
        // Each row starts from the defaults, so a bind made by an earlier row cannot change the
        // old value this row compares against.
        g_Config.SetDefaultBindings();
        g_Config.m_InputDevice = press.m_pDevice;
        const bool bKeyboard = std::strcmp(press.m_pDevice, "Keyboard") == 0;
        // The set expected to change is picked by the exact word Keyboard, matching the last test,
        // where any other text selects the joypad set.
        const u16* pSet = bKeyboard ? g_Config.m_u16KeyboardBindings : g_Config.m_u16JoypadBindings;
        const u16 u16Old = pSet[ACTION_JUMP];
        // The live slot is made equal to the configured one, so after a cancel or a waiting press
        // both must still hold u16Old.
        g_Input.m_u16Bindings[ACTION_JUMP] = u16Old;
        // Cleared so the check at the end proves BindInput itself sets the hold-off on every
        // outcome, waiting included.
        g_Input.m_bHoldOff = false;

        EXPECT_EQ(BindInput(ACTION_JUMP, press.m_u16Code), press.m_eOutcome) << std::hex << press.m_u16Code;
        // Only a completed bind changes the slot; for example 0x305 pressed on the keyboard waits,
        // so both arrays keep the default jump code.
        const u16 u16Expected = press.m_eOutcome == BIND_DONE ? press.m_u16Code : u16Old;
        EXPECT_EQ(pSet[ACTION_JUMP], u16Expected) << std::hex << press.m_u16Code;
        EXPECT_EQ(g_Input.m_u16Bindings[ACTION_JUMP], u16Expected) << std::hex << press.m_u16Code;
        // The press that bound, cancelled or missed does not act in the game.
        EXPECT_TRUE(g_Input.m_bHoldOff) << std::hex << press.m_u16Code;
    }
}

TEST_F(InputBindingTest, TheOtherSetAndTheOtherActionsStayAsTheyWere)
{
    g_Config.m_InputDevice = "Keyboard";
    // The sword slot is the only one bound here, so the tables below also show that every other
    // slot and the whole joypad set keep their values.
    ASSERT_EQ(BindInput(ACTION_ATTACK_SWORD, 0x110), BIND_DONE);
    const u16 keyboard[] = {0x1C8, 0x1CB, 0x1D0, 0x1CD, 0x120, 0x110, 0x11F};
    const u16 joypad[] = {0x323, 0x321, 0x322, 0x320, 0x302, 0x300, 0x301};
    EXPECT_TRUE(std::equal(std::begin(keyboard), std::end(keyboard), g_Config.m_u16KeyboardBindings));
    EXPECT_TRUE(std::equal(std::begin(joypad), std::end(joypad), g_Config.m_u16JoypadBindings));
    // The live bindings follow the keyboard set because the keyboard is the configured device and
    // SetUp already copied that set into them.
    EXPECT_TRUE(std::equal(std::begin(keyboard), std::end(keyboard), g_Input.m_u16Bindings));
}

TEST_F(InputBindingTest, AnActionPastTheSeventhShowsKeyUnavailableAndBindsNothing)
{
    g_Config.m_InputDevice = "Keyboard";
    // A default-built configuration is the reference that both configured sets must still equal
    // after the rejected binds.
    const CConfig defaults;
    // 7 is the first action past the seven bindable slots, 8 is the next, and 0xFFFFFFFF shows
    // that the largest u32 is rejected as well.
    for (const u32 u32Action : {7u, 8u, 0xFFFFFFFFu})
    {
        EXPECT_FALSE(IsBindableAction(u32Action));
        EXPECT_STREQ(ConfiguredBindingName(u32Action), "Key Unavailable");
        EXPECT_EQ(BindInput(u32Action, 0x121), BIND_WAITING);
    }
    EXPECT_EQ(std::memcmp(defaults.m_u16KeyboardBindings, g_Config.m_u16KeyboardBindings,
                          sizeof(defaults.m_u16KeyboardBindings)),
              0);
    EXPECT_EQ(std::memcmp(defaults.m_u16JoypadBindings, g_Config.m_u16JoypadBindings,
                          sizeof(defaults.m_u16JoypadBindings)),
              0);
}

TEST_F(InputBindingTest, TheShownNameIsTheConfiguredDevicesBinding)
{
    g_Config.m_InputDevice = "Keyboard";
    // With the keyboard configured, the name comes from the keyboard set; the default jump key is
    // named d.
    EXPECT_STREQ(ConfiguredBindingName(ACTION_JUMP), "d");
    // 0x1FF is the unnamed key from the bind table, so the shown name falls back to the
    // unavailable text.
    g_Config.m_u16KeyboardBindings[ACTION_JUMP] = 0x1FF;
    EXPECT_STREQ(ConfiguredBindingName(ACTION_JUMP), "Key Unavailable");
    // Anything but the exact word names a joystick: the joypad set.
    g_Config.m_InputDevice = "keyboard";
    // The joypad set's defaults are named as joystick inputs; the change made to the keyboard set
    // above does not reach them.
    EXPECT_STREQ(ConfiguredBindingName(ACTION_JUMP), "Joystick Button 2");
    EXPECT_STREQ(ConfiguredBindingName(ACTION_MOVE_UP), "Joystick Up");
}
} // namespace

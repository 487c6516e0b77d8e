/*
 * Runs SelectBindingSet over pairs of device name and joystick count: the joypad set is expected
 * only when a joystick exists and the name is not exactly "Keyboard", and that choice must also
 * mark joystick 0 in use.
 */
#include "app/BindingSet.h"

#include "core/Config.h"
#include "input/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct BindingCase
{
    const char* m_pDevice;
    u32 m_u32Joysticks;
    bool m_bJoypadSet;
};

class BindingSetTest : public testing::TestWithParam<BindingCase>
{
};

TEST_P(BindingSetTest, ChoosesTheSetByTheExactDeviceWordAndTheJoysticks)
{
    const BindingCase& param = GetParam();
    CConfig config;
    config.m_InputDevice = param.m_pDevice;
    CInput input;
    input.m_u32JoystickCount = param.m_u32Joysticks;

    SelectBindingSet(input, config);

    // All NUM_ACTIONS entries are compared, so a partly copied set fails at its first differing
    // action.
    const u16* pExpected = param.m_bJoypadSet ? config.m_u16JoypadBindings : config.m_u16KeyboardBindings;
    for (u32 i = 0; i < NUM_ACTIONS; ++i)
    {
        EXPECT_EQ(input.m_u16Bindings[i], pExpected[i]) << "action " << i;
    }
    // Joystick 0 is selected whenever any joystick exists, even when the keyboard set wins; with
    // none the index is -1.
    EXPECT_EQ(input.m_s32SelectedJoystick, param.m_u32Joysticks > 0 ? 0 : -1);
    EXPECT_EQ(input.m_Joysticks[0].m_bInUse, param.m_bJoypadSet);
}

INSTANTIATE_TEST_SUITE_P(Devices, BindingSetTest,
                         testing::Values(BindingCase{"Keyboard", 1, false},
                                         // Only the exact word selects the keyboard.
                                         BindingCase{"keyboard", 1, true},
                                         BindingCase{"Gamepad 1", 2, true},
                                         BindingCase{"", 1, true},
                                         // Without a joystick no name can choose the joypad.
                                         BindingCase{"Gamepad 1", 0, false},
                                         BindingCase{"Keyboard", 0, false}));
} // namespace

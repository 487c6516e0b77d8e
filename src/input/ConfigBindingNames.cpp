// The configuration stores bindings by the input layer's names for the
// actions and the inputs. The configuration lives below input and knows
// nothing of it: this unit installs the names before the entry point runs,
// as the makers register themselves.

#include "core/Config.h"
#include "input/Input.h"
#include "input/InputNames.h"

static_assert(CConfig::NUM_BINDINGS == NUM_ACTIONS, "one binding per action");
static_assert(CConfig::KEYBOARD_DEVICE == INPUT_DEVICE_KEYBOARD, "keyboard bindings are keyboard codes");
static_assert(CConfig::JOYPAD_DEVICE == INPUT_DEVICE_JOYSTICK, "joypad bindings are joystick codes");

namespace
{
const CConfig::BindingNames INPUT_BINDING_NAMES = {InitInputNames, g_ActionNames, GetInputName, FindInputCode};

struct CBindingNamesInstaller
{
    CBindingNamesInstaller() { CConfig::SetBindingNames(&INPUT_BINDING_NAMES); }
};

CBindingNamesInstaller g_BindingNamesInstaller;
} // namespace

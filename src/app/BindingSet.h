#pragma once
// Which of the configuration's two binding sets the actions start with.

class CConfig;
class CInput;

// With a joystick attached, joystick 0 is selected. The joypad set is used
// when a joystick exists and the configured input device is anything but
// the exact word "Keyboard"; the selected joystick is then marked in use,
// which enables its force feedback. Otherwise the keyboard set is used.
void SelectBindingSet(CInput& input, const CConfig& config);

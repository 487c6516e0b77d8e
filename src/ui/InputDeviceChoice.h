#pragma once
// Which device the player plays with, as the options menu chooses it: one of
// the attached joysticks, numbered 0 to N - 1 in the order the input system
// lists them, or the keyboard as number N. The configuration keeps the
// choice by name, so that the bindings shown and rebound are the chosen
// device's set.

#include "core/Types.h"

#include <string>

// The word the configuration stores for the keyboard.
extern const char* const KEYBOARD_DEVICE_NAME;

// Whether the configured device is the keyboard (the exact word).
bool IsKeyboardConfigured();

// The configured device's number: N for the keyboard, else the first
// joystick of the configured name, else 0.
u32 FindConfiguredInputDevice();

// The device before or after the given one: down from the first joystick is
// the keyboard, and past the keyboard is the first joystick again.
u32 StepInputDevice(u32 u32Index, bool bUp);

// Makes the device of that number (past the keyboard: the first) the one
// the configuration names and the actions read through its binding set, and
// returns its number. The text becomes what an option shows for it.
u32 UseInputDevice(u32 u32Index, std::string& text);

// A joystick's name as an option shows it: cut to 25 characters followed by
// "..." when longer, to 24 when the 25th is a blank.
std::string ShortJoystickName(const std::string& name);

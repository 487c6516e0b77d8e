#pragma once
// Rebinding an action to the input the player presses next, in the binding
// set of the configured device. The configuration keeps what is bound, so a
// rebound input stays bound in the next run.

#include "core/Types.h"

// What an option shows for a binding that has no name, or for an action
// that does not exist.
extern const char* const KEY_UNAVAILABLE;

enum BindOutcome
{
    BIND_WAITING,   // nothing was bound; the option goes on waiting
    BIND_CANCELLED, // the player backed out; the old binding stays
    BIND_DONE,      // the input is bound to the action
};

// Whether there is such an action to bind.
bool IsBindableAction(u32 u32Action);

// What an option shows while it waits for the input to bind: a word to the
// player that the menu is waiting, not a blank that looks like a lost
// binding.
const char* WaitingForInputText();

// The name of the action's configured binding in the configured device's
// set; KEY_UNAVAILABLE when it has none.
const char* ConfiguredBindingName(u32 u32Action);

// Binds a freshly pressed input (a code other than 0) to the action. An
// input numbered 1 on its device (Escape, mouse button 1, joystick button 1)
// cancels. Only the configured device's inputs bind, and only those with a
// name that the configuration file can keep. Whatever the outcome, the
// actions stay released until a fresh press, so that the press does not act
// in the game as well.
BindOutcome BindInput(u32 u32Action, u16 u16Code);

#include "ui/MenuGameHooks.h"

// Constant-initialised, so that the game may install the hooks from a
// static initialiser whatever order the units run them in.
MenuGameHooks g_MenuGameHooks;

/*
 * Holds the single menu hook record: constant-initialised, with all three pointers null until the
 * menus fill them.
 */
#include "world/LevelMenuHooks.h"

constinit LevelMenuHooks g_LevelMenuHooks;

/*
 * Holds the hooks record, statically initialised to its do-nothing defaults.
 */
#include "ui/MenuGameHooks.h"

constinit MenuGameHooks g_MenuGameHooks;

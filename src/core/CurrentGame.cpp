/*
 * Sets up the hook record with its do-nothing defaults at constant initialisation, before any
 * dynamic initialiser runs.
 */
#include "core/CurrentGame.h"

constinit CurrentGameHooks g_CurrentGameHooks;

/*
 * Defines the global hook record; constinit gives it its no-op defaults before any start-up code
 * runs.
 */
#include "actors/ActorHooks.h"

constinit ActorHooks g_ActorHooks;

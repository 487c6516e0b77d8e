#pragma once
// Layer-private: GUID comparison and the instance GUIDs of game controllers,
// which carry the SDL joystick's instance id.

#include "platform/dinput8/DInput.h"

#include <SDL.h>

bool SameGuid(const GUID& a, const GUID& b);

GUID MakeJoystickInstanceGuid(SDL_JoystickID instanceId);
// False for a GUID that names no game controller.
bool ReadJoystickInstanceGuid(const GUID& guid, SDL_JoystickID* pInstanceId);

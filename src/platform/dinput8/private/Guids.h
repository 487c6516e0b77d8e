#pragma once
// Layer-private: the instance GUIDs of game controllers, which carry the SDL
// joystick's instance id.

#include "platform/dinput8/DInput.h"

#include <SDL.h>

GUID MakeJoystickInstanceGuid(SDL_JoystickID instanceId);
// False for a GUID that names no game controller.
bool ReadJoystickInstanceGuid(const GUID& guid, SDL_JoystickID* pInstanceId);

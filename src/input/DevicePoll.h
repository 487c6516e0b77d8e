#pragma once
// The poll step that the mouse and the joysticks share.

#include "platform/dinput8/DInput.h"

// Polls the device; input lost or a device not acquired is acquired and
// polled once more. Failures are logged under the function's name.
bool PollDevice(IDirectInputDevice8A* pDID, const char* function);

// Whether a failed call may succeed once the device is acquired again.
bool NeedsAcquire(HRESULT hr);

// A device whose set-up failed is let go at once, so that a later Init can
// try again; always false, the result of the failed Init.
bool ReleaseFailedDevice(IDirectInputDevice8A*& pDID);

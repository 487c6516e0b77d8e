#pragma once
// The set-up, poll and release steps that the input devices share.

#include "platform/dinput8/DInput.h"

// Polls the device; input lost or a device not acquired is acquired and
// polled once more. Failures are logged under the function's name.
bool PollDevice(IDirectInputDevice8A* pDID, const char* function);

// Whether a failed call may succeed once the device is acquired again.
bool NeedsAcquire(HRESULT hr);

// A device whose set-up failed is let go at once, so that a later Init can
// try again; always false, the result of the failed Init.
bool ReleaseFailedDevice(IDirectInputDevice8A*& pDID);

// What a system device's set-up logs for each of its steps.
struct SystemDeviceTexts
{
    const char* m_Function;
    const char* m_CreateCall;
    const char* m_FormatCall;
};

// Creates the keyboard or the mouse with its data format, in the foreground
// and non-exclusive; a failed step is logged with its text and leaves pDID
// null.
bool CreateSystemDevice(REFGUID guid, const DIDATAFORMAT* pFormat, const SystemDeviceTexts& texts,
                        IDirectInputDevice8A*& pDID);

// Unacquires and releases the device, and forgets it.
void ReleaseDevice(IDirectInputDevice8A*& pDID);

#pragma once
// Layer-private: the keyboard by position. Each SDL scan code maps to the
// DirectInput scan code of the same key (PC set 1, extended keys + 0x80) and
// to its virtual key on a US layout; letters and digits take their virtual key
// from the active layout instead.

#include "core/Types.h"

struct KeyMapping
{
    int m_nSdlScancode;
    u8 m_u8ScanCode;
    u8 m_u8VirtualKey;
};

// False for a key that has no DirectInput scan code.
bool LookUpKey(int nSdlScancode, KeyMapping* pMapping);

// The virtual key of a key: the layout's letter or digit when the SDL key
// code is one, the mapped key's own otherwise.
u8 VirtualKeyForKeycode(int nSdlKeycode, u8 u8MappedVirtualKey);

/*
 * Defines the interface and 3D algorithm identifiers that QueryInterface and the buffer checks
 * compare by value.
 */
#include "platform/dsound8/DSoundTypes.h"

// Our own identifiers: only their being distinct matters. The versioned
// names of the 3D interfaces are the same interfaces.
const GUID IID_IDirectSoundBuffer8 = {0x44530001u, 0x0001, 0x0008, {'d', 's', 'b', 'u', 'f', 'f', 'e', 'r'}};
// Both listener names hold one value, so a QueryInterface with either one matches the same branch.
const GUID IID_IDirectSound3DListener = {0x44530002u, 0x0003, 0x0000, {'d', 's', '3', 'd', 'l', 'i', 's', 't'}};
const GUID IID_IDirectSound3DListener8 = {0x44530002u, 0x0003, 0x0000, {'d', 's', '3', 'd', 'l', 'i', 's', 't'}};
const GUID IID_IDirectSound3DBuffer = {0x44530003u, 0x0003, 0x0000, {'d', 's', '3', 'd', 'b', 'u', 'f', 'f'}};
const GUID IID_IDirectSound3DBuffer8 = {0x44530003u, 0x0003, 0x0000, {'d', 's', '3', 'd', 'b', 'u', 'f', 'f'}};

const GUID DS3DALG_DEFAULT = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
// Each algorithm only has to differ from the others, since the buffer checks test membership and
// never pick a behaviour by it.
const GUID DS3DALG_NO_VIRTUALIZATION = {0x44530010u, 0x0003, 0x0001, {'n', 'o', 'v', 'i', 'r', 't', 'u', 'a'}};
const GUID DS3DALG_HRTF_FULL = {0x44530011u, 0x0003, 0x0002, {'h', 'r', 't', 'f', 'f', 'u', 'l', 'l'}};
const GUID DS3DALG_HRTF_LIGHT = {0x44530012u, 0x0003, 0x0003, {'h', 'r', 't', 'f', 'l', 'i', 't', 'e'}};

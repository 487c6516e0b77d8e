#pragma once
// Loading a text ".x" file into a frame hierarchy made by the caller's
// allocator, with an animation controller for its animation sets.

#include "platform/d3dx9/D3DXFrame.h"

class ID3DXAnimationController;
class IDirect3DDevice9;

// Loaders of data objects the kit does not know; none are offered, the
// argument must be null.
class ID3DXLoadUserData;

// Reads the file's frames and meshes into a tree of the allocator's frames
// and mesh containers. The file's top-level frames are the root and its
// siblings, in file order; each top-level mesh gets an unnamed frame of its
// own after them. Meshes are made with the given options (32-bit indices
// are added when the vertices need them).
//
// When the file has animation sets and ppAnimController is given, a
// controller with a slot for each named frame, the file's sets in file
// order, two tracks and room for 30 events plays set 0 on track 0; the
// frames' matrices are its outputs. Otherwise *ppAnimController is null.
//
// On failure nothing is left: whatever the allocator made is handed back to
// it. A file that is not text ".x" fails with the reader's codes (see
// XFileParser.h); a failing allocator call fails the load with its result.
HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* pMemory, DWORD u32SizeOfMemory, DWORD u32MeshOptions,
                                           IDirect3DDevice9* pDevice, ID3DXAllocateHierarchy* pAlloc,
                                           ID3DXLoadUserData* pUserDataLoader, D3DXFRAME** ppFrameHierarchy,
                                           ID3DXAnimationController** ppAnimController);

// Why the reader refused the file of the last load on this thread: the line
// of the fault and what is wrong there ("line 12: ..."); empty after a load
// that the reader did not refuse. The file arrives as bytes, so its name is
// the caller's to add. (The kit this layer stands in for prints such reasons
// to the debugger only; here the game can log them.)
const char* D3DXGetLastXFileError();

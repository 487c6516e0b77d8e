#pragma once
// The default adapter's 32-bit display modes, as SDL reports them for the
// first display, in SDL's order (largest first). A refresh rate of 0 is one
// the screen does not tell.

#include "platform/d3d9/D3D9Records.h"

UINT CountAdapterModes();
bool GetAdapterMode(UINT u32Index, D3DDISPLAYMODE* pMode);
bool GetCurrentAdapterMode(D3DDISPLAYMODE* pMode);
// Whether a mode of exactly this size is listed, at that refresh rate unless
// it is 0 (any rate).
bool HasAdapterMode(UINT u32Width, UINT u32Height, UINT u32RefreshRate = 0);

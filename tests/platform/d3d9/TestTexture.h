#pragma once
// A managed texture of one level for the pixel tests, filled from A8R8G8B8
// values given top row first, as Direct3D stores an image.

#include "platform/d3d9/D3D9.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

inline IDirect3DTexture9* CreateTestTexture(IDirect3DDevice9* pDevice, UINT u32Width, UINT u32Height,
                                            const std::vector<u32>& argb, D3DFORMAT format = D3DFMT_A8R8G8B8)
{
    IDirect3DTexture9* pTexture = nullptr;
    EXPECT_EQ(pDevice->CreateTexture(u32Width, u32Height, 1, 0, format, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
    if (!pTexture)
    {
        return nullptr;
    }
    D3DLOCKED_RECT locked;
    EXPECT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT u32Row = 0; u32Row < u32Height; ++u32Row)
    {
        std::memcpy(static_cast<u8*>(locked.pBits) + static_cast<size_t>(u32Row) * locked.Pitch,
                    argb.data() + static_cast<size_t>(u32Row) * u32Width, u32Width * sizeof(u32));
    }
    EXPECT_EQ(pTexture->UnlockRect(0), D3D_OK);
    return pTexture;
}

#pragma once
// A texture for the pipeline tests, filled from A8R8G8B8 values given top
// row first, as Direct3D stores an image. The layer's own textures come with
// the image loading; this one only needs a GL texture with one level.

#include "platform/d3d9/IDirect3DBaseTexture9.h"

#include <epoxy/gl.h>

#include <vector>

class CTestTexture : public IDirect3DBaseTexture9
{
public:
    static CTestTexture* Create(IDirect3DDevice9* pDevice, UINT u32Width, UINT u32Height,
                                const std::vector<u32>& argb)
    {
        CTestTexture* pTexture = new CTestTexture(pDevice);
        glActiveTexture(GL_TEXTURE0 + D3D9_UPLOAD_TEXTURE_UNIT);
        glBindTexture(GL_TEXTURE_2D, pTexture->GetGLTexture());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, u32Width, u32Height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     argb.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        return pTexture;
    }

private:
    explicit CTestTexture(IDirect3DDevice9* pDevice) : IDirect3DBaseTexture9(pDevice, D3DPOOL_MANAGED) {}
    ~CTestTexture() override = default;
};

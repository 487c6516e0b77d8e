#pragma once
// A level of a render-target texture as a GL framebuffer: the level is its
// colour, and the scene's depth-stencil buffer is its depth whenever the
// target has the back buffer's size, as on the device it stands in for.
// While the back buffer is a framebuffer of the layer's own, its depth
// buffer is attached as it is; while frames go straight into the window,
// whose depth buffer GL cannot attach elsewhere, the target takes a copy of
// it when it is bound and gives back what draws changed when it is left. A
// target of another size has a depth-stencil buffer of its own. That is
// while the device's depth-stencil surface is its automatic one; a surface
// the game made (or none) is attached as it is, whatever the sizes.
//
// Rows run from the bottom, as the back buffer's do, so that the pipeline
// draws into either alike; a texture that is a render target is sampled
// with its coordinates turned over (see IDirect3DBaseTexture9.h).

#include "core/Types.h"

class CGLBackBuffer;

// Where a target's depth and stencil come from: the scene's (the device's
// automatic depth-stencil surface), or the renderbuffer of a surface the game
// made, 0 for none at all.
struct CGLTargetDepth
{
    bool m_bScene = true;
    u32 m_u32Renderbuffer = 0;
};

class CGLRenderTarget
{
public:
    // bFloat: the texture is R32F, one float a pixel.
    CGLRenderTarget(u32 u32Texture, u32 u32Level, u32 u32Width, u32 u32Height, bool bFloat);
    CGLRenderTarget(const CGLRenderTarget&) = delete;
    CGLRenderTarget& operator=(const CGLRenderTarget&) = delete;
    // Frees the GL objects; the device's context is current.
    ~CGLRenderTarget();
    // The GL context went with the objects in it: forget them unfreed.
    void Abandon();

    u32 GetWidth() const { return m_u32Width; }
    u32 GetHeight() const { return m_u32Height; }

    // Makes the target GL's framebuffer, with its depth as above.
    void Bind(const CGLBackBuffer& backBuffer, const CGLTargetDepth& depth);
    // Binds the framebuffer again after something else was bound for a
    // moment (a read-back of the back buffer, a present).
    void Rebind() const;
    // Draws are about to change depth or stencil.
    void NoteDepthWrite() { m_bDepthWritten = true; }
    // Before the back buffer is bound again: a copied depth buffer that
    // draws changed goes back to the window.
    void Leave(const CGLBackBuffer& backBuffer);

    // A8R8G8B8 values (floats for an R32F target), top row first, width x
    // height of them.
    void ReadBack(u32* pPixels) const;

private:
    enum EDepth : u8
    {
        DEPTH_OWN,      // a buffer of its own
        DEPTH_ATTACHED, // the back buffer's own, attached
        DEPTH_COPIED,   // a copy of the window's
        DEPTH_SURFACE,  // a surface's the game made, or none
    };

    void AttachDepth(u32 u32Renderbuffer);
    void CreateOwnDepth();

    u32 m_u32Width = 0;
    u32 m_u32Height = 0;
    u32 m_u32Framebuffer = 0;
    u32 m_u32OwnDepth = 0;
    u32 m_u32AttachedDepth = 0;
    EDepth m_eDepth = DEPTH_OWN;
    bool m_bDepthWritten = false;
    bool m_bFloat = false;
    bool m_bOwned = true;
};

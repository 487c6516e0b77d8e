#pragma once
// The device's back buffer. Frames are drawn straight into the window's own
// framebuffer whenever the window has the back buffer's size: copying every
// frame to the window is what a software rasteriser feels most, as much as
// the whole of an empty frame. While the sizes differ (a mode change the
// window has not caught up with yet, or a window the system would not
// resize) frames go into our own framebuffer (RGBA8 + D24S8) instead, and
// Present stretches it over the window. So do all frames when the window's
// framebuffer lacks the back buffer's format.
//
// Both keep rows bottom row first, as the window does, so that the copy
// needs no flip; the pipeline turns Direct3D's top-down viewport and
// rectangles around, and reading back turns the rows over again.
//
// Present keeps the back buffer's contents (a copy swap effect): our
// framebuffer trivially, the window's own as the GL driver leaves it after
// the swap. The presented image is therefore read from the back buffer, and
// stays what the screen shows until the next write.

#include "core/Types.h"

struct SDL_Window;

class CGLBackBuffer
{
public:
    CGLBackBuffer() = default;
    CGLBackBuffer(const CGLBackBuffer&) = delete;
    CGLBackBuffer& operator=(const CGLBackBuffer&) = delete;
    ~CGLBackBuffer();

    // The back buffer of the given window, whose current size decides where
    // the first frame goes. Cannot fail: without a framebuffer of our own,
    // frames go to the window whatever its size.
    void Create(u32 u32Width, u32 u32Height, SDL_Window* pWindow);
    u32 GetWidth() const { return m_u32Width; }
    u32 GetHeight() const { return m_u32Height; }
    // The depth-stencil renderbuffer while frames go into our framebuffer,
    // 0 while they go into the window's.
    u32 GetDepthStencil() const { return m_bInWindow ? 0 : m_u32DepthStencil; }

    // Before every write. A write that replaces every colour pixel right
    // after a Present starts a frame, which goes wherever the window's size
    // now says, and so does the first write of all; other writes stay where
    // the frame is. May set GL's viewport.
    void PrepareWrite(bool bWholeColor);
    void Bind() const;

    // Copies our framebuffer to the window's when the frame was drawn there,
    // stretched to the window's size; the caller swaps.
    void CopyToWindow() const;
    // After the swap: the back buffer is what the screen shows.
    void Presented() { m_bFrontIsBack = true; }

    // The GL context goes with the objects in it: forget them unfreed.
    void Abandon() { Forget(); }

    // A8R8G8B8 values, top row first, width x height of them.
    void ReadBack(u32* pPixels) const;

private:
    static bool WindowHasBackBufferFormat();
    // Asks the window system for the window's size only when SDL's figure
    // moved or the window did not fit last time: the question is a round trip.
    void LookAtWindow();
    bool CreateFramebuffer();
    void Destroy();
    void Forget();
    void ClearBound() const;

    SDL_Window* m_pWindow = nullptr;
    u32 m_u32Width = 0;
    u32 m_u32Height = 0;
    u32 m_u32Texture = 0;
    u32 m_u32Framebuffer = 0;
    u32 m_u32DepthStencil = 0;
    u32 m_u32WindowWidth = 0;
    u32 m_u32WindowHeight = 0;
    int m_s32SdlWidth = 0;
    int m_s32SdlHeight = 0;
    bool m_bWindowFits = false;
    bool m_bInWindow = false;
    bool m_bFrontIsBack = false;
    bool m_bUnwritten = false; // nothing written since Create
};

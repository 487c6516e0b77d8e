#pragma once
// The device's back buffer and the copy of the last presented image. Two
// colour textures share one depth-stencil buffer: one is drawn into, and
// after Present the same one holds what the screen shows. The next write
// either moves drawing to the other texture (a clear of the whole colour
// buffer, as every frame starts) or copies first, so the presented image
// survives until the next Present without a copy per frame, and the back
// buffer keeps its contents across Present as a copy swap effect does.
//
// Rows are stored top row first, the way Direct3D addresses them; the window
// stores them bottom row first, and Present flips.

#include "core/Types.h"

class CGLBackBuffer
{
public:
    CGLBackBuffer() = default;
    CGLBackBuffer(const CGLBackBuffer&) = delete;
    CGLBackBuffer& operator=(const CGLBackBuffer&) = delete;
    ~CGLBackBuffer();

    bool Create(u32 u32Width, u32 u32Height);
    u32 GetWidth() const { return m_u32Width; }
    u32 GetHeight() const { return m_u32Height; }

    // Binds the drawn framebuffer. bWholeColor tells that the coming write
    // replaces every colour pixel.
    void PrepareWrite(bool bWholeColor);
    void Bind();

    // Copies the back buffer to the window's framebuffer of the given size,
    // stretched when the sizes differ; the caller swaps.
    void CopyToWindow(u32 u32WindowWidth, u32 u32WindowHeight);
    // After the swap: the back buffer is what the screen shows.
    void Presented();
    bool HasPresented() const { return m_bPresented; }

    // The GL context goes with the objects in it: forget them unfreed.
    void Abandon() { Forget(); }

    // A8R8G8B8 values, top row first, width x height of them.
    void ReadBack(u32* pPixels) const;
    void ReadFront(u32* pPixels) const;

private:
    void Destroy();
    void Forget();
    void Read(u32 u32Index, u32* pPixels) const;

    u32 m_u32Width = 0;
    u32 m_u32Height = 0;
    u32 m_u32Textures[2] = {};
    u32 m_u32Framebuffers[2] = {};
    u32 m_u32DepthStencil = 0;
    u32 m_u32Back = 0;
    u32 m_u32Front = 0;
    bool m_bFrontIsBack = false;
    bool m_bPresented = false;
};

#pragma once
// The GL renderbuffer behind a depth-stencil surface that the game made
// (D24S8, as the back buffer's own). It starts at the far plane with a zero
// stencil, as a cleared buffer would, so that a first draw into a target
// that uses it is not hidden by whatever GL left in new storage.

#include "core/Types.h"

class CGLDepthStencil
{
public:
    // The device's context is current.
    CGLDepthStencil(u32 u32Width, u32 u32Height);
    CGLDepthStencil(const CGLDepthStencil&) = delete;
    CGLDepthStencil& operator=(const CGLDepthStencil&) = delete;
    // Frees the renderbuffer; the device's context is current.
    ~CGLDepthStencil();
    // The GL context went with the renderbuffer in it: forget it unfreed.
    void Abandon() { m_u32Renderbuffer = 0; }

    u32 GetRenderbuffer() const { return m_u32Renderbuffer; }

private:
    u32 m_u32Renderbuffer = 0;
};

#pragma once
// The pass that draws a frame's effects into the particle target, which the
// frame then lays over the scene. Most frames draw no effect at all, and on
// the software rasterizer the target's clear, its copy of the scene's depth
// and the full-screen quad cost more than the rest of such a frame. So the
// target is bound only when a particle system is about to draw into it, and
// a pass that drew nothing tells the frame to lay nothing over the scene.
//
// Where effects do show, they mostly cover a small part of the screen: each
// system tells the pass the rectangle its points cover, the frame lays only
// that part of the target over the scene, and the next pass clears only what
// this one left. Outside those rectangles the target stays clear.

#include "platform/d3d9/D3D9.h"

#include <functional>

class IDirect3DSurface9;

class CParticleScreenPass
{
public:
    // Particle systems that draw from now on draw into the target.
    void Begin();
    // A particle system is about to draw: the first time in a pass, the
    // target becomes the device's and what the last pass left in it is
    // cleared. False when it could not be bound; the system then draws
    // nothing.
    bool Enter();
    // A system drew into the target within this rectangle of it.
    void Cover(const D3DRECT& rect);
    // The frame's own target again; true when something was drawn into the
    // particle target, which then holds this frame's effects alone, within
    // Covered().
    bool End();
    // The part of the target that the last pass drew into.
    const D3DRECT& Covered() const { return m_Covered; }
    // The target was made anew: nothing is known of what it holds, and its
    // next pass clears it whole.
    void ForgetTarget();
    // Lays the covered part of the target over the frame through the
    // screen quad; the caller has set the quad's render states, transforms
    // and texture.
    void LayOver() const;
    // A pass's work, made while a level loads so that the device builds
    // what it needs then and not when the first effect shows: the target is
    // taken (and cleared whole the first time), a rectangle of it is cleared
    // as a pass clears what the last one left, and the draw given is made
    // into it. Nothing is laid over the frame.
    void PrepareDraws(const std::function<void()>& draw);

private:
    void Bind();
    void ClearLeftOver(IDirect3DDevice9* pD3DDevice);

    IDirect3DSurface9* m_pOldSurface = nullptr;
    IDirect3DSurface9* m_pSurface = nullptr;
    bool m_bOpen = false;  // between Begin and End
    bool m_bTried = false; // the target was bound, or binding it failed, in this pass
    bool m_bBound = false;
    D3DRECT m_Covered;
    // What earlier passes may have left in the target.
    D3DRECT m_LeftOver;
    bool m_bWholeUnknown = true;
};

extern CParticleScreenPass g_ParticleScreenPass;

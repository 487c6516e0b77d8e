#pragma once
// The pass that draws a frame's effects into the particle target, which the
// frame then lays over the scene. Most frames draw no effect at all, and on
// the software rasterizer the target's clear, its copy of the scene's depth
// and the full-screen quad cost more than the rest of such a frame. So the
// target is bound and cleared only when a particle system is about to draw
// into it, and a pass that drew nothing tells the frame to lay nothing over
// the scene.

class IDirect3DSurface9;

class CParticleScreenPass
{
public:
    // Particle systems that draw from now on draw into the target.
    void Begin();
    // A particle system is about to draw: the first time in a pass, the
    // target becomes the device's and is cleared. False when it could not
    // be bound; the system then draws nothing.
    bool Enter();
    // The frame's own target again; true when something was drawn into the
    // particle target, which then holds this frame's effects alone.
    bool End();

private:
    void Bind();

    IDirect3DSurface9* m_pOldSurface = nullptr;
    IDirect3DSurface9* m_pSurface = nullptr;
    bool m_bOpen = false;  // between Begin and End
    bool m_bTried = false; // the target was bound, or binding it failed, in this pass
    bool m_bBound = false;
};

extern CParticleScreenPass g_ParticleScreenPass;

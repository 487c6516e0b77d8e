#pragma once
// One particle of a particle system; it is drawn as a ParticleVertex
// (display/RenderStates.h).

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

// Room in the vertex buffer that every particle system draws from.
constexpr u32 MAX_PARTICLES = 50000;

struct Particle
{
    float m_fSize = 0.0f;
    D3DXVECTOR3 m_Position;      // system space, or world space for an EMITTER system
    D3DXCOLOR m_Color;           // nominally 0 to 1
    float m_fSizeRate = 0.0f;    // size change per second
    D3DXVECTOR3 m_Velocity;      // units per second
    D3DXVECTOR3 m_Acceleration;  // units per second squared
    D3DXCOLOR m_ColorRate;       // colour change per second
    // The age at which a running fade of the property began; 0 for none.
    float m_fSizeFadeStart = 0.0f;
    float m_fColorFadeStart = 0.0f;
    float m_fPosFadeStart = 0.0f;
    float m_fAge = 0.0f;         // seconds
    bool m_bAlive = false;
};

#pragma once
// An effect's light. All effect lights share one light description,
// g_EffectLight (kept with the mesh lighting that reads it), which the light
// started last owns; a light that has lost it stops at its next Update or
// FadeOut. The owner writes its position and, while fading, its dimming
// colour into the description and sets it as device light 3, which the
// cel-shaded drawing of animated meshes reads.

#include "graphics/MeshLighting.h"
#include "particles/EffectObject.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DX9Math.h"

class CEffectLight : public CEffectObject
{
public:
    // A new light puts g_EffectLight back to a bare point light with
    // Attenuation1 1; copies leave it alone.
    CEffectLight();
    CEffectLight(const CEffectLight&) = default;
    CEffectLight& operator=(const CEffectLight&) = default;

    void Update() override;
    void Start() override;
    void Stop() override;
    // Gives g_EffectLight this light's colour and stops.
    void Reset() override;
    // Dims g_EffectLight to black over the time, when this light owns it.
    void FadeOut(float fSeconds) override;

    D3DXCOLOR m_Color;    // "Light" of the definition
    D3DXCOLOR m_FadeRate; // diffuse change per second while fading

    // Device light that the effect light is set as.
    static constexpr DWORD DEVICE_LIGHT_INDEX = 3;
};

extern CEffectLight* g_EffectLightOwner;

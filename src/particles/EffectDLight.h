#pragma once
// An effect light with a device light of its own from g_LightPool, held
// while it runs. No definition keyword makes one.

#include "particles/EffectObject.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DX9Math.h"

class CEffectDLight : public CEffectObject
{
public:
    CEffectDLight();

    void Update() override;
    void Start() override;
    void Stop() override;
    void FadeOut(float fSeconds) override;

    int m_iLightIndex = -1; // pool slot; -1 for none
    D3DLIGHT9 m_Light;
    D3DXCOLOR m_FadeRate;
};

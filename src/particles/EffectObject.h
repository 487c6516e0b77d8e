#pragma once
// Base of everything an effect owns: its particle systems and its light.
// An object is placed by a position, started at an effect time, may follow
// a matrix that it does not own, and runs while it is active.

#include "platform/d3dx9/D3DX9Math.h"

class CEffectObject
{
public:
    CEffectObject() = default;
    CEffectObject(const CEffectObject&) = default;
    CEffectObject& operator=(const CEffectObject&) = default;
    virtual ~CEffectObject() = default;

    virtual void Render() {}
    virtual void Update() {}
    virtual void Start()
    {
        m_bActive = true;
        m_bStarted = true;
    }
    virtual void Stop() { m_bActive = false; }
    virtual void Reset()
    {
        m_bFading = false;
        m_fFadeTime = 0.0f;
        m_bStarted = false;
    }
    virtual void FadeOut(float fSeconds)
    {
        m_bFading = true;
        m_fFadeTime = fSeconds;
    }

    D3DXVECTOR3 m_Position;
    float m_fStartTime = 0.0f;  // effect time at which the effect starts the object
    bool m_bStarted = false;    // started since the last Reset
    bool m_bFading = false;
    float m_fFadeTime = 0.0f;   // seconds of fading left
    const D3DXMATRIX* m_pAttachMatrix = nullptr;
    bool m_bActive = false;
};

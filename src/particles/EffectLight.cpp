/*
 * Drives the one light description that all effect lights share: the light started last takes
 * ownership through g_EffectLightOwner, and only the owner dims it, moves it to its attachment and
 * sets it on the device in Update. A light that finds another owner stops. Stop clears the owner
 * only when it is this light, so stopping an older light never takes ownership from a newer one.
 */
#include "particles/EffectLight.h"

#include "core/FrameTimer.h"
#include "display/Display.h"
#include "platform/d3d9/D3D9.h"

CEffectLight* g_EffectLightOwner = nullptr;

CEffectLight::CEffectLight()
{
    g_EffectLight = D3DLIGHT9();
    g_EffectLight.Type = D3DLIGHT_POINT;
    g_EffectLight.Attenuation1 = 1.0f;
}

void CEffectLight::Start()
{
    if (m_bActive)
    {
        return;
    }
    m_bActive = true;
    m_bStarted = true;
    g_EffectLightOwner = this;
}

void CEffectLight::Stop()
{
    if (!m_bActive)
    {
        return;
    }
    m_bActive = false;
    if (g_EffectLightOwner == this)
    {
        g_EffectLightOwner = nullptr;
    }
}

void CEffectLight::Reset()
{
    g_EffectLight.Diffuse = m_Color;
    Stop();
    m_bFading = false;
    m_fFadeTime = 0.0f;
    m_bStarted = false;
}

void CEffectLight::FadeOut(float fSeconds)
{
    if (!m_bActive)
    {
        return;
    }
    if (g_EffectLightOwner != this)
    {
        Stop();
        return;
    }
    m_bFading = true;
    m_fFadeTime = fSeconds;
    // Example: a red of 0.8 over the effect's 1 second fade gives 0.8 per second, so a 0.25 s
    // frame leaves 0.6.
    m_FadeRate = D3DXCOLOR(g_EffectLight.Diffuse) / fSeconds;
}

void CEffectLight::Update()
{
    if (!m_bActive)
    {
        return;
    }
    if (g_EffectLightOwner != this)
    {
        Stop();
        return;
    }
    if (m_bFading)
    {
        const float fDelta = GetGameDelta();
        m_fFadeTime -= fDelta;
        g_EffectLight.Diffuse = D3DXCOLOR(g_EffectLight.Diffuse) - m_FadeRate * fDelta;
        if (m_fFadeTime <= 0.0f)
        {
            Stop();
            return;
        }
    }
    if (m_pAttachMatrix)
    {
        g_EffectLight.Position = D3DXVECTOR3(m_pAttachMatrix->_41, m_pAttachMatrix->_42, m_pAttachMatrix->_43);
    }
    // The device's answer changes nothing here.
    if (IDirect3DDevice9* pDevice = g_Display.GetD3DDevice())
    {
        pDevice->SetLight(DEVICE_LIGHT_INDEX, &g_EffectLight);
    }
}

/*
 * Gives an effect light a device light of its own: Start takes a slot from g_LightPool and
 * switches it on, Update writes the fading colour and the attached position into the slot each
 * frame, and Stop, also reached when a fade runs out, switches the slot off and hands it back to
 * the pool.
 */
#include "particles/EffectDLight.h"

#include "core/FrameTimer.h"
#include "particles/LightPool.h"

CEffectDLight::CEffectDLight()
{
    m_Light.Type = D3DLIGHT_POINT;
    m_Light.Attenuation1 = 1.0f;
}

void CEffectDLight::Start()
{
    if (m_bActive)
    {
        return;
    }
    // With the pool empty this is -1; the light still runs, fades and stops, but the pool ignores
    // every call for it.
    m_iLightIndex = g_LightPool.AllocLight();
    g_LightPool.EnableLight(m_iLightIndex);
    m_bActive = true;
    m_bStarted = true;
}

void CEffectDLight::Stop()
{
    if (!m_bActive)
    {
        return;
    }
    if (m_iLightIndex != -1)
    {
        g_LightPool.DisableLight(m_iLightIndex);
        g_LightPool.FreeLight(m_iLightIndex);
        m_iLightIndex = -1;
    }
    m_bActive = false;
}

void CEffectDLight::FadeOut(float fSeconds)
{
    if (!m_bActive)
    {
        return;
    }
    m_fFadeTime = fSeconds;
    m_bFading = true;
    if (m_iLightIndex != -1)
    {
        m_FadeRate = D3DXCOLOR(m_Light.Diffuse) / fSeconds;
    }
}

void CEffectDLight::Update()
{
    if (!m_bActive)
    {
        return;
    }
    if (m_bFading)
    {
        const float fDelta = GetGameDelta();
        m_fFadeTime -= fDelta;
        m_Light.Diffuse = D3DXCOLOR(m_Light.Diffuse) - m_FadeRate * fDelta;
        if (m_fFadeTime <= 0.0f)
        {
            Stop();
            return;
        }
    }
    if (m_iLightIndex == -1)
    {
        return;
    }
    if (m_pAttachMatrix)
    {
        m_Light.Position = D3DXVECTOR3(m_pAttachMatrix->_41, m_pAttachMatrix->_42, m_pAttachMatrix->_43);
    }
    g_LightPool.SetLightDesc(m_iLightIndex, m_Light);
}

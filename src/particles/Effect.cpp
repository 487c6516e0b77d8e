/*
 * An effect groups particle systems looked up in the asset registry, plus an optional light, and
 * is read from an "EffectSystem" block whose definition tokens go to ParseKeywords. Play only
 * marks the effect as playing. Each Update advances the effect's clock, updates the light and the
 * systems, and starts each system whose start time has come; it calls Stop once nothing is
 * running.
 */
#include "particles/Effect.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/FrameTimer.h"
#include "particles/DefinitionFile.h"

CEffect::CEffect()
{
    CEffect::Clear();
}

bool CEffect::Clear()
{
    m_bPlaying = false;
    m_fTime = 0.0f;
    m_pAttachMatrix = nullptr;
    m_bHasLight = false;
    return CStdInterface::Clear();
}

bool CEffect::Init(CDataBuffer& buffer)
{
    // The check is on m_bReady, so an effect is read only once.
    if (m_bReady)
    {
        return false;
    }
    Clear();
    if (!ReadDefinitionBlock(buffer, "EffectSystem", *this))
    {
        return false;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CEffect::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("ParticleSystem"))
    {
        // Going past MAX_EFFECT_SYSTEMS ends the program. Position, StartTime and StopTime below
        // apply to the system added last.
        if (m_ParticleSystems.size() >= MAX_EFFECT_SYSTEMS)
        {
            FatalError("Effect \"%s\" in \"%s\" has more than %u particle systems", m_Name.c_str(),
                       buffer.m_FileName.c_str(), static_cast<unsigned>(MAX_EFFECT_SYSTEMS));
        }
        CParticleSystem* pSystem = nullptr;
        FindAsset<CParticleSystem>(g_AssetRegistry, buffer.GetString(), pSystem, true);
        m_ParticleSystems.push_back(*pSystem);
        return true;
    }
    // Before any system these consume their keyword alone: the number left
    // behind ends the definition.
    if (buffer.IsToken("Position"))
    {
        if (!m_ParticleSystems.empty())
        {
            D3DXVECTOR3 position;
            buffer.GetVector3(position);
            m_ParticleSystems.back().SetPosition(position);
        }
        return true;
    }
    if (buffer.IsToken("StartTime"))
    {
        if (!m_ParticleSystems.empty())
        {
            m_ParticleSystems.back().m_fStartTime = buffer.GetFloat();
        }
        return true;
    }
    if (buffer.IsToken("StopTime"))
    {
        if (!m_ParticleSystems.empty())
        {
            // The stop time is read only to move past it; it is not stored.
            buffer.GetFloat();
        }
        return true;
    }
    if (buffer.IsToken("Light"))
    {
        ReadLight(buffer);
        return true;
    }
    return false;
}

void CEffect::ReadLight(CDataBuffer& buffer)
{
    m_bHasLight = true;
    // A label token comes before each value and is skipped. Position, range and attenuation go
    // into the shared g_EffectLight, so the last Light block read sets them for every effect; only
    // the colour is kept in m_Light.
    buffer.NextToken(); // a label
    D3DXVECTOR3 position;
    buffer.GetVector3(position);
    g_EffectLight.Position = position;
    buffer.NextToken();
    D3DXVECTOR4 color;
    buffer.GetVector4(color);
    m_Light.m_Color = D3DXCOLOR(color.x, color.y, color.z, color.w);
    buffer.NextToken();
    g_EffectLight.Range = buffer.GetFloat();
    buffer.NextToken();
    g_EffectLight.Attenuation1 = buffer.GetFloat();
    g_EffectLight.Direction = D3DXVECTOR3(1.0f, 0.0f, 1.0f);
}

void CEffect::Play()
{
    m_bPlaying = true;
    if (m_bHasLight)
    {
        m_Light.Start();
    }
}

void CEffect::Stop()
{
    m_bPlaying = false;
    for (CParticleSystem& system : m_ParticleSystems)
    {
        system.Stop();
    }
    if (m_bHasLight)
    {
        m_Light.Stop();
    }
}

void CEffect::Reset()
{
    // Only Reset puts the clock back to 0; Stop leaves it as it is.
    m_fTime = 0.0f;
    for (CParticleSystem& system : m_ParticleSystems)
    {
        system.Reset();
    }
    if (m_bHasLight)
    {
        m_Light.Reset();
    }
}

void CEffect::FadeOut()
{
    // Fading leaves m_bPlaying set. Update calls Stop once no system is active any more.
    for (CParticleSystem& system : m_ParticleSystems)
    {
        system.FadeOut(FADE_OUT_SECONDS);
    }
    if (m_bHasLight)
    {
        m_Light.FadeOut(FADE_OUT_SECONDS);
    }
}

void CEffect::AttachTo(const D3DXMATRIX* pMatrix)
{
    for (CParticleSystem& system : m_ParticleSystems)
    {
        // Only the pointer is stored, so the matrix must outlive the attachment. SetTransform
        // points everything at the effect's own m_Transform.
        system.m_pAttachMatrix = pMatrix;
    }
    m_Light.m_pAttachMatrix = pMatrix;
    m_pAttachMatrix = pMatrix;
}

void CEffect::Detach()
{
    AttachTo(nullptr);
}

void CEffect::SetTransform(const D3DXMATRIX& matrix)
{
    m_Transform = matrix;
    AttachTo(&m_Transform);
}

void CEffect::Update()
{
    if (!m_bPlaying)
    {
        return;
    }
    m_fTime += GetGameDelta();
    if (m_bHasLight)
    {
        m_Light.Update();
    }
    // Counts the systems that are active or were started in this frame; a system still waiting for
    // its start time is not counted. With start times 0 and 3 and the first system finished at 2
    // seconds, the effect stops at 2 and the second system never starts. An effect with no systems
    // stops on its first Update.
    u32 u32Running = 0;
    for (CParticleSystem& system : m_ParticleSystems)
    {
        system.Update();
        if (system.m_bActive)
        {
            ++u32Running;
        }
        else if (!system.m_bStarted && system.m_fStartTime <= m_fTime)
        {
            // First updated in the next frame.
            system.Start();
            ++u32Running;
        }
    }
    if (u32Running == 0)
    {
        Stop();
    }
}

void CEffect::Render()
{
    for (CParticleSystem& system : m_ParticleSystems)
    {
        system.Render();
    }
}

// Drawing of particle systems: the shared vertex buffer, the render target
// the particles of a frame go into with its screen quad, and each system's
// point list.

#include "core/ReleaseAndForget.h"
#include "particles/ParticleSystem.h"

#include "core/FrameTimer.h"
#include "core/Log.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "graphics/TexQuadManager.h"
#include "graphics/Texture.h"
#include "particles/ParticleScreenPass.h"
#include "particles/PointSpriteCover.h"
#include "platform/d3d9/D3D9.h"

IDirect3DTexture9* CParticleSystem::s_pScreenTexture = nullptr;
CTexture g_ParticleScreenTexture;
CTexQuadManager g_ParticleScreenQuads;

namespace
{
const char* const RENDER_LABEL = "CParticleSystem::Render";

// A colour channel as a byte: 255 from 1 up, 0 from 0 down and for no
// number at all, else rounded.
u32 ChannelByte(float fChannel)
{
    if (fChannel >= 1.0f)
    {
        return 255;
    }
    if (!(fChannel > 0.0f))
    {
        return 0;
    }
    return static_cast<u32>(fChannel * 255.0f + 0.5f);
}

u32 PackColor(const D3DXCOLOR& color)
{
    return (ChannelByte(color.a) << 24) | (ChannelByte(color.r) << 16) | (ChannelByte(color.g) << 8) |
           ChannelByte(color.b);
}
} // namespace

bool CParticleSystem::InitVertexBuffer()
{
    if (m_pVB)
    {
        return true;
    }
    const HRESULT hr = g_Display.GetD3DDevice()->CreateVertexBuffer(
        MAX_PARTICLES * sizeof(ParticleVertex), D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, ParticleVertex::FVF,
        D3DPOOL_SYSTEMMEM, &m_pVB, nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CParticleSystem::InitVertexBuffer",
                    "Error in g_Display.GetD3DDevice( )->CreateVertexBuffer ( MAX_PARTICLES * sizeof( ParticleVertex "
                    "), D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, ParticleVertex::FVF, D3DPOOL_SYSTEMMEM, &m_pVB, NULL )",
                    hr);
        return false;
    }
    return true;
}

void CParticleSystem::ReleaseVertexBuffer()
{
    ReleaseAndForget(m_pVB);
}

bool CParticleSystem::CreateScreenTexture()
{
    const DisplayMode& mode = g_Display.GetCurrentMode();
    const HRESULT hr = g_Display.GetD3DDevice()->CreateTexture(mode.Width, mode.Height, 1, D3DUSAGE_RENDERTARGET,
                                                               D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &s_pScreenTexture,
                                                               nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CParticleSystem::CreateScreenTexture",
                    "Error in g_Display.GetD3DDevice( )->CreateTexture( width, height, 1, D3DUSAGE_RENDERTARGET, "
                    "D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &s_pScreenTexture, NULL )",
                    hr);
        s_pScreenTexture = nullptr;
        return false;
    }
    g_ParticleScreenTexture.CreateFromTexture(s_pScreenTexture);
    g_ParticleScreenQuads.Release();
    g_ParticleScreenQuads.Clear();
    g_ParticleScreenQuads.AddQuad(D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                                  D3DXVECTOR3(static_cast<float>(mode.Width), static_cast<float>(mode.Height), 0.0f),
                                  &g_ParticleScreenTexture);
    g_ParticleScreenQuads.UpdateVertexBuffer();
    g_ParticleScreenPass.ForgetTarget();
    return true;
}

void CParticleSystem::ReleaseScreenTexture()
{
    if (!s_pScreenTexture)
    {
        return;
    }
    // The screen quad leaves the target bound to stage 0, where the device
    // would keep it alive and refuse the reset that follows.
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    IDirect3DBaseTexture9* pBound = nullptr;
    if (pDevice && SUCCEEDED(pDevice->GetTexture(0, &pBound)) && pBound)
    {
        if (pBound == s_pScreenTexture)
        {
            pDevice->SetTexture(0, nullptr);
        }
        pBound->Release();
    }
    s_pScreenTexture->Release();
    s_pScreenTexture = nullptr;
    // The wrapper held no reference of its own: it must not release the
    // texture a second time when it goes at exit.
    g_ParticleScreenTexture.Clear();
}

void CParticleSystem::Render()
{
    if (!m_bActive || m_u32AliveParticles == 0 || !m_pVB)
    {
        return;
    }
    ComputeWorldMatrix(GetGameDelta());
    IDirect3DDevice9* pDev = g_Display.GetD3DDevice();
    // Where the points land is known before the particle target is taken:
    // a system out of view takes no target and draws nothing. The game sets
    // no viewport of its own, so the particle target's is the frame's.
    CPointSpriteCover cover;
    cover.Begin(pDev, m_Matrix);
    if (!FillVertices(cover) || IsEmptyRect(cover.Rect()) || !g_ParticleScreenPass.Enter())
    {
        return;
    }
    g_ParticleScreenPass.Cover(cover.Rect());
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in pDev->SetTransform( D3DTS_WORLD, &m_Matrix )",
                        pDev->SetTransform(D3DTS_WORLD, &m_Matrix));
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in pDev->SetTexture( 0, m_pTexture->GetTexture( ) )",
                        pDev->SetTexture(0, m_pTexture->GetTexture()));
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in pDev->SetStreamSource( 0, m_pVB, 0, sizeof(ParticleVertex) )",
                        pDev->SetStreamSource(0, m_pVB, 0, sizeof(ParticleVertex)));
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in pDev->DrawPrimitive( D3DPT_POINTLIST, 0, m_u32AliveParticles )",
                        pDev->DrawPrimitive(D3DPT_POINTLIST, 0, m_u32AliveParticles));
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in pDev->SetStreamSource( 0, NULL, 0, 0 )",
                        pDev->SetStreamSource(0, nullptr, 0, 0));
}

void CParticleSystem::PrepareRender() const
{
    if (!m_pVB || !m_pTexture)
    {
        return;
    }
    IDirect3DDevice9* pDev = g_Display.GetD3DDevice();
    pDev->SetTexture(0, m_pTexture->GetTexture());
    pDev->SetStreamSource(0, m_pVB, 0, sizeof(ParticleVertex));
    pDev->DrawPrimitive(D3DPT_POINTLIST, 0, 1);
    pDev->SetStreamSource(0, nullptr, 0, 0);
}

void CParticleSystem::ComputeWorldMatrix(float fDelta)
{
    if (m_eFollowType == FOLLOW_EMITTER)
    {
        // The particles were placed in world space as they were emitted.
        D3DXMatrixIdentity(&m_Matrix);
        return;
    }
    m_Rotation += m_RotationDelta * fDelta;
    D3DXMATRIX rotation;
    D3DXMatrixRotationYawPitchRoll(&rotation, m_Rotation.x, m_Rotation.y, m_Rotation.z);
    D3DXMatrixMultiply(&m_Matrix, &rotation, &m_TranslationMatrix);
    if (m_eFollowType == FOLLOW_SYSTEM && m_pAttachMatrix)
    {
        D3DXMatrixMultiply(&m_Matrix, m_pAttachMatrix, &m_Matrix);
    }
}

bool CParticleSystem::FillVertices(CPointSpriteCover& cover)
{
    ParticleVertex* pVerts = nullptr;
    // Each system refills the buffer from its start: the store the previous
    // system drew from is let go rather than waited for.
    const HRESULT hr = m_pVB->Lock(0, m_u32AliveParticles * sizeof(ParticleVertex), reinterpret_cast<void**>(&pVerts),
                                   D3DLOCK_DISCARD);
    if (FAILED(hr))
    {
        g_Log.Write(RENDER_LABEL,
                    "Error in m_pVB->Lock( 0, m_u32AliveParticles * sizeof( ParticleVertex ), (void **)&pVerts, 0 )",
                    hr);
        return false;
    }
    ParticleVertex* pOut = pVerts;
    const ParticleVertex* pEnd = pVerts + m_u32AliveParticles;
    for (u32 i = 0; i < m_u32MaxParticles && pOut != pEnd; ++i)
    {
        const Particle& particle = m_pParticles[i];
        if (!particle.m_bAlive)
        {
            continue;
        }
        *pOut++ = {particle.m_Position.x, particle.m_Position.y, particle.m_Position.z, particle.m_fSize,
                   PackColor(particle.m_Color)};
        cover.Add(particle.m_Position, particle.m_fSize);
    }
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in m_pVB->Unlock( )", m_pVB->Unlock());
    return true;
}

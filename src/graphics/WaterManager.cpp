#include "graphics/WaterManager.h"

#include "app/Game.h"
#include "core/Log.h"
#include "display/Display.h"
#include "graphics/TexQuadManager.h"
#include "graphics/Texture.h"
#include "platform/d3d9/D3D9.h"

#include <algorithm>

namespace
{
const char* const RENDER_LABEL = "CWaterManager::Render";

void LogFailure(HRESULT hr, const char* message)
{
    if (FAILED(hr))
    {
        g_Log.Write(RENDER_LABEL, message, hr);
    }
}
} // namespace

bool CWaterManager::Clear()
{
    m_pTexture = nullptr;
    m_pVertexBuffer = nullptr;
    m_Quads.clear();
    m_u32VertexCount = 0;
    return CStdInterface::Clear();
}

bool CWaterManager::Release()
{
    if (m_pVertexBuffer)
    {
        m_pVertexBuffer->Release();
        m_pVertexBuffer = nullptr;
    }
    return CStdInterface::Clear();
}

bool CWaterManager::Init()
{
    if (m_bInit)
    {
        return false;
    }
    Clear();
    m_bInit = true;
    return true;
}

void CWaterManager::AddWater(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float fScrollU, float fScrollV)
{
    const D3DXVECTOR3 diagonal = b - a;
    const float fRepeats = TEXTURE_REPEAT * D3DXVec3Length(&diagonal);
    WaterQuad quad;
    for (u32 i = 0; i < 4; ++i)
    {
        WaterVertex& vertex = quad.m_Vertices[i];
        SetQuadCorner(i, a, b, fRepeats, &vertex.x, &vertex.u);
        vertex.color = WATER_COLOR;
    }
    quad.m_fScrollU = fScrollU;
    quad.m_fScrollV = fScrollV;
    m_Quads.push_back(quad);
    m_u32VertexCount += 4;
    m_bReady = false;
}

void CWaterManager::UpdateVertexBuffer()
{
    if (m_bReady || m_u32VertexCount == 0)
    {
        return;
    }
    std::stable_sort(m_Quads.begin(), m_Quads.end(), [](const WaterQuad& first, const WaterQuad& second) {
        return first.m_Vertices[3].z > second.m_Vertices[3].z;
    });
    if (m_pVertexBuffer)
    {
        m_pVertexBuffer->Release();
        m_pVertexBuffer = nullptr;
    }
    const u32 u32BufferSize = m_u32VertexCount * sizeof(WaterVertex);
    const HRESULT hr = g_Display.GetD3DDevice()->CreateVertexBuffer(
        u32BufferSize, D3DUSAGE_WRITEONLY, WaterVertex::FVF, D3DPOOL_MANAGED, &m_pVertexBuffer, nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CWaterManager::UpdateVertexBuffer",
                    "Error in g_Display.GetD3DDevice( )->CreateVertexBuffer( u32BufferSize, D3DUSAGE_WRITEONLY, "
                    "WaterVertex::FVF, D3DPOOL_MANAGED, &m_pVertexBuffer, NULL )",
                    hr);
        return;
    }
    m_bReady = true;
}

void CWaterManager::Update()
{
    if (!m_bReady || m_u32VertexCount == 0)
    {
        return;
    }
    const float fDelta = g_Game.m_f32GameDelta;
    for (WaterQuad& quad : m_Quads)
    {
        // Grows without bound; the texture address mode repeats it.
        for (WaterVertex& vertex : quad.m_Vertices)
        {
            vertex.u += fDelta * quad.m_fScrollU;
            vertex.v += fDelta * quad.m_fScrollV;
        }
    }
}

void CWaterManager::Render()
{
    if (!m_bReady || m_u32VertexCount == 0)
    {
        return;
    }
    IDirect3DDevice9* pD3DDevice = g_Display.GetD3DDevice();
    LogFailure(pD3DDevice->SetFVF(WaterVertex::FVF), "Error in pD3DDevice->SetFVF( WaterVertex::FVF )");
    LogFailure(pD3DDevice->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(WaterVertex)),
               "Error in pD3DDevice->SetStreamSource( 0, m_pVertexBuffer, 0, sizeof( WaterVertex ) )");
    LogFailure(pD3DDevice->SetTexture(0, m_pTexture ? m_pTexture->GetTexture() : nullptr),
               "Error in pD3DDevice->SetTexture( 0, m_pTexture->GetTexture( ) )");
    WaterVertex* pVertBufCur = nullptr;
    HRESULT hr = m_pVertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&pVertBufCur), D3DLOCK_DISCARD);
    if (FAILED(hr))
    {
        g_Log.Write(RENDER_LABEL, "Error in m_pVertexBuffer->Lock( 0, 0, (void **)&pVertBufCur, 0 )", hr);
        return;
    }
    for (const WaterQuad& quad : m_Quads)
    {
        pVertBufCur = std::copy(std::begin(quad.m_Vertices), std::end(quad.m_Vertices), pVertBufCur);
    }
    LogFailure(m_pVertexBuffer->Unlock(), "Error in m_pVertexBuffer->Unlock( )");
    for (u32 u32CurVert = 0; u32CurVert < m_u32VertexCount; u32CurVert += 4)
    {
        LogFailure(pD3DDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, u32CurVert, 2),
                   "Error in pD3DDevice->DrawPrimitive( D3DPT_TRIANGLESTRIP, u32CurVert, 2 )");
    }
    LogFailure(pD3DDevice->SetStreamSource(0, nullptr, 0, 0), "Error in pD3DDevice->SetStreamSource( 0, NULL, 0, 0 )");
}

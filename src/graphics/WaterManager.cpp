/*
 * Keeps the water quads, their vertex buffer and the one texture they share. AddWater lays out a
 * quad and marks the batch stale. UpdateVertexBuffer then sorts the quads and makes a buffer of
 * the right size, which marks the batch ready. Update scrolls the texture coordinates held in
 * m_Quads, and Render copies every quad into the buffer and draws it. Update and Render do nothing
 * until a buffer has been made after the last AddWater.
 */
#include "graphics/WaterManager.h"

#include "core/FrameTimer.h"
#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "graphics/TexQuadManager.h"
#include "graphics/Texture.h"
#include "platform/d3d9/D3D9.h"

#include <algorithm>

namespace
{
const char* const RENDER_LABEL = "CWaterManager::Render";
} // namespace

bool CWaterManager::Clear()
{
    m_pTexture = nullptr;
    m_pVertexBuffer = nullptr;
    m_Quads.clear();
    m_u32VertexCount = 0;
    return CStdInterface::Clear();
}

// Only the buffer is released; the quads, the vertex count and the texture pointer stay until
// Clear.
bool CWaterManager::Release()
{
    ReleaseAndForget(m_pVertexBuffer);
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
    // A quad whose corners lie 40 units apart gets 0.05 × 40 = 2 repeats, so its texture
    // coordinates run from 0 to 2.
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
    // The quads are sorted here, but the buffer is left unfilled, since Render fills it each frame
    // in this order.
    SortBackToFront(m_Quads);
    ReleaseAndForget(m_pVertexBuffer);
    // Three quads make 12 vertices of 24 bytes each, a buffer of 288 bytes.
    const u32 u32BufferSize = m_u32VertexCount * sizeof(WaterVertex);
    const HRESULT hr = g_Display.GetD3DDevice()->CreateVertexBuffer(
        u32BufferSize, D3DUSAGE_WRITEONLY, WaterVertex::FVF, D3DPOOL_MANAGED, &m_pVertexBuffer, nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CWaterManager::UpdateVertexBuffer",
                    "Error in g_Display.GetD3DDevice( )->CreateVertexBuffer( u32BufferSize, D3DUSAGE_WRITEONLY, "
                    "WaterVertex::FVF, D3DPOOL_MANAGED, &m_pVertexBuffer, NULL )",
                    hr);
        // The batch stays stale, so nothing is drawn and the next call tries again.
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
    // With a scroll of 0.5 and a delta of 0.02, every vertex of the quad moves by 0.01 in u.
    const float fDelta = GetGameDelta();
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
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in pD3DDevice->SetFVF( WaterVertex::FVF )",
                        pD3DDevice->SetFVF(WaterVertex::FVF));
    g_Log.WriteIfFailed(RENDER_LABEL,
                        "Error in pD3DDevice->SetStreamSource( 0, m_pVertexBuffer, 0, sizeof( WaterVertex ) )",
                        pD3DDevice->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(WaterVertex)));
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in pD3DDevice->SetTexture( 0, m_pTexture->GetTexture( ) )",
                        pD3DDevice->SetTexture(0, m_pTexture ? m_pTexture->GetTexture() : nullptr));
    WaterVertex* pVertBufCur = nullptr;
    // Offset and size of zero lock the whole buffer; every vertex is written anew below.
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
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in m_pVertexBuffer->Unlock( )", m_pVertexBuffer->Unlock());
    // Each quad owns four vertices in a row, drawn as two triangles starting at its first vertex.
    for (u32 u32CurVert = 0; u32CurVert < m_u32VertexCount; u32CurVert += 4)
    {
        g_Log.WriteIfFailed(RENDER_LABEL, "Error in pD3DDevice->DrawPrimitive( D3DPT_TRIANGLESTRIP, u32CurVert, 2 )",
                            pD3DDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, u32CurVert, 2));
    }
    // The stream is unbound so the device holds no pointer to this buffer after the draws.
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in pD3DDevice->SetStreamSource( 0, NULL, 0, 0 )",
                        pD3DDevice->SetStreamSource(0, nullptr, 0, 0));
}

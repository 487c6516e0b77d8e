/*
 * Batches textured quads. AddQuad stores four corners a quad and marks the batch stale,
 * UpdateVertexBuffer rebuilds one vertex buffer from the whole list, and Render draws each quad as
 * a two-triangle strip. m_bReady means the buffer matches m_Quads, so nothing is drawn between an
 * AddQuad and the next successful rebuild. The buffer follows the list order, so Render finds each
 * quad four vertices after the last.
 */
#include "graphics/TexQuadManager.h"

#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "graphics/Texture.h"
#include "platform/d3d9/D3D9.h"

#include <algorithm>

namespace
{
const char* const RENDER_LABEL = "CTexQuadManager::Render";
} // namespace

// Vertex 0 takes B's x, y and z, vertex 1 A's x with B's y and z, vertex 2 B's x with A's y and z,
// and vertex 3 all of A's. With A = (0,0,0), B = (2,1,0) and scale 1, the strip runs (2,1), (0,1),
// (2,0), (0,0) with texture coordinates (1,1), (0,1), (1,0), (0,0).
void SetQuadCorner(u32 u32Vertex, const D3DXVECTOR3& a, const D3DXVECTOR3& b, float fTextureScale, float* pPosition,
                   float* pTexCoords)
{
    const bool bRight = (u32Vertex & 1) == 0; // vertices 0 and 2 take B's x
    const bool bBottom = u32Vertex < 2;       // vertices 0 and 1 take B's height and depth
    pPosition[0] = bRight ? b.x : a.x;
    pPosition[1] = bBottom ? b.y : a.y;
    pPosition[2] = bBottom ? b.z : a.z;
    pTexCoords[0] = bRight ? fTextureScale : 0.0f;
    pTexCoords[1] = bBottom ? fTextureScale : 0.0f;
}

bool CTexQuadManager::Clear()
{
    m_pVertexBuffer = nullptr;
    m_Quads.clear();
    m_u32VertexCount = 0;
    return CStdInterface::Clear();
}

bool CTexQuadManager::Release()
{
    ReleaseAndForget(m_pVertexBuffer);
    return CStdInterface::Clear();
}

bool CTexQuadManager::Init()
{
    if (m_bInit)
    {
        return false;
    }
    Clear();
    m_bInit = true;
    return true;
}

void CTexQuadManager::AddQuad(const D3DXVECTOR3& a, const D3DXVECTOR3& b, CTexture* pTexture)
{
    TexQuad quad;
    quad.m_pTexture = pTexture;
    for (u32 i = 0; i < 4; ++i)
    {
        TexQuadVertex& vertex = quad.m_Vertices[i];
        SetQuadCorner(i, a, b, 1.0f, &vertex.x, &vertex.u);
    }
    m_Quads.push_back(quad);
    m_u32VertexCount += 4;
    // The batch stays stale until the next UpdateVertexBuffer rebuilds it.
    m_bReady = false;
}

void CTexQuadManager::UpdateVertexBuffer()
{
    if (m_bReady || m_u32VertexCount == 0)
    {
        return;
    }
    // The list is reordered before copying, so the buffer and Render's later loop share one order.
    SortBackToFront(m_Quads);
    ReleaseAndForget(m_pVertexBuffer);
    // For example, three quads give 12 vertices; the buffer is made anew at the current size on
    // every rebuild.
    const u32 u32BufferSize = m_u32VertexCount * sizeof(TexQuadVertex);
    HRESULT hr = g_Display.GetD3DDevice()->CreateVertexBuffer(u32BufferSize, D3DUSAGE_WRITEONLY, TexQuadVertex::FVF,
                                                              D3DPOOL_MANAGED, &m_pVertexBuffer, nullptr);
    if (FAILED(hr))
    {
        // The batch stays stale and draws nothing.
        g_Log.Write("CTexQuadManager::UpdateVertexBuffer",
                    "Error in g_Display.GetD3DDevice( )->CreateVertexBuffer( u32BufferSize, D3DUSAGE_WRITEONLY, "
                    "TexQuadVertex::FVF, D3DPOOL_MANAGED, &m_pVertexBuffer, NULL )",
                    hr);
        return;
    }
    TexQuadVertex* pVertBufCur = nullptr;
    // A size of 0 locks the whole buffer.
    hr = m_pVertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&pVertBufCur), 0);
    if (FAILED(hr))
    {
        g_Log.Write("CTexQuadManager::UpdateVertexBuffer",
                    "Error in m_pVertexBuffer->Lock( 0, 0, (void **)&pVertBufCur, 0 )", hr);
        return;
    }
    for (const TexQuad& quad : m_Quads)
    {
        pVertBufCur = std::copy(std::begin(quad.m_Vertices), std::end(quad.m_Vertices), pVertBufCur);
    }
    hr = m_pVertexBuffer->Unlock();
    if (FAILED(hr))
    {
        g_Log.Write("CTexQuadManager::UpdateVertexBuffer", "Error in m_pVertexBuffer->Unlock( )", hr);
    }
    // Set even when Unlock failed; a failed create or lock has already returned with the batch
    // stale.
    m_bReady = true;
}

void CTexQuadManager::Render()
{
    if (!m_bReady || m_u32VertexCount == 0)
    {
        return;
    }
    IDirect3DDevice9* pD3DDevice = g_Display.GetD3DDevice();
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in pD3DDevice->SetFVF( TexQuadVertex::FVF )",
                        pD3DDevice->SetFVF(TexQuadVertex::FVF));
    g_Log.WriteIfFailed(RENDER_LABEL,
                        "Error in pD3DDevice->SetStreamSource( 0, m_pVertexBuffer, 0, sizeof( TexQuadVertex ) )",
                        pD3DDevice->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(TexQuadVertex)));
    // Starting at null means the first quad with a texture always sets it; a quad without a
    // CTexture draws with no texture.
    IDirect3DTexture9* pCurrentTexture = nullptr;
    u32 u32CurVert = 0;
    for (const TexQuad& quad : m_Quads)
    {
        IDirect3DTexture9* pTexture = quad.m_pTexture ? quad.m_pTexture->GetTexture() : nullptr;
        if (pTexture != pCurrentTexture)
        {
            g_Log.WriteIfFailed(RENDER_LABEL, "Error in pD3DDevice->SetTexture( 0, itCur->m_pTexture->GetTexture( ) )",
                                pD3DDevice->SetTexture(0, pTexture));
            pCurrentTexture = pTexture;
        }
        g_Log.WriteIfFailed(RENDER_LABEL, "Error in pD3DDevice->DrawPrimitive( D3DPT_TRIANGLESTRIP, u32CurVert, 2 )",
                            pD3DDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, u32CurVert, 2));
        // Each quad owns four consecutive vertices in list order.
        u32CurVert += 4;
    }
    // Unbinds the stream, so this buffer is not left on the device for later draws.
    g_Log.WriteIfFailed(RENDER_LABEL, "Error in pD3DDevice->SetStreamSource( 0, NULL, 0, 0 )",
                        pD3DDevice->SetStreamSource(0, nullptr, 0, 0));
}

/*
 * Tracks one frame's particle pass. Begin opens the pass. The first Enter binds the particle
 * texture as the render target and clears what the last pass left. Cover grows the union of drawn
 * rectangles, and End puts the frame's target back and keeps this pass's coverage as the next
 * pass's leftover. Binding is tried at most once a pass, so after one failure every later Enter in
 * that pass returns false. LayOver reshapes the single screen quad to the covered rectangle before
 * drawing it.
 */
#include "particles/ParticleScreenPass.h"

#include "core/Log.h"
#include "display/Display.h"
#include "graphics/TexQuadManager.h"
#include "graphics/Texture.h"
#include "particles/ParticleSystem.h"
#include "particles/PointSpriteCover.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"

#include <algorithm>

CParticleScreenPass g_ParticleScreenPass;

namespace
{
const char* const PASS_LABEL = "CGame::DrawMeshes";

// An empty rectangle leaves the other unchanged; otherwise the result is the bounding box:
// {0,0,5,5} and {10,10,20,20} give {0,0,20,20}.
D3DRECT Union(const D3DRECT& a, const D3DRECT& b)
{
    if (IsEmptyRect(a))
    {
        return b;
    }
    if (IsEmptyRect(b))
    {
        return a;
    }
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}
} // namespace

void CParticleScreenPass::Begin()
{
    m_bOpen = true;
    m_bTried = false;
    m_bBound = false;
    // Covered starts empty, so a pass in which no system calls Cover reports nothing drawn.
    m_Covered = D3DRECT();
}

bool CParticleScreenPass::Enter()
{
    // Outside Begin and End, systems draw into whatever target is current.
    if (!m_bOpen)
    {
        return true;
    }
    // A pass in which no system draws never touches the target at all.
    if (!m_bTried)
    {
        m_bTried = true;
        Bind();
    }
    return m_bBound;
}

void CParticleScreenPass::Cover(const D3DRECT& rect)
{
    // Rectangles reported while the target is unbound are dropped, because nothing went into it.
    if (m_bBound)
    {
        m_Covered = Union(m_Covered, rect);
    }
}

bool CParticleScreenPass::End()
{
    // Taken before the flags are reset below.
    const bool bDrawn = m_bBound && !IsEmptyRect(m_Covered);
    if (m_bBound)
    {
        // The surface references that Bind took are released only after the frame's target is back
        // on the device.
        g_Display.GetD3DDevice()->SetRenderTarget(0, m_pOldSurface);
        m_pSurface->Release();
        m_pOldSurface->Release();
        m_pSurface = nullptr;
        m_pOldSurface = nullptr;
        // m_Covered itself is kept, for Covered() and LayOver; the next Bind clears its copy.
        m_LeftOver = m_Covered;
    }
    // Once closed, Enter returns true again until the next Begin.
    m_bOpen = false;
    m_bTried = false;
    m_bBound = false;
    return bDrawn;
}

void CParticleScreenPass::PrepareDraws(const std::function<void()>& draw)
{
    Begin();
    if (Enter())
    {
        // A one-pixel rectangle clear, the same kind of clear a pass makes on its leftover.
        const D3DRECT corner = {0, 0, 1, 1};
        g_Log.WriteIfFailed(
            PASS_LABEL, "Error in g_Display.GetD3DDevice( )->Clear( 1, &corner, D3DCLEAR_TARGET, 0, 1.0f, 0 )",
            g_Display.GetD3DDevice()->Clear(1, &corner, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 0, 0, 0), 1.0f, 0));
        // The draw runs with the target bound, so each Enter inside it returns true.
        draw();
    }
    // Whatever the draw reported through Cover becomes the leftover that the next real pass
    // clears.
    End();
}

void CParticleScreenPass::ForgetTarget()
{
    // A leftover rectangle means nothing once the whole target is to be cleared.
    m_bWholeUnknown = true;
    m_LeftOver = D3DRECT();
}

void CParticleScreenPass::Bind()
{
    IDirect3DDevice9* pD3DDevice = g_Display.GetD3DDevice();
    // GetRenderTarget adds a reference to the old surface, which End releases after restoring it.
    HRESULT hr = pD3DDevice->GetRenderTarget(0, &m_pOldSurface);
    if (FAILED(hr))
    {
        g_Log.Write(PASS_LABEL, "Error in pD3DDevice->GetRenderTarget( 0, &pOldSurface )", hr);
        m_pOldSurface = nullptr;
        return;
    }
    IDirect3DTexture9* pTexture = g_ParticleScreenTexture.GetTexture();
    IDirect3DSurface9* pSurface = nullptr;
    // A missing texture counts as a failed call, so the old surface is released and the pass draws
    // nothing.
    hr = pTexture ? pTexture->GetSurfaceLevel(0, &pSurface) : D3DERR_INVALIDCALL;
    if (FAILED(hr))
    {
        g_Log.Write(PASS_LABEL, "Error in pTexture->GetSurfaceLevel( 0, &pSurface )", hr);
        m_pOldSurface->Release();
        m_pOldSurface = nullptr;
        return;
    }
    // A failed SetRenderTarget is only logged; the pass still counts as bound.
    g_Log.WriteIfFailed(PASS_LABEL, "Error in pD3DDevice->SetRenderTarget( 0, pSurface )",
                        pD3DDevice->SetRenderTarget(0, pSurface));
    // This must come after the switch, because Clear acts on the device's current target.
    ClearLeftOver(pD3DDevice);
    m_pSurface = pSurface;
    m_bBound = true;
}

void CParticleScreenPass::ClearLeftOver(IDirect3DDevice9* pD3DDevice)
{
    // Nothing is cleared when the contents are known and the last pass drew nothing.
    if (!m_bWholeUnknown && IsEmptyRect(m_LeftOver))
    {
        return;
    }
    // Zero rectangles with a null list clear the whole target; one rectangle clears only the
    // leftover.
    const DWORD u32Rects = m_bWholeUnknown ? 0 : 1;
    g_Log.WriteIfFailed(PASS_LABEL,
                        "Error in g_Display.GetD3DDevice( )->Clear( 0, NULL, D3DCLEAR_TARGET, D3DCOLOR_ARGB( 0, 0, "
                        "0, 0 ), 1.0f, 0 )",
                        pD3DDevice->Clear(u32Rects, m_bWholeUnknown ? nullptr : &m_LeftOver, D3DCLEAR_TARGET,
                                          D3DCOLOR_ARGB(0, 0, 0, 0), 1.0f, 0));
    m_bWholeUnknown = false;
    m_LeftOver = D3DRECT();
}

void CParticleScreenPass::LayOver() const
{
    // The screen quad's one quad spans the whole target, its texture
    // coordinates running from 0 to 1 across it: the covered part keeps
    // the coordinates it has there, so every pixel shows what it would.
    IDirect3DVertexBuffer9* pBuffer = g_ParticleScreenQuads.m_pVertexBuffer;
    // Nothing is drawn when the pass covered nothing, or when the manager does not hold exactly
    // one quad whose first vertex gives the target's size.
    if (IsEmptyRect(m_Covered) || !pBuffer || g_ParticleScreenQuads.m_Quads.size() != 1)
    {
        return;
    }
    // whole.x and whole.y divide pixel positions into 0 to 1 coordinates: x from 100 to 200 on an
    // 800-wide target gives u from 0.125 to 0.25.
    const TexQuadVertex& whole = g_ParticleScreenQuads.m_Quads[0].m_Vertices[0];
    const D3DXVECTOR3 a(static_cast<float>(m_Covered.x1), static_cast<float>(m_Covered.y1), 0.0f);
    const D3DXVECTOR3 b(static_cast<float>(m_Covered.x2), static_cast<float>(m_Covered.y2), 0.0f);
    TexQuadVertex* pVertices = nullptr;
    // A discard lock drops the old contents, so all four corners are written again below.
    const HRESULT hr = pBuffer->Lock(0, 0, reinterpret_cast<void**>(&pVertices), D3DLOCK_DISCARD);
    if (FAILED(hr))
    {
        g_Log.Write(PASS_LABEL, "Error in pBuffer->Lock( 0, 0, (void **)&pVertices, D3DLOCK_DISCARD )", hr);
        return;
    }
    for (u32 i = 0; i < 4; ++i)
    {
        TexQuadVertex& vertex = pVertices[i];
        // SetQuadCorner gives the corner's position; its texture coordinates are then replaced
        // from that position.
        SetQuadCorner(i, a, b, 1.0f, &vertex.x, &vertex.u);
        vertex.u = vertex.x / whole.x;
        vertex.v = vertex.y / whole.y;
    }
    g_Log.WriteIfFailed(PASS_LABEL, "Error in pBuffer->Unlock( )", pBuffer->Unlock());
    // Draws the reshaped quad with the states the caller set.
    g_ParticleScreenQuads.Render();
}

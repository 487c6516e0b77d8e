/*
 * Batches textured quads for 2D drawing and sends them to the device in as few draws as possible.
 * D3DXCreateSprite makes the state block and the vertex buffer that the sprite then owns. Begin
 * captures the device state and sets the screen-space transforms and render states. Draw
 * transforms each quad's corners on the CPU by m_Transform, appends them to m_Vertices, and groups
 * consecutive quads of one texture into a CRun. DrawQueue copies the queue into the vertex buffer,
 * issues one DrawQuadList per run, and then EmptyQueue releases the runs' textures. End flushes
 * the queue before applying the captured state.
 */
#include "platform/d3dx9/ID3DXSprite.h"

#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DStateBlock9.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"

#include <cstring>

namespace
{
constexpr u32 QUEUE_QUADS = ID3DXSprite::QUEUE_QUADS;
// If the device's per-draw limit changes, this fails at compile time instead of letting a full
// single-texture queue exceed one DrawQuadList.
static_assert(QUEUE_QUADS == IDirect3DDevice9::MAX_QUADS_A_DRAW, "a full queue is one draw");
constexpr u32 VERTICES_PER_QUAD = 4;
// Must match CSpriteVertex field for field: three position floats, a DWORD colour, then one pair
// of texture coordinates.
constexpr DWORD SPRITE_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
} // namespace

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite)
{
    if (!pDevice || !ppSprite)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppSprite = nullptr;
    IDirect3DStateBlock9* pSavedState = nullptr;
    // Created once here; each Begin without D3DXSPRITE_DONOTSAVESTATE captures into it again.
    HRESULT hr = pDevice->CreateStateBlock(D3DSBT_ALL, &pSavedState);
    if (FAILED(hr))
    {
        return hr;
    }
    IDirect3DVertexBuffer9* pVertexBuffer = nullptr;
    // CSpriteVertex is six 4-byte fields, 24 bytes, so this is 4096 * 4 * 24 = 393216 bytes.
    hr = pDevice->CreateVertexBuffer(QUEUE_QUADS * VERTICES_PER_QUAD * sizeof(ID3DXSprite::CSpriteVertex),
                                     D3DUSAGE_WRITEONLY, SPRITE_FVF, D3DPOOL_MANAGED, &pVertexBuffer, nullptr);
    if (FAILED(hr))
    {
        // The state block is released here so a failed buffer creation leaks nothing.
        pSavedState->Release();
        return hr;
    }
    *ppSprite = new ID3DXSprite(pDevice, pSavedState, pVertexBuffer);
    return D3D_OK;
}

ID3DXSprite::ID3DXSprite(IDirect3DDevice9* pDevice, IDirect3DStateBlock9* pSavedState,
                         IDirect3DVertexBuffer9* pVertexBuffer)
    : m_pDevice(pDevice), m_pSavedState(pSavedState), m_pVertexBuffer(pVertexBuffer),
      m_Vertices(QUEUE_QUADS * VERTICES_PER_QUAD)
{
    m_pDevice->AddRef();
    // There is at most one run per quad, so push_back in Draw never reallocates.
    m_Runs.reserve(QUEUE_QUADS);
    // With the identity transform, Draw places quads exactly at position minus centre.
    D3DXMatrixIdentity(&m_Transform);
}

ID3DXSprite::~ID3DXSprite()
{
    // Anything still queued is dropped undrawn; this only releases its texture references.
    EmptyQueue();
    m_pVertexBuffer->Release();
    m_pSavedState->Release();
    m_pDevice->Release();
}

// Row-vector projection: with X=100 and W=800, x=100 maps to -1 and x=900 to +1; with Y=0 and
// H=600, y=0 maps to +1 and y=600 to -1, so y grows downward.
D3DXMATRIX ID3DXSprite::ScreenProjection(DWORD u32X, DWORD u32Y, DWORD u32Width, DWORD u32Height)
{
    const float fWidth = static_cast<float>(u32Width);
    const float fHeight = static_cast<float>(u32Height);
    return D3DXMATRIX(2.0f / fWidth, 0.0f, 0.0f, 0.0f,
                      0.0f, -2.0f / fHeight, 0.0f, 0.0f,
                      0.0f, 0.0f, 1.0f, 0.0f,
                      -1.0f - 2.0f * static_cast<float>(u32X) / fWidth,
                      1.0f + 2.0f * static_cast<float>(u32Y) / fHeight, 0.0f, 1.0f);
}

HRESULT ID3DXSprite::Begin(DWORD u32Flags)
{
    if (m_bBegun)
    {
        return D3DERR_INVALIDCALL;
    }
    if ((u32Flags & D3DXSPRITE_DONOTSAVESTATE) == 0)
    {
        // This must happen before the transforms and states below change, so End's Apply restores
        // the caller's values.
        m_pSavedState->Capture();
    }
    if ((u32Flags & D3DXSPRITE_OBJECTSPACE) == 0)
    {
        // With D3DXSPRITE_OBJECTSPACE, the caller's world, view and projection stay in effect.
        SetScreenSpace();
    }
    if ((u32Flags & D3DXSPRITE_DONOTMODIFY_RENDERSTATE) == 0)
    {
        SetSpriteStates((u32Flags & D3DXSPRITE_ALPHABLEND) != 0);
    }
    // End reads these flags to decide whether to apply the saved state.
    m_u32Flags = u32Flags;
    m_bBegun = true;
    return D3D_OK;
}

HRESULT ID3DXSprite::End()
{
    if (!m_bBegun)
    {
        return D3DERR_INVALIDCALL;
    }
    // The queue is drawn before Apply so its quads use the sprite states, not the restored ones.
    const HRESULT hrDraw = DrawQueue();
    // This is cleared even when drawing failed, so a failed End still ends the batch.
    m_bBegun = false;
    if ((m_u32Flags & D3DXSPRITE_DONOTSAVESTATE) == 0)
    {
        const HRESULT hrApply = m_pSavedState->Apply();
        // A draw failure takes precedence over an Apply failure.
        return FAILED(hrDraw) ? hrDraw : hrApply;
    }
    return hrDraw;
}

HRESULT ID3DXSprite::Flush()
{
    return m_bBegun ? DrawQueue() : D3DERR_INVALIDCALL;
}

HRESULT ID3DXSprite::Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                          const D3DXVECTOR3* pPosition, D3DCOLOR color)
{
    // A texture owned by another device is rejected.
    if (!m_bBegun || !pTexture || pTexture->GetOwner() != m_pDevice)
    {
        return D3DERR_INVALIDCALL;
    }
    // DrawQueue empties the queue even when it fails, so a failed flush drops the queued quads and
    // does not queue this one.
    if (m_u32Quads == QUEUE_QUADS)
    {
        const HRESULT hr = DrawQueue();
        if (FAILED(hr))
        {
            return hr;
        }
    }
    const D3DSURFACE_DESC& desc = pTexture->GetDesc(0);
    const RECT source = pSrcRect ? *pSrcRect : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    const D3DXVECTOR3 origin = (pPosition ? *pPosition : D3DXVECTOR3(0.0f, 0.0f, 0.0f)) -
                               (pCenter ? *pCenter : D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    const float x0 = origin.x;
    const float y0 = origin.y;
    // The quad's size in pixels is the source rectangle's size; {16,32,48,64} gives 32 by 32.
    const float x1 = x0 + static_cast<float>(source.right - source.left);
    const float y1 = y0 + static_cast<float>(source.bottom - source.top);
    const float fInverseWidth = 1.0f / static_cast<float>(desc.Width);
    const float fInverseHeight = 1.0f / static_cast<float>(desc.Height);
    // Coordinates are normalised by level 0: in a 256-wide texture, left 16 gives u0 = 0.0625.
    const float u0 = static_cast<float>(source.left) * fInverseWidth;
    const float v0 = static_cast<float>(source.top) * fInverseHeight;
    const float u1 = static_cast<float>(source.right) * fInverseWidth;
    const float v1 = static_cast<float>(source.bottom) * fInverseHeight;

    const D3DXMATRIX& m = m_Transform;
    const float z = origin.z;
    // Computes [x y z 1] * m and drops w, so the fourth column of the transform has no effect.
    const auto corner = [&m, z, color](float x, float y, float u, float v) {
        return CSpriteVertex{x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
                             x * m._13 + y * m._23 + z * m._33 + m._43, color, u, v};
    };
    CSpriteVertex* pOut = &m_Vertices[static_cast<size_t>(m_u32Quads) * VERTICES_PER_QUAD];
    // Corners go top-left, top-right, bottom-right, bottom-left in pre-transform space.
    pOut[0] = corner(x0, y0, u0, v0);
    pOut[1] = corner(x1, y0, u1, v0);
    pOut[2] = corner(x1, y1, u1, v1);
    pOut[3] = corner(x0, y1, u0, v1);

    // Textures A, A, B, A make three runs with counts 2, 1 and 1, so A is referenced twice.
    if (m_Runs.empty() || m_Runs.back().m_pTexture != pTexture)
    {
        pTexture->AddRef();
        m_Runs.push_back(CRun{pTexture, m_u32Quads, 0});
    }
    // A freshly pushed run starts at 0 and reaches 1 here.
    ++m_Runs.back().m_u32Count;
    ++m_u32Quads;
    return D3D_OK;
}

HRESULT ID3DXSprite::DrawQueue()
{
    if (m_u32Quads == 0)
    {
        return D3D_OK;
    }
    // The queue goes after the ones drawn before it, which no draw of it
    // overwrites; only a queue that no longer fits starts the buffer again,
    // discarding it. A fresh store for every flush would cost the driver a
    // buffer's worth of memory each time.
    DWORD u32Lock = D3DLOCK_NOOVERWRITE;
    // Written as a subtraction because m_u32BufferQuad never exceeds QUEUE_QUADS. At 4000, a
    // 100-quad queue exceeds the 96 left and restarts at 0; 96 quads fit exactly.
    if (m_u32Quads > QUEUE_QUADS - m_u32BufferQuad)
    {
        m_u32BufferQuad = 0;
        u32Lock = D3DLOCK_DISCARD;
    }
    const UINT u32Offset = m_u32BufferQuad * VERTICES_PER_QUAD * sizeof(CSpriteVertex);
    const UINT u32Bytes = m_u32Quads * VERTICES_PER_QUAD * sizeof(CSpriteVertex);
    void* pData = nullptr;
    HRESULT hr = m_pVertexBuffer->Lock(u32Offset, u32Bytes, &pData, u32Lock);
    if (SUCCEEDED(hr))
    {
        std::memcpy(pData, m_Vertices.data(), u32Bytes);
        m_pVertexBuffer->Unlock();
        m_pDevice->SetFVF(SPRITE_FVF);
        m_pDevice->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(CSpriteVertex));
        for (const CRun& run : m_Runs)
        {
            m_pDevice->SetTexture(0, run.m_pTexture);
            const HRESULT hrRun =
                m_pDevice->DrawQuadList((m_u32BufferQuad + run.m_u32First) * VERTICES_PER_QUAD, run.m_u32Count);
            // The first failure is kept, but the remaining runs are still drawn.
            hr = FAILED(hr) ? hr : hrRun;
        }
        // The position advances only after a successful lock; otherwise the next flush tries the
        // same spot.
        m_u32BufferQuad += m_u32Quads;
    }
    EmptyQueue();
    return hr;
}

void ID3DXSprite::EmptyQueue()
{
    // These release the references Draw added, one per run.
    for (const CRun& run : m_Runs)
    {
        run.m_pTexture->Release();
    }
    m_Runs.clear();
    m_u32Quads = 0;
}

HRESULT ID3DXSprite::SetTransform(const D3DXMATRIX* pTransform)
{
    if (!pTransform)
    {
        return D3DERR_INVALIDCALL;
    }
    // Only later Draw calls see the new transform; queued quads were already transformed when Draw
    // was called.
    m_Transform = *pTransform;
    return D3D_OK;
}

HRESULT ID3DXSprite::GetTransform(D3DXMATRIX* pTransform)
{
    if (!pTransform)
    {
        return D3DERR_INVALIDCALL;
    }
    *pTransform = m_Transform;
    return D3D_OK;
}

void ID3DXSprite::SetScreenSpace()
{
    D3DVIEWPORT9 viewport;
    // The viewport is read once at Begin, so a viewport set afterwards does not change the
    // projection.
    m_pDevice->GetViewport(&viewport);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const D3DXMATRIX projection = ScreenProjection(viewport.X, viewport.Y, viewport.Width, viewport.Height);
    // World and view are identity so the projection alone maps pixels to clip space.
    m_pDevice->SetTransform(D3DTS_WORLD, &identity);
    m_pDevice->SetTransform(D3DTS_VIEW, &identity);
    m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
}

void ID3DXSprite::SetSpriteStates(bool bAlphaBlend)
{
    IDirect3DDevice9* pDevice = m_pDevice;
    // Textured, vertex-coloured, unlit quads seen from both sides; with alpha
    // blending, fully transparent texels are skipped.
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, bAlphaBlend ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    pDevice->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, bAlphaBlend ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    pDevice->SetRenderState(D3DRS_ALPHAREF, 0x00);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    pDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    // Enables writes to all four channels: red, green, blue and alpha.
    pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0000000Fu);
    // The texel colour and alpha are multiplied by the vertex colour passed to Draw.
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    pDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // Clamping keeps linear filtering at the texture's border from sampling the opposite edge.
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}

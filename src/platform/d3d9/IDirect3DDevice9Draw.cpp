// Vertex buffers, the vertex format, stream 0 and drawing.

#include "platform/d3d9/IDirect3DDevice9.h"

#include "platform/d3d9/FVFLayout.h"
#include "platform/d3d9/GLBackBuffer.h"
#include "platform/d3d9/GLPipeline.h"
#include "platform/d3d9/GLRenderTarget.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"

#include <epoxy/gl.h>

namespace
{
// GL's primitive and vertex count for a Direct3D primitive count; false for a
// type the device does not draw.
bool PrimitiveShape(D3DPRIMITIVETYPE type, UINT u32Primitives, GLenum* pMode, u64* pVertices)
{
    const u64 u64Count = u32Primitives;
    switch (type)
    {
    case D3DPT_POINTLIST:
        *pMode = GL_POINTS;
        *pVertices = u64Count;
        return true;
    case D3DPT_LINELIST:
        *pMode = GL_LINES;
        *pVertices = u64Count * 2;
        return true;
    case D3DPT_LINESTRIP:
        *pMode = GL_LINE_STRIP;
        *pVertices = u64Count + 1;
        return true;
    case D3DPT_TRIANGLELIST:
        *pMode = GL_TRIANGLES;
        *pVertices = u64Count * 3;
        return true;
    case D3DPT_TRIANGLESTRIP:
        *pMode = GL_TRIANGLE_STRIP;
        *pVertices = u64Count + 2;
        return true;
    case D3DPT_TRIANGLEFAN:
        *pMode = GL_TRIANGLE_FAN;
        *pVertices = u64Count + 2;
        return true;
    default:
        return false;
    }
}

bool WritesDepthOrStencil(const CD3D9StateRecord& state)
{
    const DWORD* pRS = state.m_u32RenderStates;
    return (pRS[D3DRS_ZENABLE] != FALSE && pRS[D3DRS_ZWRITEENABLE] != FALSE) || pRS[D3DRS_STENCILENABLE] != FALSE;
}
} // namespace

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT u32Length, DWORD u32Usage, DWORD u32FVF, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle)
{
    if (!ppVertexBuffer)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppVertexBuffer = nullptr;
    if (u32Length == 0 || pSharedHandle || pool == D3DPOOL_SCRATCH)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    D3DVERTEXBUFFER_DESC desc;
    desc.Usage = u32Usage;
    desc.Pool = pool;
    desc.Size = u32Length;
    desc.FVF = u32FVF;
    *ppVertexBuffer = new IDirect3DVertexBuffer9(this, desc);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD u32FVF)
{
    if (m_State.m_u32FVF != u32FVF)
    {
        m_State.m_u32FVF = u32FVF;
        m_Versions.m_u64Stream = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(DWORD* pFVF)
{
    if (!pFVF)
    {
        return D3DERR_INVALIDCALL;
    }
    *pFVF = m_State.m_u32FVF;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT u32Stream, IDirect3DVertexBuffer9* pBuffer, UINT u32Offset,
                                          UINT u32Stride)
{
    if (u32Stream != 0 || (pBuffer && pBuffer->GetOwner() != this))
    {
        return D3DERR_INVALIDCALL;
    }
    if (m_State.m_pStreamBuffer != pBuffer || m_State.m_u32StreamOffset != u32Offset ||
        m_State.m_u32StreamStride != u32Stride)
    {
        m_State.SetStreamSource(pBuffer, u32Offset, u32Stride);
        m_Versions.m_u64Stream = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetStreamSource(UINT u32Stream, IDirect3DVertexBuffer9** ppBuffer, UINT* pOffset,
                                          UINT* pStride)
{
    if (u32Stream != 0 || !ppBuffer || !pOffset || !pStride)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppBuffer = m_State.m_pStreamBuffer;
    if (*ppBuffer)
    {
        (*ppBuffer)->AddRef();
    }
    *pOffset = m_State.m_u32StreamOffset;
    *pStride = m_State.m_u32StreamStride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT u32StartVertex, UINT u32PrimitiveCount)
{
    GLenum mode = GL_POINTS;
    u64 u64Vertices = 0;
    if (!m_bLost && !PrimitiveShape(type, u32PrimitiveCount, &mode, &u64Vertices))
    {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT hr = PrepareDraw(u32StartVertex, u64Vertices, type == D3DPT_POINTLIST);
    if (hr == D3D_OK)
    {
        glDrawArrays(mode, static_cast<GLint>(u32StartVertex), static_cast<GLsizei>(u64Vertices));
        ++m_u32Draws;
    }
    return FAILED(hr) ? hr : D3D_OK;
}

HRESULT IDirect3DDevice9::DrawQuadList(UINT u32StartVertex, UINT u32QuadCount)
{
    if (u32QuadCount > MAX_QUADS_A_DRAW)
    {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT hr = PrepareDraw(u32StartVertex, static_cast<u64>(u32QuadCount) * 4, false);
    if (hr == D3D_OK)
    {
        m_pPipeline->DrawQuads(u32StartVertex, u32QuadCount);
        ++m_u32Draws;
    }
    return FAILED(hr) ? hr : D3D_OK;
}

HRESULT IDirect3DDevice9::PrepareDraw(UINT u32StartVertex, u64 u64Vertices, bool bPoints)
{
    if (m_bLost)
    {
        return D3DERR_DEVICELOST;
    }
    if (u64Vertices == 0)
    {
        return S_FALSE; // an empty particle system draws nothing, and that is no error
    }
    const IDirect3DVertexBuffer9* pBuffer = m_State.m_pStreamBuffer;
    CFVFLayout layout;
    if (!pBuffer || m_State.m_u32StreamStride == 0 || !layout.Compute(m_State.m_u32FVF))
    {
        return D3DERR_INVALIDCALL;
    }
    // Reading past the end of the buffer would read GL memory that is not
    // the caller's: such a draw is refused.
    const u64 u64LastVertex = static_cast<u64>(u32StartVertex) + u64Vertices - 1;
    const u64 u64End = m_State.m_u32StreamOffset + u64LastVertex * m_State.m_u32StreamStride + layout.m_u32Stride;
    if (u64End > pBuffer->GetSize())
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        return S_FALSE; // the window is gone and the program closing: the frame is dropped
    }
    if (!m_pRenderTarget)
    {
        m_pBackBuffer->PrepareWrite(false);
    }
    else if (WritesDepthOrStencil(m_State))
    {
        m_pRenderTarget->GetGLTarget()->NoteDepthWrite();
    }
    if (!m_pPipeline->Prepare(m_State, m_Versions, m_Lights, bPoints, m_Caps.MaxPointSize))
    {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

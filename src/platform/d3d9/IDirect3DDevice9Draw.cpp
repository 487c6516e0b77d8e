// Vertex and index buffers, vertex formats and declarations, stream 0 and
// drawing.

#include "platform/d3d9/IDirect3DDevice9.h"

#include "platform/d3d9/FVFLayout.h"
#include "platform/d3d9/GLBackBuffer.h"
#include "platform/d3d9/GLPipeline.h"
#include "platform/d3d9/GLRenderTarget.h"
#include "platform/d3d9/IDirect3DIndexBuffer9.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"
#include "platform/d3d9/IDirect3DVertexDeclaration9.h"

#include <epoxy/gl.h>

namespace
{
// GL's primitive and vertex count for a Direct3D primitive count; false for a
// type the device does not draw.
bool PrimitiveShape(D3DPRIMITIVETYPE type, UINT u32Primitives, GLenum* pMode, u64* pVertices)
{
    // Widened to 64 bits before any multiplying, so a large count cannot wrap: 2,000,000,000
    // triangles give 6,000,000,000 vertices, which the buffer check in PrepareDraw then refuses.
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
    // A strip of n lines shares its joints, so it takes n + 1 vertices: 3 lines come from 4
    // vertices.
    case D3DPT_LINESTRIP:
        *pMode = GL_LINE_STRIP;
        *pVertices = u64Count + 1;
        return true;
    case D3DPT_TRIANGLELIST:
        *pMode = GL_TRIANGLES;
        *pVertices = u64Count * 3;
        return true;
    // Strips and fans need two vertices to start and one more for each triangle: 5 triangles take
    // 7 vertices.
    case D3DPT_TRIANGLESTRIP:
        *pMode = GL_TRIANGLE_STRIP;
        *pVertices = u64Count + 2;
        return true;
    case D3DPT_TRIANGLEFAN:
        *pMode = GL_TRIANGLE_FAN;
        *pVertices = u64Count + 2;
        return true;
    // Every other type value is refused by both draws before anything is checked or drawn.
    default:
        return false;
    }
}

// True when a draw can change the depth-stencil buffer: depth testing with writes on, or stencil
// on, whatever its operations. PrepareDraw uses it to tell a texture target that its depth was
// written.
bool WritesDepthOrStencil(const CD3D9StateRecord& state)
{
    const DWORD* pRS = state.m_u32RenderStates;
    return (pRS[D3DRS_ZENABLE] != FALSE && pRS[D3DRS_ZWRITEENABLE] != FALSE) || pRS[D3DRS_STENCILENABLE] != FALSE;
}
} // namespace

// Only null is taken, and nothing is recorded either way, so drawing stays with the generated
// programs or an effect's program.
HRESULT IDirect3DDevice9::SetVertexShader(IDirect3DVertexShader9* pShader)
{
    return pShader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT u32Length, DWORD u32Usage, DWORD u32FVF, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle)
{
    // The out pointer is cleared first, so every later failure leaves it null.
    if (!ppVertexBuffer)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppVertexBuffer = nullptr;
    // An empty buffer, a shared handle or the scratch pool is refused.
    if (u32Length == 0 || pSharedHandle || pool == D3DPOOL_SCRATCH)
    {
        return D3DERR_INVALIDCALL;
    }
    // Creation needs the device's GL context; once the window is gone this reports a lost device
    // instead.
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    D3DVERTEXBUFFER_DESC desc;
    desc.Usage = u32Usage;
    desc.Pool = pool;
    desc.Size = u32Length;
    // The format is only recorded with the buffer; draws take their layout from SetFVF or a
    // declaration instead.
    desc.FVF = u32FVF;
    *ppVertexBuffer = new IDirect3DVertexBuffer9(this, desc);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT u32Length, DWORD u32Usage, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle)
{
    if (!ppIndexBuffer)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppIndexBuffer = nullptr;
    // Besides the checks made for vertex buffers, the format must be 16- or 32-bit indices.
    if (u32Length == 0 || pSharedHandle || pool == D3DPOOL_SCRATCH ||
        (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    D3DINDEXBUFFER_DESC desc;
    desc.Format = format;
    desc.Usage = u32Usage;
    desc.Pool = pool;
    desc.Size = u32Length;
    *ppIndexBuffer = new IDirect3DIndexBuffer9(this, desc);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                                  IDirect3DVertexDeclaration9** ppDeclaration)
{
    if (!ppDeclaration)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppDeclaration = nullptr;
    if (!pVertexElements)
    {
        return D3DERR_INVALIDCALL;
    }
    // Counts the elements before the end marker (stream 0xFF). More than MAXD3DDECLLENGTH is
    // refused, so an unterminated array is read only that far. The declaration keeps u32Count + 1
    // elements, the marker included.
    UINT u32Count = 0;
    while (pVertexElements[u32Count].Stream != 0xFF)
    {
        if (++u32Count > MAXD3DDECLLENGTH)
        {
            return D3DERR_INVALIDCALL;
        }
    }
    CFVFLayout layout;
    if (!layout.Compute(pVertexElements))
    {
        return D3DERR_INVALIDCALL;
    }
    *ppDeclaration = new IDirect3DVertexDeclaration9(pVertexElements, u32Count + 1, layout);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD u32FVF)
{
    // Runs when the format differs or a declaration is bound: setting any format unbinds the
    // declaration, and the new stream version tells draws that the input layout changed.
    if (m_State.m_u32FVF != u32FVF || m_State.m_pVertexDeclaration)
    {
        m_State.SetVertexDeclaration(nullptr);
        m_State.m_u32FVF = u32FVF;
        m_Versions.m_u64Stream = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9* pDeclaration)
{
    // Runs when the declaration differs, or when one is given while a nonzero format is recorded;
    // null over null changes nothing.
    if (m_State.m_pVertexDeclaration != pDeclaration || (pDeclaration && m_State.m_u32FVF != 0))
    {
        m_State.SetVertexDeclaration(pDeclaration);
        m_Versions.m_u64Stream = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDeclaration)
{
    if (!ppDeclaration)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppDeclaration = m_State.m_pVertexDeclaration;
    // Returned with a reference added, which the caller releases; a null result means none is
    // bound.
    if (*ppDeclaration)
    {
        (*ppDeclaration)->AddRef();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* pIndexBuffer)
{
    // A buffer made by another device is refused.
    if (pIndexBuffer && pIndexBuffer->GetOwner() != this)
    {
        return D3DERR_INVALIDCALL;
    }
    // Setting the bound buffer again keeps the stream version, so draws do not rebuild the input
    // for it.
    if (m_State.m_pIndexBuffer != pIndexBuffer)
    {
        m_State.SetIndices(pIndexBuffer);
        m_Versions.m_u64Stream = NextVersion();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetIndices(IDirect3DIndexBuffer9** ppIndexBuffer)
{
    if (!ppIndexBuffer)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppIndexBuffer = m_State.m_pIndexBuffer;
    if (*ppIndexBuffer)
    {
        (*ppIndexBuffer)->AddRef();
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
    // Only stream 0 exists. The offset and stride are not checked here; PrepareDraw checks them
    // against the buffer at each draw.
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
    // On a lost device the type is not checked: PrepareDraw tests m_bLost first, so the call
    // reports a lost device instead of an invalid call.
    if (!m_bLost && !PrimitiveShape(type, u32PrimitiveCount, &mode, &u64Vertices))
    {
        return D3DERR_INVALIDCALL;
    }
    // Point lists are flagged so the pipeline can apply the point size, capped by the caps'
    // MaxPointSize.
    const HRESULT hr = PrepareDraw(u32StartVertex, u64Vertices, type == D3DPT_POINTLIST);
    if (hr == D3D_OK)
    {
        glDrawArrays(mode, static_cast<GLint>(u32StartVertex), static_cast<GLsizei>(u64Vertices));
        ++m_u32Draws;
    }
    // S_FALSE, from an empty draw or a dropped frame, reaches the caller as success.
    return FAILED(hr) ? hr : D3D_OK;
}

HRESULT IDirect3DDevice9::DrawQuadList(UINT u32StartVertex, UINT u32QuadCount)
{
    // At most 4096 quads, which is 16,384 vertices a draw.
    if (u32QuadCount > MAX_QUADS_A_DRAW)
    {
        return D3DERR_INVALIDCALL;
    }
    // Four corners a quad, bounds-checked like any other vertices; the pipeline turns each quad
    // into two triangles.
    const HRESULT hr = PrepareDraw(u32StartVertex, static_cast<u64>(u32QuadCount) * 4, false);
    if (hr == D3D_OK)
    {
        m_pPipeline->DrawQuads(u32StartVertex, u32QuadCount);
        ++m_u32Draws;
    }
    return FAILED(hr) ? hr : D3D_OK;
}

HRESULT IDirect3DDevice9::PrepareDraw(u64 u64FirstVertex, u64 u64Vertices, bool bPoints)
{
    if (m_bLost)
    {
        return D3DERR_DEVICELOST;
    }
    // Checked before the stream and layout, so an empty draw succeeds even with nothing bound.
    if (u64Vertices == 0)
    {
        return S_FALSE; // an empty particle system draws nothing, and that is no error
    }
    const IDirect3DVertexBuffer9* pBuffer = m_State.m_pStreamBuffer;
    CFVFLayout fvfLayout;
    const CFVFLayout* pLayout = &fvfLayout;
    // A bound declaration's layout wins; otherwise the recorded format is turned into one, and a
    // format that Compute rejects leaves no layout.
    if (m_State.m_pVertexDeclaration)
    {
        pLayout = &m_State.m_pVertexDeclaration->GetLayout();
    }
    else if (!fvfLayout.Compute(m_State.m_u32FVF))
    {
        pLayout = nullptr;
    }
    if (!pBuffer || m_State.m_u32StreamStride == 0 || !pLayout)
    {
        return D3DERR_INVALIDCALL;
    }
    // Reading past the end of the buffer would read GL memory that is not
    // the caller's: such a draw is refused.
    const u64 u64LastVertex = u64FirstVertex + u64Vertices - 1;
    // The last vertex needs only the layout's own size, not a whole stride. Offset 0, stride 32,
    // first vertex 10, 4 vertices: last is 13, end 13 x 32 + 32 = 448, so the buffer must hold at
    // least 448 bytes.
    const u64 u64End = m_State.m_u32StreamOffset + u64LastVertex * m_State.m_u32StreamStride + pLayout->m_u32Stride;
    if (u64End > pBuffer->GetSize())
    {
        return D3DERR_INVALIDCALL;
    }
    // The context is made current only after the checks, so a bad draw still fails after the
    // window is gone.
    if (!MakeContextCurrent())
    {
        return S_FALSE; // the window is gone and the program closing: the frame is dropped
    }
    // With the back buffer as the target it is readied for writing; a texture target only needs to
    // know whether its depth is written.
    if (!m_pRenderTarget)
    {
        m_pBackBuffer->PrepareWrite(false);
    }
    else if (WritesDepthOrStencil(m_State))
    {
        m_pRenderTarget->GetGLTarget()->NoteDepthWrite();
    }
    // The pipeline gets the versions so it can tell what changed since its last draw; its refusal
    // fails the draw.
    if (!m_pPipeline->Prepare(m_State, m_Versions, m_Lights, bPoints, m_Caps.MaxPointSize))
    {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT s32BaseVertexIndex,
                                               UINT u32MinVertexIndex, UINT u32NumVertices, UINT u32StartIndex,
                                               UINT u32PrimitiveCount)
{
    GLenum mode = GL_POINTS;
    u64 u64Indices = 0;
    const IDirect3DIndexBuffer9* pIndices = m_State.m_pIndexBuffer;
    // There must be an index buffer and a base vertex of zero or more; on a lost device these
    // checks are skipped.
    if (!m_bLost && (!PrimitiveShape(type, u32PrimitiveCount, &mode, &u64Indices) || !pIndices ||
                     s32BaseVertexIndex < 0))
    {
        return D3DERR_INVALIDCALL;
    }
    // A lost device may have no index buffer; the default size and the zero index count then keep
    // it from being read before PrepareDraw reports the loss.
    const u64 u64IndexSize = pIndices ? pIndices->GetIndexSize() : 2;
    // The indices must lie within the buffer: start 100 and 300 16-bit indices need (100 + 300) x
    // 2 = 800 bytes.
    if (pIndices && (static_cast<u64>(u32StartIndex) + u64Indices) * u64IndexSize > pIndices->GetSize())
    {
        return D3DERR_INVALIDCALL;
    }
    // The whole index buffer's largest index bounds what any draw from it can read.
    const u64 u64Vertices = u64Indices == 0 ? 0 : (pIndices->GetLargestIndex() + 1);
    // The checked vertices run from the base vertex to base plus the largest index: base 50 and
    // largest index 99 check vertices 50 to 149.
    const HRESULT hr = PrepareDraw(static_cast<u64>(s32BaseVertexIndex), u64Vertices, type == D3DPT_POINTLIST);
    if (hr == D3D_OK)
    {
        // GL takes the first index as a byte offset into the bound index buffer: start 100 with
        // 16-bit indices is offset 200.
        const void* pFirst = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(u32StartIndex * u64IndexSize));
        const GLenum indexType = u64IndexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        // Quad lists bind their own index list in between.
        m_pPipeline->BindIndices(*pIndices);
        glDrawElementsBaseVertex(mode, static_cast<GLsizei>(u64Indices), indexType, pFirst, s32BaseVertexIndex);
        ++m_u32Draws;
    }
    return FAILED(hr) ? hr : D3D_OK;
}

void IDirect3DDevice9::SetEffectProgram(u32 u32Program)
{
    // Without a current context the program is not handed to the pipeline.
    if (MakeContextCurrent())
    {
        m_pPipeline->SetEffectProgram(u32Program);
    }
}

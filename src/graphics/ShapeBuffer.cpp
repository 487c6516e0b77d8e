/*
 * Collects shapes in a CPU array and streams them through a small managed vertex buffer. The Add
 * functions append whole triangles after checking for room. Draw cuts the array into portions of
 * at most VERTICES_A_DRAW vertices, and DrawPortion places each portion after the previous one in
 * the buffer, starting again at 0 when it would not fit. m_u32BufferVertex carries that position
 * across calls.
 */
#include "graphics/ShapeBuffer.h"

#include "core/Log.h"
#include "display/Display.h"
#include "platform/d3d9/D3D9.h"

#include <algorithm>
#include <cstring>

CShapeBuffer g_ShapeBuffer;

bool CShapeBuffer::Clear()
{
    // Forgets the pointers without freeing them; Release frees first and then calls this. The
    // overflow message is armed again here.
    m_u32Verticies = 0;
    m_pVertices = nullptr;
    m_pVertexBuffer = nullptr;
    m_bOverflowLogged = false;
    m_u32BufferVertex = 0;
    return CStdInterface::Clear();
}

bool CShapeBuffer::Release()
{
    if (m_pVertexBuffer)
    {
        m_pVertexBuffer->Release();
    }
    delete[] m_pVertices;
    return Clear();
}

bool CShapeBuffer::Init()
{
    if (m_bInit)
    {
        return false;
    }
    const HRESULT hr = g_Display.GetD3DDevice()->CreateVertexBuffer(
        SHAPE_BUFFER_SIZE, D3DUSAGE_WRITEONLY, SHAPEVERTEX_FVF, D3DPOOL_MANAGED, &m_pVertexBuffer, nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CShapeBuffer::Init",
                    "Error in g_Display.GetD3DDevice( )->CreateVertexBuffer( SHAPE_BUFFER_SIZE, D3DUSAGE_WRITEONLY, "
                    "SHAPEVERTEX_FVF, D3DPOOL_MANAGED, &m_pVertexBuffer, NULL )",
                    hr);
        m_pVertexBuffer = nullptr;
        return false;
    }
    // The array counts vertices, not bytes: 48000 of them, against the buffer's 48000 / 16 = 3000.
    m_pVertices = new ShapeVertex[SHAPE_BUFFER_SIZE];
    m_u32Verticies = 0;
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CShapeBuffer::HasRoomFor(u32 u32Count)
{
    if (!m_pVertices)
    {
        return false;
    }
    // This never underflows, because every add checks first, so m_u32Verticies stays at most
    // SHAPE_BUFFER_SIZE. With 47997 collected, a rectangle (6) is refused while a triangle (3)
    // still fits.
    if (SHAPE_BUFFER_SIZE - m_u32Verticies >= u32Count)
    {
        return true;
    }
    if (!m_bOverflowLogged)
    {
        // Named for the Add functions that ask for room; no function has
        // exactly this name.
        g_Log.Write("CShapeBuffer::Add", "The shape buffer is full; further shapes are dropped", 0);
        m_bOverflowLogged = true;
    }
    return false;
}

void CShapeBuffer::AddRect(const D3DXVECTOR2& p, const D3DXVECTOR2& q, u32 u32Color)
{
    if (!HasRoomFor(6))
    {
        return;
    }
    // The two triangles share the diagonal from (q.x, p.y) to (p.x, q.y).
    const ShapeVertex corners[6] = {{p.x, p.y, 0.0f, u32Color}, {q.x, p.y, 0.0f, u32Color},
                                    {p.x, q.y, 0.0f, u32Color}, {q.x, q.y, 0.0f, u32Color},
                                    {q.x, p.y, 0.0f, u32Color}, {p.x, q.y, 0.0f, u32Color}};
    std::copy(std::begin(corners), std::end(corners), m_pVertices + m_u32Verticies);
    m_u32Verticies += 6;
}

void CShapeBuffer::AddTriangle(const ShapeVertex& a, const ShapeVertex& b, const ShapeVertex& c)
{
    if (!HasRoomFor(3))
    {
        return;
    }
    m_pVertices[m_u32Verticies++] = a;
    m_pVertices[m_u32Verticies++] = b;
    m_pVertices[m_u32Verticies++] = c;
}

void CShapeBuffer::AddColouredTriangle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                                       u32 u32Color)
{
    AddTriangle({a.x, a.y, a.z, u32Color}, {b.x, b.y, b.z, u32Color}, {c.x, c.y, c.z, u32Color});
}

bool CShapeBuffer::Draw(bool bClear)
{
    if (m_u32Verticies == 0 || !m_pVertexBuffer)
    {
        return true;
    }
    // Portions are whole triangles because every add is, and VERTICES_A_DRAW is a multiple of 3.
    // For example, 7000 vertices go as 3000, 3000 and 1000.
    for (u32 u32First = 0; u32First < m_u32Verticies; u32First += VERTICES_A_DRAW)
    {
        if (!DrawPortion(u32First, std::min(VERTICES_A_DRAW, m_u32Verticies - u32First)))
        {
            return false; // the vertices stay collected
        }
    }
    if (bClear)
    {
        m_u32Verticies = 0;
    }
    return true;
}

bool CShapeBuffer::DrawPortion(u32 u32First, u32 u32Count)
{
    // A portion goes after the ones drawn before it, which no draw of it
    // overwrites; only a portion that no longer fits starts the buffer
    // again, letting the old store go rather than waiting for it. A fresh
    // store for every portion would cost the driver a buffer's worth of
    // memory each time, and a frame draws many single rectangles.
    DWORD u32Lock = D3DLOCK_NOOVERWRITE;
    // With the buffer filled to 2400, a portion of 1000 exceeds the 600 left, so it starts again
    // at 0 with a discard. A portion of 600 would still go at 2400.
    if (u32Count > VERTICES_A_DRAW - m_u32BufferVertex)
    {
        m_u32BufferVertex = 0;
        u32Lock = D3DLOCK_DISCARD;
    }
    void* pVertices = nullptr;
    // Offset and size are in bytes: vertex positions times 16.
    HRESULT hr = m_pVertexBuffer->Lock(m_u32BufferVertex * sizeof(ShapeVertex), u32Count * sizeof(ShapeVertex),
                                       &pVertices, u32Lock);
    if (FAILED(hr))
    {
        g_Log.Write("CShapeBuffer::Draw",
                    "Error in m_pVertexBuffer->Lock( 0, m_u32Verticies * sizeof( ShapeVertex ), &pVertices, 0 )", hr);
        return false;
    }
    std::memcpy(pVertices, m_pVertices + u32First, u32Count * sizeof(ShapeVertex));
    hr = m_pVertexBuffer->Unlock();
    if (FAILED(hr))
    {
        g_Log.Write("CShapeBuffer::Draw", "Error in m_pVertexBuffer->Unlock( )", hr);
        return false;
    }
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    pDevice->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(ShapeVertex));
    pDevice->SetFVF(SHAPEVERTEX_FVF);
    // The draw starts at the portion's own place in the buffer, and count / 3 is exact because
    // portions are whole triangles.
    pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, m_u32BufferVertex, u32Count / 3);
    // This position is kept across Draw calls, so the next portion, in this frame or the next,
    // goes after this one.
    m_u32BufferVertex += u32Count;
    return true;
}

#pragma once
// Untextured, vertex-coloured triangles collected in memory and drawn as
// one triangle list: the rectangles of the screen-space controllers.
//
// The array holds SHAPE_BUFFER_SIZE vertices, the vertex buffer
// SHAPE_BUFFER_SIZE bytes (a sixteenth as many vertices): Draw sends the
// collection through the buffer in portions of whole triangles, each after
// the last, and shapes added beyond the array are dropped (logged once).
// After a failed Init nothing is collected or drawn.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class IDirect3DVertexBuffer9;

constexpr u32 SHAPEVERTEX_FVF = 0x42; // D3DFVF_XYZ | D3DFVF_DIFFUSE
constexpr u32 SHAPE_BUFFER_SIZE = 48000;

struct ShapeVertex
{
    float x;
    float y;
    float z;
    u32 color;
};
static_assert(sizeof(ShapeVertex) == 16);

class CShapeBuffer : public CStdInterface
{
public:
    // Vertices the vertex buffer holds, rounded down to whole triangles.
    static constexpr u32 VERTICES_A_DRAW = SHAPE_BUFFER_SIZE / sizeof(ShapeVertex) / 3 * 3;

    constexpr CShapeBuffer() = default;
    CShapeBuffer(const CShapeBuffer&) = delete;
    CShapeBuffer& operator=(const CShapeBuffer&) = delete;
    ~CShapeBuffer() { CShapeBuffer::Release(); }

    // Forgets the array and the buffer without freeing them.
    bool Clear() override;
    bool Release() override;
    // The buffer and the array; false when already initialised or when the
    // buffer cannot be made.
    bool Init();

    // The two triangles of an axis-aligned rectangle at z = 0.
    void AddRect(const D3DXVECTOR2& p, const D3DXVECTOR2& q, u32 u32Color);
    void AddTriangle(const ShapeVertex& a, const ShapeVertex& b, const ShapeVertex& c);
    void AddColouredTriangle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, u32 u32Color);
    // Draws everything collected; with bClear collecting starts anew. The
    // caller has set the render states and transforms.
    bool Draw(bool bClear);

    u32 m_u32Verticies = 0;
    ShapeVertex* m_pVertices = nullptr;
    IDirect3DVertexBuffer9* m_pVertexBuffer = nullptr;

private:
    // Room for u32Count more vertices; the first refusal is logged.
    bool HasRoomFor(u32 u32Count);
    bool DrawPortion(u32 u32First, u32 u32Count);

    bool m_bOverflowLogged = false;
    // Where in the vertex buffer the next portion goes.
    u32 m_u32BufferVertex = 0;
};

extern CShapeBuffer g_ShapeBuffer;

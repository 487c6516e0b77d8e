// Meshes on the device: subsets drawn by attribute, the attribute sort and
// its table, cloning to another format, adjacency, normals, semantics, and
// the index checks of indexed drawing. Pixels are read back from a 64 x 64
// back buffer with identity transforms, so x and y run from -1 to 1.

#include "platform/d3dx9/D3DXMeshFunctions.h"
#include "platform/d3dx9/ID3DXMesh.h"

#include "../d3d9/TestDevice.h"
#include "../d3d9/TestDraw.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

namespace
{
// The back buffer is 64 pixels square. With identity transforms, pixel 16 maps to x = -0.5 and
// pixel 48 to x = 0.5, inside the left and right quad.
constexpr UINT SIZE = 64;
// Colours are A8R8G8B8, and the background is opaque black, so a pixel no face covers reads back
// as this value.
constexpr D3DCOLOR BACKGROUND = 0xFF000000u;
constexpr D3DCOLOR RED = 0xFFFF0000u;
constexpr D3DCOLOR BLUE = 0xFF0000FFu;

// Two quads side by side: the left one red (faces 0 and 2), the right one
// blue (faces 1 and 3), the faces of the two interleaved; attribute 0 on the
// left, 1 on the right.
const ColorVertex TWO_QUADS[] = {
    {-1, -1, 0.5f, RED}, {-1, 1, 0.5f, RED}, {0, 1, 0.5f, RED}, {0, -1, 0.5f, RED},
    {0, -1, 0.5f, BLUE}, {0, 1, 0.5f, BLUE}, {1, 1, 0.5f, BLUE}, {1, -1, 0.5f, BLUE},
};
// Faces 0 (0, 1, 2) and 2 (0, 2, 3) cover the left quad; faces 1 (4, 5, 6) and 3 (4, 6, 7) cover
// the right one.
const u32 TWO_QUAD_INDICES[] = {0, 1, 2, 4, 5, 6, 0, 2, 3, 4, 6, 7};
const DWORD TWO_QUAD_ATTRIBUTES[] = {0, 1, 0, 1};

class MeshTest : public TestDeviceFixture<SIZE, SIZE>
{
protected:
    // Turning lighting off lets the vertex colours through unchanged, and with no culling the
    // faces draw whatever their winding.
    void SetUpOnDevice() override
    {
        Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
        Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    // A count of zero on release shows that no other object still holds the mesh.
    void TearDown() override
    {
        if (m_pMesh)
        {
            EXPECT_EQ(m_pMesh->Release(), 0u);
        }
    }

    // The two quads in a mesh with the options given.
    void MakeTwoQuads(DWORD u32Options)
    {
        // Four faces and eight vertices, with the index width the options ask for. An ASSERT
        // failure here leaves only this helper, not the test that called it.
        ASSERT_EQ(D3DXCreateMeshFVF(4, 8, u32Options, ColorVertex::FVF, Device(), &m_pMesh), D3D_OK);
        void* pData = nullptr;
        ASSERT_EQ(m_pMesh->LockVertexBuffer(0, &pData), D3D_OK);
        std::memcpy(pData, TWO_QUADS, sizeof(TWO_QUADS));
        m_pMesh->UnlockVertexBuffer();
        ASSERT_EQ(m_pMesh->LockIndexBuffer(0, &pData), D3D_OK);
        // Indices go in at the buffer's width: 32-bit when D3DXMESH_32BIT is set, otherwise
        // narrowed to u16, which the values up to 7 survive.
        for (u32 i = 0; i < 12; ++i)
        {
            if (u32Options & D3DXMESH_32BIT)
            {
                static_cast<u32*>(pData)[i] = TWO_QUAD_INDICES[i];
            }
            else
            {
                static_cast<u16*>(pData)[i] = static_cast<u16>(TWO_QUAD_INDICES[i]);
            }
        }
        m_pMesh->UnlockIndexBuffer();
        DWORD* pAttributes = nullptr;
        ASSERT_EQ(m_pMesh->LockAttributeBuffer(0, &pAttributes), D3D_OK);
        std::memcpy(pAttributes, TWO_QUAD_ATTRIBUTES, sizeof(TWO_QUAD_ATTRIBUTES));
        m_pMesh->UnlockAttributeBuffer();
    }

    // A managed mesh of the format with these vertices and 16-bit indices.
    template <typename TVertex, size_t VERTICES, size_t INDICES>
    void MakeMesh(DWORD u32FVF, const TVertex (&vertices)[VERTICES], const u16 (&indices)[INDICES])
    {
        // Face and vertex counts come from the array sizes; for example, six indices give two
        // faces. The indices are always 16-bit, and the attribute buffer is left as created.
        ASSERT_EQ(D3DXCreateMeshFVF(INDICES / 3, VERTICES, D3DXMESH_MANAGED, u32FVF, Device(), &m_pMesh), D3D_OK);
        void* pData = nullptr;
        m_pMesh->LockVertexBuffer(0, &pData);
        std::memcpy(pData, vertices, sizeof(vertices));
        m_pMesh->UnlockVertexBuffer();
        m_pMesh->LockIndexBuffer(0, &pData);
        std::memcpy(pData, indices, sizeof(indices));
        m_pMesh->UnlockIndexBuffer();
    }

    // Clears, draws the subset and gives the colours left and right of the
    // middle.
    std::pair<D3DCOLOR, D3DCOLOR> DrawSubset(DWORD u32Attribute)
    {
        // Depth is cleared along with the colour, so each draw starts from an empty frame.
        Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
        EXPECT_EQ(m_pMesh->DrawSubset(u32Attribute), D3D_OK);
        return {m_Device.Pixel(16, 32), m_Device.Pixel(48, 32)};
    }

    ID3DXMesh* m_pMesh = nullptr;
};

TEST_F(MeshTest, ASubsetDrawsOnlyItsFacesWithAndWithoutTheAttributeTable)
{
    // Each pass runs once with 16-bit indices and once with 32-bit indices.
    for (DWORD u32Options : {D3DXMESH_MANAGED, D3DXMESH_MANAGED | D3DXMESH_32BIT})
    {
        MakeTwoQuads(u32Options);
        EXPECT_EQ(DrawSubset(1), std::make_pair(BACKGROUND, BLUE)) << u32Options;
        EXPECT_EQ(DrawSubset(0), std::make_pair(RED, BACKGROUND)) << u32Options;
        // Subset 7 has no faces, so the draw succeeds and leaves both sides as background.
        EXPECT_EQ(DrawSubset(7), std::make_pair(BACKGROUND, BACKGROUND)) << u32Options;

        // The sort gives the mesh an attribute table, so the draws below repeat the same checks
        // with it.
        ASSERT_EQ(m_pMesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr, nullptr,
                                           nullptr),
                  D3D_OK);
        EXPECT_EQ(DrawSubset(1), std::make_pair(BACKGROUND, BLUE)) << u32Options;
        EXPECT_EQ(DrawSubset(0), std::make_pair(RED, BACKGROUND)) << u32Options;
        EXPECT_EQ(m_pMesh->Release(), 0u);
        // Nulled so that TearDown does not release the mesh again and the next pass makes a fresh
        // one.
        m_pMesh = nullptr;
    }
}

TEST_F(MeshTest, TheAttributeSortOrdersFacesBySubsetAndTablesTheirRanges)
{
    MakeTwoQuads(D3DXMESH_MANAGED);
    DWORD u32Adjacency[12];
    ASSERT_EQ(m_pMesh->GenerateAdjacency(0.0f, u32Adjacency), D3D_OK);
    DWORD u32FaceRemap[4];
    DWORD u32NewAdjacency[12];
    // The remap lists each new face's old number: old faces 0 and 2 (attribute 0) come first, then
    // 1 and 3.
    ASSERT_EQ(m_pMesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, u32Adjacency, u32NewAdjacency, u32FaceRemap, nullptr),
              D3D_OK);
    // Stable: faces keep their order within a subset.
    EXPECT_EQ(std::vector<DWORD>(u32FaceRemap, u32FaceRemap + 4), (std::vector<DWORD>{0, 2, 1, 3}));
    DWORD* pAttributes = nullptr;
    m_pMesh->LockAttributeBuffer(D3DLOCK_READONLY, &pAttributes);
    EXPECT_EQ(std::vector<DWORD>(pAttributes, pAttributes + 4), (std::vector<DWORD>{0, 0, 1, 1}));
    m_pMesh->UnlockAttributeBuffer();
    void* pIndices = nullptr;
    m_pMesh->LockIndexBuffer(D3DLOCK_READONLY, &pIndices);
    const u16* pFirst = static_cast<const u16*>(pIndices);
    // Only faces move; the vertices keep their numbers, so each face's indices are unchanged.
    EXPECT_EQ(std::vector<u16>(pFirst, pFirst + 12), (std::vector<u16>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    m_pMesh->UnlockIndexBuffer();

    DWORD u32Size = 0;
    // A null table asks only for the number of ranges.
    ASSERT_EQ(m_pMesh->GetAttributeTable(nullptr, &u32Size), D3D_OK);
    ASSERT_EQ(u32Size, 2u);
    D3DXATTRIBUTERANGE table[2];
    m_pMesh->GetAttributeTable(table, &u32Size);
    EXPECT_EQ(table[0].AttribId, 0u);
    EXPECT_EQ(table[0].FaceStart, 0u);
    EXPECT_EQ(table[0].FaceCount, 2u);
    EXPECT_EQ(table[0].VertexStart, 0u);
    EXPECT_EQ(table[0].VertexCount, 4u);
    EXPECT_EQ(table[1].AttribId, 1u);
    EXPECT_EQ(table[1].FaceStart, 2u);
    EXPECT_EQ(table[1].VertexStart, 4u);
    EXPECT_EQ(table[1].VertexCount, 4u);

    // The adjacency follows the faces to their new places: the two faces of
    // each quad share their diagonal, the quads share the edge x = 0
    // (vertices 2, 3 and 4, 5 lie on each other).
    DWORD u32Expected[12];
    ASSERT_EQ(m_pMesh->GenerateAdjacency(0.0f, u32Expected), D3D_OK);
    EXPECT_EQ(std::vector<DWORD>(u32NewAdjacency, u32NewAdjacency + 12),
              std::vector<DWORD>(u32Expected, u32Expected + 12));
}

TEST_F(MeshTest, AdjacencyJoinsFacesWhoseCornersLieWithinEpsilon)
{
    struct Vertex
    {
        float x, y, z;
    };
    // Faces 0 and 1 share an edge through separate vertices, one of them a
    // hair away; face 2 stands alone.
    const Vertex vertices[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1.0001f, 0}, {1, 0, 0}, {1, 1, 0},
                               {5, 5, 0}, {5, 6, 0}, {6, 5, 0}};
    // Face 1 lists its corners as 3, 5, 4, so its edge 2 runs from vertex 4 back to vertex 3.
    const u16 indices[] = {0, 1, 2, 3, 5, 4, 6, 7, 8};
    MakeMesh(D3DFVF_XYZ, vertices, indices);

    // 0xFFFFFFFF marks an edge with no neighbour.
    const DWORD NONE = 0xFFFFFFFFu;
    DWORD u32Adjacency[9];
    // With epsilon 0, vertices 2 and 4 coincide, but vertices 1 and 3 differ by 0.0001, so the
    // edge is not shared and nothing is joined.
    ASSERT_EQ(m_pMesh->GenerateAdjacency(0.0f, u32Adjacency), D3D_OK);
    EXPECT_EQ(std::vector<DWORD>(u32Adjacency, u32Adjacency + 9), std::vector<DWORD>(9, NONE));
    // A gap of 0.0001 lies within 0.001, so the edge now joins faces 0 and 1 in both directions.
    ASSERT_EQ(m_pMesh->GenerateAdjacency(0.001f, u32Adjacency), D3D_OK);
    // Face 0's edge 1 (corners 1, 2) is face 1's edge 2 (corners 4, 3).
    EXPECT_EQ(std::vector<DWORD>(u32Adjacency, u32Adjacency + 9),
              (std::vector<DWORD>{NONE, 1, NONE, NONE, NONE, 0, NONE, NONE, NONE}));
}

TEST_F(MeshTest, ACloneKeepsWhatBothFormatsHaveAndComputedNormalsFaceTheFront)
{
    struct TexVertex
    {
        float x, y, z, u, v;
    };
    // A clockwise quad facing -z.
    const TexVertex vertices[] = {{0, 0, 0, 0.1f, 0.2f}, {0, 1, 0, 0.3f, 0.4f}, {1, 1, 0, 0.5f, 0.6f},
                                  {1, 0, 0, 0.7f, 0.8f}};
    const u16 indices[] = {0, 1, 2, 0, 2, 3};
    MakeMesh(D3DFVF_XYZ | D3DFVF_TEX1, vertices, indices);

    ID3DXMesh* pClone = nullptr;
    const DWORD u32FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
    // The clone adds normals between position and texture and widens the indices to 32 bits.
    ASSERT_EQ(m_pMesh->CloneMeshFVF(D3DXMESH_MANAGED | D3DXMESH_32BIT, u32FVF, Device(), &pClone), D3D_OK);
    EXPECT_EQ(pClone->GetFVF(), u32FVF);
    // 12 bytes of position, 12 of normal and 8 for one texture pair make 32.
    EXPECT_EQ(pClone->GetNumBytesPerVertex(), 32u);
    EXPECT_EQ(D3DXGetFVFVertexSize(u32FVF), 32u);
    EXPECT_NE(pClone->GetOptions() & D3DXMESH_32BIT, 0u);
    ASSERT_EQ(D3DXComputeNormals(pClone, nullptr), D3D_OK);
    const float* pFloats = nullptr;
    pClone->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<float**>(&pFloats)));
    // Each vertex is 8 floats: position in 0 to 2, normal in 3 to 5, texture in 6 and 7. The
    // computed normal is (0, 0, -1) at every corner.
    for (int i = 0; i < 4; ++i)
    {
        const float* pVertex = pFloats + i * 8;
        EXPECT_FLOAT_EQ(pVertex[0], vertices[i].x);
        EXPECT_FLOAT_EQ(pVertex[3], 0.0f);
        EXPECT_FLOAT_EQ(pVertex[4], 0.0f);
        EXPECT_FLOAT_EQ(pVertex[5], -1.0f);
        EXPECT_FLOAT_EQ(pVertex[6], vertices[i].u);
        EXPECT_FLOAT_EQ(pVertex[7], vertices[i].v);
    }
    pClone->UnlockVertexBuffer();
    void* pIndices = nullptr;
    pClone->LockIndexBuffer(D3DLOCK_READONLY, &pIndices);
    // The 16-bit indices come back unchanged at 32 bits.
    EXPECT_EQ(std::vector<u32>(static_cast<u32*>(pIndices), static_cast<u32*>(pIndices) + 6),
              (std::vector<u32>{0, 1, 2, 0, 2, 3}));
    pClone->UnlockIndexBuffer();
    // A format without normals has none to compute.
    EXPECT_EQ(D3DXComputeNormals(m_pMesh, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(pClone->Release(), 0u);
}

TEST_F(MeshTest, NewSemanticsReadTheSameVerticesAndStillDraw)
{
    MakeTwoQuads(D3DXMESH_MANAGED);
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    // Element 0 is the position, element 1 the colour, and element 2 the end marker, with stream
    // 0xFF.
    ASSERT_EQ(m_pMesh->GetDeclaration(declaration), D3D_OK);
    EXPECT_EQ(declaration[1].Usage, D3DDECLUSAGE_COLOR);
    EXPECT_EQ(declaration[2].Stream, 0xFF);
    // The colour read as four bone indices: no format says that.
    declaration[1].Usage = D3DDECLUSAGE_BLENDINDICES;
    // The new usage fits no FVF code, so the mesh reports an FVF of 0 while keeping the
    // declaration.
    ASSERT_EQ(m_pMesh->UpdateSemantics(declaration), D3D_OK);
    EXPECT_EQ(m_pMesh->GetFVF(), 0u);
    D3DVERTEXELEMENT9 readBack[MAX_FVF_DECL_SIZE];
    m_pMesh->GetDeclaration(readBack);
    EXPECT_EQ(readBack[1].Usage, D3DDECLUSAGE_BLENDINDICES);
    // Without a colour the vertices draw white.
    EXPECT_EQ(DrawSubset(1), std::make_pair(BACKGROUND, 0xFFFFFFFFu));

    // A declaration larger than the vertex is refused.
    declaration[1].Offset = 12;
    // A FLOAT4 at offset 12 ends at byte 28, past the end of the vertex.
    declaration[1].Type = D3DDECLTYPE_FLOAT4;
    EXPECT_EQ(m_pMesh->UpdateSemantics(declaration), D3DERR_INVALIDCALL);
}

TEST_F(MeshTest, IndexedDrawsRefuseToReadPastTheirBuffers)
{
    IDirect3DVertexBuffer9* pVertices = nullptr;
    IDirect3DIndexBuffer9* pIndices = nullptr;
    // Four vertices, the red left quad, and six 16-bit indices for its two faces.
    ASSERT_EQ(Device()->CreateVertexBuffer(4 * sizeof(ColorVertex), 0, 0, D3DPOOL_MANAGED, &pVertices, nullptr),
              D3D_OK);
    ASSERT_EQ(Device()->CreateIndexBuffer(6 * sizeof(u16), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr),
              D3D_OK);
    void* pData = nullptr;
    pVertices->Lock(0, 0, &pData, 0);
    std::memcpy(pData, TWO_QUADS, 4 * sizeof(ColorVertex));
    pVertices->Unlock();
    const u16 indices[] = {0, 1, 2, 0, 2, 3};
    pIndices->Lock(0, 0, &pData, 0);
    std::memcpy(pData, indices, sizeof(indices));
    pIndices->Unlock();
    Device()->SetFVF(ColorVertex::FVF);
    Device()->SetStreamSource(0, pVertices, 0, sizeof(ColorVertex));
    Device()->SetIndices(pIndices);

    // The arguments are base vertex, minimum index, vertex count, start index and face count, so
    // two faces read indices 0 to 5.
    EXPECT_EQ(Device()->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(m_Device.Pixel(16, 32), RED);
    // Past the indices, or a base vertex that takes index 3 past the vertices.
    EXPECT_EQ(Device()->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL);
    // Base vertex 1 turns index 3 into vertex 4, past the last vertex, 3. The call above, starting
    // at index 3, would read indices 3 to 8 of a buffer holding 0 to 5.
    EXPECT_EQ(Device()->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    // An index that a later write puts past the vertices.
    const u16 beyond = 4;
    // Bytes 10 and 11 are index 5, the last corner of the second face, which now points at vertex
    // 4.
    pIndices->Lock(10, 2, &pData, 0);
    std::memcpy(pData, &beyond, 2);
    pIndices->Unlock();
    EXPECT_EQ(Device()->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    // Without indices nothing is drawn.
    Device()->SetIndices(nullptr);
    EXPECT_EQ(Device()->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);

    // The device holds references to the stream and indices bound to it, so both are unbound
    // before the releases can reach zero.
    Device()->SetStreamSource(0, nullptr, 0, 0);
    EXPECT_EQ(pIndices->Release(), 0u);
    EXPECT_EQ(pVertices->Release(), 0u);
}

TEST(MeshFunctionsTest, BoundingBoxAndSphereOfStridedPositions)
{
    struct Vertex
    {
        D3DXVECTOR3 position;
        float fExtra;
    };
    const Vertex vertices[] = {{D3DXVECTOR3(-1, 0, 2), 9}, {D3DXVECTOR3(3, 4, 2), 9}, {D3DXVECTOR3(1, 2, 2), 9}};
    D3DXVECTOR3 low;
    D3DXVECTOR3 high;
    // A stride of 16 bytes steps over fExtra to the next position.
    ASSERT_EQ(D3DXComputeBoundingBox(&vertices[0].position, 3, sizeof(Vertex), &low, &high), D3D_OK);
    EXPECT_EQ(low, D3DXVECTOR3(-1, 0, 2));
    EXPECT_EQ(high, D3DXVECTOR3(3, 4, 2));
    D3DXVECTOR3 center;
    float fRadius = 0.0f;
    ASSERT_EQ(D3DXComputeBoundingSphere(&vertices[0].position, 3, sizeof(Vertex), &center, &fRadius), D3D_OK);
    // The centre (1, 2, 2) is both the mean of the three points and the middle of the box. The
    // outer two points lie sqrt(4 + 4) from it, hence the radius sqrt(8).
    EXPECT_EQ(center, D3DXVECTOR3(1, 2, 2));
    EXPECT_FLOAT_EQ(fRadius, std::sqrt(8.0f));
    // A count of zero vertices is refused.
    EXPECT_EQ(D3DXComputeBoundingBox(&vertices[0].position, 0, sizeof(Vertex), &low, &high), D3DERR_INVALIDCALL);
}

TEST(MeshFunctionsTest, DeclarationsFromFormatsPlaceEveryElement)
{
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    const DWORD u32FVF = D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1;
    // XYZB3 gives three betas. With LASTBETA_UBYTE4 the last beta holds four bone indices, which
    // leaves two float weights.
    ASSERT_EQ(D3DXDeclaratorFromFVF(u32FVF, declaration), D3D_OK);
    const struct
    {
        WORD m_u16Offset;
        BYTE m_u8Type;
        BYTE m_u8Usage;
    } expected[] = {
        {0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},      {12, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_BLENDWEIGHT},
        {20, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES}, {24, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL},
        {36, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD},
    };
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(declaration[i].Offset, expected[i].m_u16Offset) << i;
        EXPECT_EQ(declaration[i].Type, expected[i].m_u8Type) << i;
        EXPECT_EQ(declaration[i].Usage, expected[i].m_u8Usage) << i;
    }
    // The end marker follows the five elements, and 12 + 8 + 4 + 12 + 8 makes the vertex 44 bytes.
    EXPECT_EQ(declaration[5].Stream, 0xFF);
    EXPECT_EQ(D3DXGetFVFVertexSize(u32FVF), 44u);
}
} // namespace

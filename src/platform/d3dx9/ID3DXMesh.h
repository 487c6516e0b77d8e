#pragma once
// A triangle mesh: a vertex buffer, an index buffer of 16- or 32-bit indices,
// an attribute (subset number) per face and, once the mesh is sorted by
// attribute, a table of the subsets' face and vertex ranges. A subset is
// drawn with the mesh's vertex format, or with its declaration when that says
// more than a format can (bone indices read as a colour).

#include "core/Types.h"
#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3d9/D3D9Types.h"

#include <vector>

class ID3DXBuffer;
class IDirect3DDevice9;
class IDirect3DIndexBuffer9;
class IDirect3DVertexBuffer9;
class IDirect3DVertexDeclaration9;

// Mesh options: 32-bit indices, and the pool of the buffers.
constexpr DWORD D3DXMESH_32BIT = 0x001u;
constexpr DWORD D3DXMESH_SYSTEMMEM = 0x110u;
constexpr DWORD D3DXMESH_MANAGED = 0x220u;

// Optimisation flags; they may be combined with the mesh options.
constexpr DWORD D3DXMESHOPT_COMPACT = 0x01000000u;
constexpr DWORD D3DXMESHOPT_ATTRSORT = 0x02000000u;
constexpr DWORD D3DXMESHOPT_VERTEXCACHE = 0x04000000u;

// A declaration as the kit hands it out: at most MAXD3DDECLLENGTH elements
// and the end marker.
constexpr UINT MAX_FVF_DECL_SIZE = MAXD3DDECLLENGTH + 1;

// The faces of one subset, and the range of vertices they use.
struct D3DXATTRIBUTERANGE
{
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
};

class ID3DXMesh : public CD3D9RefCounted
{
public:
    DWORD GetNumFaces() const { return m_u32Faces; }
    DWORD GetNumVertices() const { return m_u32Vertices; }
    // 0 once UpdateSemantics gave a declaration no format describes.
    DWORD GetFVF() const { return m_u32FVF; }
    DWORD GetNumBytesPerVertex() const { return m_u32VertexSize; }
    DWORD GetOptions() const { return m_u32Options; }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]);

    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** ppBuffer);
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** ppBuffer);
    HRESULT LockVertexBuffer(DWORD u32Flags, void** ppData);
    HRESULT UnlockVertexBuffer();
    HRESULT LockIndexBuffer(DWORD u32Flags, void** ppData);
    HRESULT UnlockIndexBuffer();
    HRESULT LockAttributeBuffer(DWORD u32Flags, DWORD** ppData);
    HRESULT UnlockAttributeBuffer();

    // pTable may be null to ask for the size alone.
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* pTable, DWORD* pSize);
    HRESULT SetAttributeTable(const D3DXATTRIBUTERANGE* pTable, DWORD u32Size);

    // Every element of the new format that the old one has is copied (blend
    // weights and texture coordinates as far as both have them); the others
    // are zero.
    HRESULT CloneMeshFVF(DWORD u32Options, DWORD u32FVF, IDirect3DDevice9* pDevice, ID3DXMesh** ppCloneMesh);

    // For each edge of each face (three entries per face), the other face
    // that shares it, or 0xFFFFFFFF. Corners whose positions agree within
    // epsilon in every coordinate count as one point.
    HRESULT GenerateAdjacency(float fEpsilon, DWORD* pAdjacency);
    // Sorting by attribute (which the vertex-cache flag implies) orders the
    // faces by subset, keeping their order within a subset, and builds the
    // attribute table. Vertices keep their order. Each output may be null.
    HRESULT OptimizeInplace(DWORD u32Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                            ID3DXBuffer** ppVertexRemap);
    // Reads the same vertices through another declaration of the same size.
    HRESULT UpdateSemantics(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]);

    // Draws the faces of one subset on the device the mesh was made on (the
    // mesh holds no reference to it: its buffers know whether it lives).
    HRESULT DrawSubset(DWORD u32AttribId);

private:
    friend HRESULT D3DXCreateMeshFVF(DWORD u32NumFaces, DWORD u32NumVertices, DWORD u32Options, DWORD u32FVF,
                                     IDirect3DDevice9* pDevice, ID3DXMesh** ppMesh);

    ID3DXMesh() = default;
    ~ID3DXMesh() override;

    HRESULT Create(DWORD u32NumFaces, DWORD u32NumVertices, DWORD u32Options, DWORD u32FVF,
                   IDirect3DDevice9* pDevice);
    u32 GetIndex(const void* pIndices, u32 u32Position) const;
    void SetIndex(void* pIndices, u32 u32Position, u32 u32Index) const;
    void BuildAttributeTable(const std::vector<DWORD>& indices);

    IDirect3DVertexBuffer9* m_pVertexBuffer = nullptr;
    IDirect3DIndexBuffer9* m_pIndexBuffer = nullptr;
    IDirect3DVertexDeclaration9* m_pDeclaration = nullptr; // for drawing without a format
    std::vector<D3DVERTEXELEMENT9> m_Declaration;           // the end marker included
    std::vector<DWORD> m_Attributes;
    std::vector<D3DXATTRIBUTERANGE> m_AttributeTable;
    DWORD m_u32Faces = 0;
    DWORD m_u32Vertices = 0;
    DWORD m_u32FVF = 0;
    DWORD m_u32VertexSize = 0;
    DWORD m_u32Options = 0;
};

HRESULT D3DXCreateMeshFVF(DWORD u32NumFaces, DWORD u32NumVertices, DWORD u32Options, DWORD u32FVF,
                          IDirect3DDevice9* pDevice, ID3DXMesh** ppMesh);

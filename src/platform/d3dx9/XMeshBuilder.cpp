/*
 * Turns one parsed mesh into a D3DX mesh and, when it has skin weights, a skin info. Build runs
 * the steps in a fixed order: SplitVertices gives every distinct pair of position and normal its
 * own vertex, and Triangulate turns the resulting polygon corners into fans of triangles with one
 * material per triangle. FillMesh then creates the mesh and writes its vertex, index and attribute
 * buffers and its adjacency. MakeMaterials builds material records whose texture names point into
 * the builder's own strings, and MakeSkin repeats each bone weight on every split copy of its
 * vertex.
 */
#include "platform/d3dx9/XMeshBuilder.h"

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/D3DXMeshFunctions.h"
#include "platform/d3dx9/ID3DXMesh.h"
#include "platform/d3dx9/ID3DXSkinInfo.h"

#include <cstring>

namespace
{
// Marks a vertex with no normal yet, and the end of a chain of copies.
constexpr u32 NONE = 0xFFFFFFFFu;

// Keeps the colour and sets its alpha to 1.
D3DCOLORVALUE Opaque(const D3DCOLORVALUE& color)
{
    return {color.r, color.g, color.b, 1.0f};
}
} // namespace

// Drops the references Build took on the mesh and the skin info.
CXMeshBuilder::~CXMeshBuilder()
{
    if (m_pMesh)
    {
        m_pMesh->Release();
    }
    if (m_pSkinInfo)
    {
        m_pSkinInfo->Release();
    }
}

bool CXMeshBuilder::Build(const XMesh& source, DWORD u32Options, IDirect3DDevice9* pDevice, HRESULT& hr)
{
    hr = D3D_OK;
    SplitVertices(source);
    Triangulate(source);
    // Having no triangles, as when every face has fewer than three corners, counts as success: no
    // mesh is created and hr stays D3D_OK.
    if (m_Attributes.empty())
    {
        return true;
    }
    if (!FillMesh(source, u32Options, pDevice, hr))
    {
        return false;
    }
    MakeMaterials(source);
    return MakeSkin(source, hr);
}

void CXMeshBuilder::SplitVertices(const XMesh& source)
{
    const u32 u32FileVertices = static_cast<u32>(source.m_Positions.size());
    m_VertexSource.resize(u32FileVertices);
    for (u32 i = 0; i < u32FileVertices; ++i)
    {
        m_VertexSource[i] = i;
    }
    m_VertexNormal.assign(u32FileVertices, NONE);
    if (!source.m_bNormals)
    {
        m_Indices.assign(source.m_FaceIndices.begin(), source.m_FaceIndices.end());
        return;
    }
    // Copies of one file vertex are chained from the vertex itself.
    std::vector<u32> nextCopy(u32FileVertices, NONE);
    m_Indices.resize(source.m_FaceIndices.size());
    for (size_t corner = 0; corner < source.m_FaceIndices.size(); ++corner)
    {
        const u32 u32Position = source.m_FaceIndices[corner];
        const u32 u32Normal = source.m_NormalFaceIndices[corner];
        u32 u32Vertex = u32Position;
        // The first corner that uses a file vertex fixes that vertex's normal.
        if (m_VertexNormal[u32Position] == NONE)
        {
            m_VertexNormal[u32Position] = u32Normal;
        }
        while (m_VertexNormal[u32Vertex] != u32Normal && nextCopy[u32Vertex] != NONE)
        {
            u32Vertex = nextCopy[u32Vertex];
        }
        // For example, file vertex 2 used with normals 5, 5, 7: the first two corners map to 2.
        // The third finds no match on the chain and appends vertex N with source 2 and normal 7,
        // linking 2 to N. A later corner with normal 7 walks from 2 to N.
        if (m_VertexNormal[u32Vertex] != u32Normal)
        {
            nextCopy[u32Vertex] = static_cast<u32>(m_VertexSource.size());
            u32Vertex = nextCopy[u32Vertex];
            m_VertexSource.push_back(u32Position);
            m_VertexNormal.push_back(u32Normal);
            nextCopy.push_back(NONE);
        }
        m_Indices[corner] = u32Vertex;
    }
}

void CXMeshBuilder::Triangulate(const XMesh& source)
{
    // m_Indices holds the polygons' corners; they become fans of triangles.
    const std::vector<u32> corners = std::move(m_Indices);
    // A moved-from vector is valid but not known to be empty, so it is cleared before reuse.
    m_Indices.clear();
    size_t first = 0;
    for (size_t face = 0; face < source.m_FaceSizes.size(); ++face)
    {
        const u32 u32Corners = source.m_FaceSizes[face];
        const u32 u32Material = source.m_bMaterialList ? source.m_FaceMaterials[face] : 0;
        // A fan from the first corner: corners a, b, c, d give triangles (a, b, c) and (a, c, d).
        // Faces of one or two corners add no triangle but still consume their corners.
        for (u32 k = 1; k + 1 < u32Corners; ++k)
        {
            m_Indices.push_back(corners[first]);
            m_Indices.push_back(corners[first + k]);
            m_Indices.push_back(corners[first + k + 1]);
            m_Attributes.push_back(u32Material);
        }
        first += u32Corners;
    }
}

bool CXMeshBuilder::FillMesh(const XMesh& source, DWORD u32Options, IDirect3DDevice9* pDevice, HRESULT& hr)
{
    const DWORD u32FVF = D3DFVF_XYZ | (source.m_bNormals ? D3DFVF_NORMAL : 0) | (source.m_bTexCoords ? D3DFVF_TEX1 : 0);
    const DWORD u32Vertices = static_cast<DWORD>(m_VertexSource.size());
    const DWORD u32Faces = static_cast<DWORD>(m_Attributes.size());
    // Sixteen-bit indices reach only 65535, so 70000 vertices force 32-bit indices whatever the
    // caller asked for.
    if (u32Vertices > 0xFFFFu)
    {
        u32Options |= D3DXMESH_32BIT;
    }
    hr = D3DXCreateMeshFVF(u32Faces, u32Vertices, u32Options, u32FVF, pDevice, &m_pMesh);
    if (FAILED(hr))
    {
        return false;
    }
    unsigned char* pVertices = nullptr;
    m_pMesh->LockVertexBuffer(0, reinterpret_cast<void**>(&pVertices));
    const DWORD u32Stride = m_pMesh->GetNumBytesPerVertex();
    for (DWORD i = 0; i < u32Vertices; ++i)
    {
        unsigned char* pVertex = pVertices + static_cast<size_t>(i) * u32Stride;
        // Layout follows the FVF order: 12 bytes of position, then 12 of normal, then 8 of texture
        // coordinate, with each vertex placed by the mesh's own stride.
        std::memcpy(pVertex, &source.m_Positions[m_VertexSource[i]], 12);
        u32 u32Offset = 12;
        if (source.m_bNormals)
        {
            // Every vertex used by a corner has a normal; only a file vertex that no corner uses
            // keeps NONE and gets a zero normal.
            const D3DXVECTOR3 normal =
                m_VertexNormal[i] == NONE ? D3DXVECTOR3(0, 0, 0) : source.m_Normals[m_VertexNormal[i]];
            std::memcpy(pVertex + u32Offset, &normal, 12);
            u32Offset += 12;
        }
        if (source.m_bTexCoords)
        {
            // Texture coordinates belong to the file vertex, so all its copies share them.
            std::memcpy(pVertex + u32Offset, &source.m_TexCoords[m_VertexSource[i]], 8);
        }
    }
    m_pMesh->UnlockVertexBuffer();

    void* pIndices = nullptr;
    m_pMesh->LockIndexBuffer(0, &pIndices);
    // The width is read back from the mesh, since the caller's options may already ask for 32-bit
    // indices below 65536 vertices.
    const bool b32Bit = (m_pMesh->GetOptions() & D3DXMESH_32BIT) != 0;
    for (size_t i = 0; i < m_Indices.size(); ++i)
    {
        if (b32Bit)
        {
            static_cast<u32*>(pIndices)[i] = m_Indices[i];
        }
        else
        {
            static_cast<u16*>(pIndices)[i] = static_cast<u16>(m_Indices[i]);
        }
    }
    m_pMesh->UnlockIndexBuffer();

    DWORD* pAttributes = nullptr;
    m_pMesh->LockAttributeBuffer(0, &pAttributes);
    std::memcpy(pAttributes, m_Attributes.data(), m_Attributes.size() * sizeof(DWORD));
    m_pMesh->UnlockAttributeBuffer();

    // Three neighbour entries per triangle, filled in by the mesh.
    m_Adjacency.resize(static_cast<size_t>(u32Faces) * 3);
    hr = m_pMesh->GenerateAdjacency(0.0f, m_Adjacency.data());
    return SUCCEEDED(hr);
}

void CXMeshBuilder::MakeMaterials(const XMesh& source)
{
    // The file has no ambient colour; it stays black, as the kit leaves it.
    m_TextureNames.resize(source.m_Materials.size());
    for (size_t i = 0; i < source.m_Materials.size(); ++i)
    {
        const XMaterial& from = source.m_Materials[i];
        D3DXMATERIAL material = {};
        material.MatD3D.Diffuse = from.m_FaceColor;
        // Diffuse keeps the file's alpha, while specular and emissive are made opaque.
        material.MatD3D.Specular = Opaque(from.m_Specular);
        material.MatD3D.Emissive = Opaque(from.m_Emissive);
        material.MatD3D.Power = from.m_fPower;
        if (from.m_bTexture)
        {
            m_TextureNames[i].assign(from.m_TextureFile.begin(), from.m_TextureFile.end());
            // The terminating zero lets the bytes be read as a C string; materials without a
            // texture keep a null name from the zeroed record.
            m_TextureNames[i].push_back('\0');
            material.pTextureFilename = m_TextureNames[i].data();
        }
        m_Materials.push_back(material);
    }
}

bool CXMeshBuilder::MakeSkin(const XMesh& source, HRESULT& hr)
{
    if (source.m_SkinWeights.empty())
    {
        return true;
    }
    const DWORD u32Vertices = static_cast<DWORD>(m_VertexSource.size());
    // The skin covers the split vertices, not the file's, so it matches the mesh's vertex count.
    hr = D3DXCreateSkinInfoFVF(u32Vertices, m_pMesh->GetFVF(), static_cast<DWORD>(source.m_SkinWeights.size()),
                               &m_pSkinInfo);
    if (FAILED(hr))
    {
        return false;
    }
    // Every copy of a file vertex carries its weights.
    std::vector<std::vector<u32>> copies(source.m_Positions.size());
    // Lists, for each file vertex, the mesh vertices made from it; with the earlier example, file
    // vertex 2 lists 2 and N.
    for (u32 i = 0; i < u32Vertices; ++i)
    {
        copies[m_VertexSource[i]].push_back(i);
    }
    for (DWORD u32Bone = 0; u32Bone < source.m_SkinWeights.size(); ++u32Bone)
    {
        const XSkinWeights& bone = source.m_SkinWeights[u32Bone];
        std::vector<DWORD> vertices;
        std::vector<float> weights;
        for (size_t i = 0; i < bone.m_Vertices.size(); ++i)
        {
            // A weight of 0.5 on file vertex 2 becomes 0.5 on both 2 and N.
            for (u32 u32Copy : copies[bone.m_Vertices[i]])
            {
                vertices.push_back(u32Copy);
                weights.push_back(bone.m_Weights[i]);
            }
        }
        // The bone's index in the skin is its position in m_SkinWeights.
        m_pSkinInfo->SetBoneName(u32Bone, bone.m_BoneName.c_str());
        m_pSkinInfo->SetBoneOffsetMatrix(u32Bone, &bone.m_Offset);
        hr = m_pSkinInfo->SetBoneInfluence(u32Bone, static_cast<DWORD>(vertices.size()), vertices.data(),
                                           weights.data());
        if (FAILED(hr))
        {
            return false;
        }
    }
    return true;
}

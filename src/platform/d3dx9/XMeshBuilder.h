#pragma once
// Turns a mesh as the ".x" reader found it into what the loader hands the
// caller's allocator: an indexed triangle mesh, its materials in file order
// and, for a skinned mesh, its skin.
//
// Polygons are split into fans of triangles. A vertex whose faces give it
// different normals becomes one vertex per normal: the file's vertices keep
// their places (with the normal of their first use) and the copies follow
// them. Texture coordinates and bone weights go with every copy. The format
// is position, then the normal when the file has normals, then one set of
// texture coordinates when it has those.

#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DXFrame.h"
#include "platform/d3dx9/XFileData.h"

#include <string>
#include <vector>

class IDirect3DDevice9;

class CXMeshBuilder
{
public:
    CXMeshBuilder() = default;
    CXMeshBuilder(const CXMeshBuilder&) = delete;
    CXMeshBuilder& operator=(const CXMeshBuilder&) = delete;
    ~CXMeshBuilder();

    // False with the failed call's result in hr; a mesh without a face
    // builds nothing and succeeds (GetMesh gives null).
    bool Build(const XMesh& source, DWORD u32Options, IDirect3DDevice9* pDevice, HRESULT& hr);

    ID3DXMesh* GetMesh() const { return m_pMesh; }
    ID3DXSkinInfo* GetSkinInfo() const { return m_pSkinInfo; }
    const D3DXMATERIAL* GetMaterials() const { return m_Materials.empty() ? nullptr : m_Materials.data(); }
    DWORD GetNumMaterials() const { return static_cast<DWORD>(m_Materials.size()); }
    const DWORD* GetAdjacency() const { return m_Adjacency.data(); }

private:
    void SplitVertices(const XMesh& source);
    void Triangulate(const XMesh& source);
    bool FillMesh(const XMesh& source, DWORD u32Options, IDirect3DDevice9* pDevice, HRESULT& hr);
    void MakeMaterials(const XMesh& source);
    bool MakeSkin(const XMesh& source, HRESULT& hr);

    // Each output vertex's file vertex and normal (or ~0 without normals).
    std::vector<u32> m_VertexSource;
    std::vector<u32> m_VertexNormal;
    std::vector<u32> m_Indices;    // output vertices, three per triangle
    std::vector<u32> m_Attributes; // per triangle
    std::vector<DWORD> m_Adjacency;
    std::vector<D3DXMATERIAL> m_Materials;
    std::vector<std::vector<char>> m_TextureNames;
    ID3DXMesh* m_pMesh = nullptr;
    ID3DXSkinInfo* m_pSkinInfo = nullptr;
};

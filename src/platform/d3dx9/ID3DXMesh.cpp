// Creation, buffers, cloning, semantics and drawing of a mesh; adjacency and
// optimisation are in ID3DXMeshOptimize.cpp.

#include "platform/d3dx9/ID3DXMesh.h"

#include "core/ReleaseAndForget.h"
#include "platform/d3d9/FVFLayout.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DIndexBuffer9.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"
#include "platform/d3d9/IDirect3DVertexDeclaration9.h"
#include "platform/d3dx9/D3DXMeshFunctions.h"

#include <algorithm>
#include <cstring>

namespace
{
D3DPOOL PoolOf(DWORD u32Options)
{
    // System memory needs every bit of D3DXMESH_SYSTEMMEM set; any other options, D3DXMESH_MANAGED
    // alone included, give the managed pool.
    return (u32Options & D3DXMESH_SYSTEMMEM) == D3DXMESH_SYSTEMMEM ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED;
}

bool SameDeclaration(const D3DVERTEXELEMENT9* pA, const D3DVERTEXELEMENT9* pB)
{
    // Elements are compared byte for byte, end marker included, so declarations match only if they
    // end at the same element; one with no end marker within MAX_FVF_DECL_SIZE never matches.
    for (u32 i = 0; i < MAX_FVF_DECL_SIZE; ++i)
    {
        if (std::memcmp(&pA[i], &pB[i], sizeof(D3DVERTEXELEMENT9)) != 0)
        {
            return false;
        }
        if (pA[i].Stream == 0xFF)
        {
            return true;
        }
    }
    return false;
}
} // namespace

HRESULT D3DXCreateMeshFVF(DWORD u32NumFaces, DWORD u32NumVertices, DWORD u32Options, DWORD u32FVF,
                          IDirect3DDevice9* pDevice, ID3DXMesh** ppMesh)
{
    if (!ppMesh)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppMesh = nullptr;
    // On a failed Create the mesh is released rather than returned, so *ppMesh stays null.
    ID3DXMesh* pMesh = new ID3DXMesh();
    const HRESULT hr = pMesh->Create(u32NumFaces, u32NumVertices, u32Options, u32FVF, pDevice);
    if (FAILED(hr))
    {
        pMesh->Release();
        return hr;
    }
    *ppMesh = pMesh;
    return D3D_OK;
}

HRESULT ID3DXMesh::Create(DWORD u32NumFaces, DWORD u32NumVertices, DWORD u32Options, DWORD u32FVF,
                          IDirect3DDevice9* pDevice)
{
    const UINT u32VertexSize = D3DXGetFVFVertexSize(u32FVF);
    const bool b32Bit = (u32Options & D3DXMESH_32BIT) != 0;
    // Without 32-bit indices a mesh holds at most 65535 vertices, so that
    // every index fits in 16 bits.
    if (!pDevice || u32NumFaces == 0 || u32NumVertices == 0 || u32VertexSize == 0 ||
        (!b32Bit && u32NumVertices > 0xFFFFu))
    {
        return D3DERR_INVALIDCALL;
    }
    // Sizes are computed in 64 bits and capped before being narrowed to UINT, so no product wraps:
    // 3,000,000 faces with 32-bit indices need 36,000,000 bytes, well under the cap.
    const u64 u64VertexBytes = static_cast<u64>(u32NumVertices) * u32VertexSize;
    const u64 u64IndexBytes = static_cast<u64>(u32NumFaces) * 3 * (b32Bit ? 4 : 2);
    if (u64VertexBytes > 0x7FFFFFFFu || u64IndexBytes > 0x7FFFFFFFu)
    {
        return E_OUTOFMEMORY;
    }
    // Kept at the full MAX_FVF_DECL_SIZE length here, and GetDeclaration copies all of it.
    m_Declaration.resize(MAX_FVF_DECL_SIZE);
    D3DXDeclaratorFromFVF(u32FVF, m_Declaration.data());
    const D3DPOOL pool = PoolOf(u32Options);
    HRESULT hr = pDevice->CreateVertexBuffer(static_cast<UINT>(u64VertexBytes), 0, u32FVF, pool, &m_pVertexBuffer,
                                             nullptr);
    // The index buffer is made only if the vertex buffer was; if it fails, the vertex buffer stays
    // in m_pVertexBuffer for the destructor to release.
    if (SUCCEEDED(hr))
    {
        hr = pDevice->CreateIndexBuffer(static_cast<UINT>(u64IndexBytes), 0, b32Bit ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                        pool, &m_pIndexBuffer, nullptr);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // Every face starts in subset 0, so DrawSubset(0) draws the whole mesh until attributes are
    // written.
    m_Attributes.assign(u32NumFaces, 0);
    m_u32Faces = u32NumFaces;
    m_u32Vertices = u32NumVertices;
    m_u32FVF = u32FVF;
    m_u32VertexSize = u32VertexSize;
    // Only what says how the mesh is stored stays; optimisation flags go.
    m_u32Options = u32Options & (D3DXMESH_32BIT | D3DXMESH_MANAGED | D3DXMESH_SYSTEMMEM);
    return D3D_OK;
}

ID3DXMesh::~ID3DXMesh()
{
    ReleaseAndForget(m_pDeclaration);
    ReleaseAndForget(m_pIndexBuffer);
    ReleaseAndForget(m_pVertexBuffer);
}

HRESULT ID3DXMesh::GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE])
{
    if (!declaration)
    {
        return D3DERR_INVALIDCALL;
    }
    // Copies m_Declaration's current length: MAX_FVF_DECL_SIZE elements after Create, or up to and
    // including the end marker after UpdateSemantics.
    std::copy(m_Declaration.begin(), m_Declaration.end(), declaration);
    return D3D_OK;
}

HRESULT ID3DXMesh::GetVertexBuffer(IDirect3DVertexBuffer9** ppBuffer)
{
    if (!ppBuffer)
    {
        return D3DERR_INVALIDCALL;
    }
    // The caller receives its own reference and must release it.
    m_pVertexBuffer->AddRef();
    *ppBuffer = m_pVertexBuffer;
    return D3D_OK;
}

HRESULT ID3DXMesh::GetIndexBuffer(IDirect3DIndexBuffer9** ppBuffer)
{
    if (!ppBuffer)
    {
        return D3DERR_INVALIDCALL;
    }
    m_pIndexBuffer->AddRef();
    *ppBuffer = m_pIndexBuffer;
    return D3D_OK;
}

HRESULT ID3DXMesh::LockVertexBuffer(DWORD u32Flags, void** ppData)
{
    // Offset 0 and size 0 lock the whole buffer; the flags go to the buffer unchanged.
    return m_pVertexBuffer->Lock(0, 0, ppData, u32Flags);
}

HRESULT ID3DXMesh::UnlockVertexBuffer()
{
    return m_pVertexBuffer->Unlock();
}

HRESULT ID3DXMesh::LockIndexBuffer(DWORD u32Flags, void** ppData)
{
    return m_pIndexBuffer->Lock(0, 0, ppData, u32Flags);
}

HRESULT ID3DXMesh::UnlockIndexBuffer()
{
    return m_pIndexBuffer->Unlock();
}

HRESULT ID3DXMesh::LockAttributeBuffer(DWORD u32Flags, DWORD** ppData)
{
    if (!ppData)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppData = m_Attributes.data();
    // The caller writes straight into m_Attributes' storage, so the flags are ignored and
    // unlocking has nothing to do.
    return D3D_OK;
}

HRESULT ID3DXMesh::UnlockAttributeBuffer()
{
    return D3D_OK;
}

HRESULT ID3DXMesh::GetAttributeTable(D3DXATTRIBUTERANGE* pTable, DWORD* pSize)
{
    if (!pSize)
    {
        return D3DERR_INVALIDCALL;
    }
    *pSize = static_cast<DWORD>(m_AttributeTable.size());
    // A null table returns only the count, so callers can ask for the size first and then pass an
    // array that large.
    if (pTable)
    {
        std::copy(m_AttributeTable.begin(), m_AttributeTable.end(), pTable);
    }
    return D3D_OK;
}

HRESULT ID3DXMesh::SetAttributeTable(const D3DXATTRIBUTERANGE* pTable, DWORD u32Size)
{
    if (!pTable && u32Size > 0)
    {
        return D3DERR_INVALIDCALL;
    }
    // Every range is checked before any is stored, so one bad range keeps the old table. The sums
    // are 64-bit, so FaceStart 0xFFFFFFFF with FaceCount 2 cannot wrap to 1 and pass.
    for (DWORD i = 0; i < u32Size; ++i)
    {
        const D3DXATTRIBUTERANGE& range = pTable[i];
        if (static_cast<u64>(range.FaceStart) + range.FaceCount > m_u32Faces ||
            static_cast<u64>(range.VertexStart) + range.VertexCount > m_u32Vertices)
        {
            return D3DERR_INVALIDCALL;
        }
    }
    // A size of 0 clears the table, and DrawSubset then falls back to scanning the per-face
    // attributes.
    m_AttributeTable.assign(pTable, pTable + u32Size);
    return D3D_OK;
}

u32 ID3DXMesh::GetIndex(const void* pIndices, u32 u32Position) const
{
    // The index width follows this mesh's own options, so CloneMeshFVF reads with the source's
    // width and writes with the clone's.
    if (m_u32Options & D3DXMESH_32BIT)
    {
        return static_cast<const u32*>(pIndices)[u32Position];
    }
    return static_cast<const u16*>(pIndices)[u32Position];
}

void ID3DXMesh::SetIndex(void* pIndices, u32 u32Position, u32 u32Index) const
{
    if (m_u32Options & D3DXMESH_32BIT)
    {
        static_cast<u32*>(pIndices)[u32Position] = u32Index;
    }
    else
    {
        // Create refuses more than 65535 vertices without D3DXMESH_32BIT, so an index of an
        // existing vertex fits in 16 bits.
        static_cast<u16*>(pIndices)[u32Position] = static_cast<u16>(u32Index);
    }
}

HRESULT ID3DXMesh::CloneMeshFVF(DWORD u32Options, DWORD u32FVF, IDirect3DDevice9* pDevice, ID3DXMesh** ppCloneMesh)
{
    if (!ppCloneMesh)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppCloneMesh = nullptr;
    CFVFLayout from;
    CFVFLayout to;
    // A mesh whose FVF was cleared by UpdateSemantics is read through its stored declaration
    // instead.
    const bool bFrom = m_u32FVF != 0 ? from.Compute(m_u32FVF) : from.Compute(m_Declaration.data());
    if (!bFrom || !to.Compute(u32FVF))
    {
        return D3DERR_INVALIDCALL;
    }
    ID3DXMesh* pClone = nullptr;
    // Same face and vertex counts, but u32Options may change the index width and the pool.
    HRESULT hr = D3DXCreateMeshFVF(m_u32Faces, m_u32Vertices, u32Options, u32FVF, pDevice, &pClone);
    if (FAILED(hr))
    {
        return hr;
    }
    unsigned char* pSource = nullptr;
    unsigned char* pTarget = nullptr;
    void* pSourceIndices = nullptr;
    void* pTargetIndices = nullptr;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&pSource), D3DLOCK_READONLY)))
    {
        pClone->Release();
        return D3DERR_INVALIDCALL;
    }
    pClone->LockVertexBuffer(0, reinterpret_cast<void**>(&pTarget));
    for (DWORD i = 0; i < m_u32Vertices; ++i)
    {
        // Each vertex is read at the source stride and written at the clone's stride, through the
        // two layouts.
        CopyVertexElements(pTarget + i * pClone->m_u32VertexSize, to, pSource + i * m_u32VertexSize, from);
    }
    pClone->UnlockVertexBuffer();
    m_pVertexBuffer->Unlock();

    if (FAILED(m_pIndexBuffer->Lock(0, 0, &pSourceIndices, D3DLOCK_READONLY)))
    {
        pClone->Release();
        return D3DERR_INVALIDCALL;
    }
    pClone->LockIndexBuffer(0, &pTargetIndices);
    for (u32 i = 0; i < m_u32Faces * 3; ++i)
    {
        // Indices are copied one at a time so that 16-bit and 32-bit meshes can clone into each
        // other.
        pClone->SetIndex(pTargetIndices, i, GetIndex(pSourceIndices, i));
    }
    pClone->UnlockIndexBuffer();
    m_pIndexBuffer->Unlock();

    // Subset ids and the attribute table carry over unchanged, and their ranges stay valid because
    // the counts are equal.
    pClone->m_Attributes = m_Attributes;
    pClone->m_AttributeTable = m_AttributeTable;
    *ppCloneMesh = pClone;
    return D3D_OK;
}

HRESULT ID3DXMesh::UpdateSemantics(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE])
{
    CFVFLayout layout;
    // The vertex buffer keeps its size, so the new layout's stride may not exceed the current
    // vertex size; drawing still steps by m_u32VertexSize.
    if (!declaration || !layout.Compute(declaration) || layout.m_u32Stride > m_u32VertexSize)
    {
        return D3DERR_INVALIDCALL;
    }
    u32 u32Count = 0;
    // Counts the elements before the end marker, whose stream is 0xFF.
    while (declaration[u32Count].Stream != 0xFF)
    {
        ++u32Count;
    }
    IDirect3DDevice9* pDevice = m_pVertexBuffer->GetOwner();
    if (!pDevice)
    {
        return D3DERR_INVALIDCALL;
    }
    IDirect3DVertexDeclaration9* pDeclaration = nullptr;
    D3DVERTEXELEMENT9 ownFormat[MAX_FVF_DECL_SIZE];
    // A declaration identical to the one the FVF yields keeps the FVF and makes no declaration
    // object, so DrawSubset goes on using SetFVF.
    const bool bFormat = m_u32FVF != 0 && SUCCEEDED(D3DXDeclaratorFromFVF(m_u32FVF, ownFormat)) &&
                         SameDeclaration(ownFormat, declaration);
    if (!bFormat)
    {
        // Created before the old object is released, so a failure leaves the mesh's declaration as
        // it was.
        const HRESULT hr = pDevice->CreateVertexDeclaration(declaration, &pDeclaration);
        if (FAILED(hr))
        {
            return hr;
        }
        // With FVF 0, CloneMeshFVF reads the vertices through m_Declaration.
        m_u32FVF = 0;
    }
    ReleaseAndForget(m_pDeclaration);
    m_pDeclaration = pDeclaration;
    // Stores the elements up to and including the end marker.
    m_Declaration.assign(declaration, declaration + u32Count + 1);
    return D3D_OK;
}

HRESULT ID3DXMesh::DrawSubset(DWORD u32AttribId)
{
    IDirect3DDevice9* pDevice = m_pVertexBuffer->GetOwner();
    if (!pDevice)
    {
        return D3DERR_INVALIDCALL;
    }
    // A declaration object from UpdateSemantics takes precedence; otherwise the FVF describes the
    // vertices.
    HRESULT hr = m_pDeclaration ? pDevice->SetVertexDeclaration(m_pDeclaration) : pDevice->SetFVF(m_u32FVF);
    if (SUCCEEDED(hr))
    {
        hr = pDevice->SetStreamSource(0, m_pVertexBuffer, 0, m_u32VertexSize);
    }
    if (SUCCEEDED(hr))
    {
        hr = pDevice->SetIndices(m_pIndexBuffer);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // Each matching range is drawn with its own vertex window. The result of the last draw is
    // returned, or the result of SetIndices when no range matches.
    if (!m_AttributeTable.empty())
    {
        for (const D3DXATTRIBUTERANGE& range : m_AttributeTable)
        {
            if (range.AttribId == u32AttribId && range.FaceCount > 0)
            {
                // The start index is FaceStart * 3 because each triangle-list face takes three
                // indices.
                hr = pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, range.VertexStart, range.VertexCount,
                                                   range.FaceStart * 3, range.FaceCount);
            }
        }
        return hr;
    }
    // Unsorted: each run of faces of the subset is one draw.
    DWORD u32Face = 0;
    // Stops at the first failed draw.
    while (u32Face < m_u32Faces && SUCCEEDED(hr))
    {
        if (m_Attributes[u32Face] != u32AttribId)
        {
            ++u32Face;
            continue;
        }
        const DWORD u32Start = u32Face;
        while (u32Face < m_u32Faces && m_Attributes[u32Face] == u32AttribId)
        {
            ++u32Face;
        }
        // Each run uses the whole vertex range. For attributes [0, 1, 1, 0, 1] and subset 1, faces
        // 1 and 2 are drawn from index 3 as 2 triangles, then face 4 from index 12 as 1.
        hr = pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, m_u32Vertices, u32Start * 3, u32Face - u32Start);
    }
    // A subset with no faces draws nothing and returns the result of setting the device state.
    return hr;
}

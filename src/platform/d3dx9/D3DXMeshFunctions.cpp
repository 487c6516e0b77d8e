/*
 * Derives vertex layouts from FVF codes and computes bounds and normals from vertex positions.
 * CFVFLayout decodes an FVF code once into element flags and byte offsets, and the size and
 * declaration functions read those. The bounds functions read float3 positions spaced u32Stride
 * bytes apart, so they work on interleaved vertex buffers. D3DXComputeNormals locks the mesh's
 * vertex and index buffers and writes the normals back in place.
 */
#include "platform/d3dx9/D3DXMeshFunctions.h"

#include "platform/d3d9/FVFLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
const D3DXVECTOR3& PositionAt(const D3DXVECTOR3* pFirst, DWORD u32Stride, DWORD i)
{
    // The stride is in bytes, and it is widened to size_t before the multiply so large buffers
    // don't wrap around in 32 bits.
    return *reinterpret_cast<const D3DXVECTOR3*>(reinterpret_cast<const unsigned char*>(pFirst) +
                                                 static_cast<size_t>(u32Stride) * i);
}

D3DVERTEXELEMENT9 Element(WORD u16Offset, BYTE u8Type, BYTE u8Usage, BYTE u8UsageIndex)
{
    // Every element reads stream 0, since an FVF describes one interleaved stream.
    return {0, u16Offset, u8Type, D3DDECLMETHOD_DEFAULT, u8Usage, u8UsageIndex};
}

// The float type of n floats.
BYTE FloatType(u32 u32Floats)
{
    // Relies on FLOAT1 to FLOAT4 being consecutive in D3DDECLTYPE; for example, 3 floats give
    // FLOAT1 + 2, which is FLOAT3.
    return static_cast<BYTE>(D3DDECLTYPE_FLOAT1 + (u32Floats - 1));
}
} // namespace

UINT D3DXGetFVFVertexSize(DWORD u32FVF)
{
    CFVFLayout layout;
    // A format that CFVFLayout rejects reports size 0 rather than failing.
    return layout.Compute(u32FVF) ? layout.m_u32Stride : 0;
}

HRESULT D3DXDeclaratorFromFVF(DWORD u32FVF, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE])
{
    CFVFLayout layout;
    if (!declaration || !layout.Compute(u32FVF))
    {
        return D3DERR_INVALIDCALL;
    }
    u32 u32Count = 0;
    // The position always sits at offset 0, and elements follow in FVF order.
    declaration[u32Count++] = Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    if (layout.m_u8BlendWeights > 0)
    {
        declaration[u32Count++] = Element(static_cast<WORD>(layout.m_u32BlendWeightOffset),
                                          FloatType(layout.m_u8BlendWeights), D3DDECLUSAGE_BLENDWEIGHT, 0);
    }
    if (layout.m_bBlendIndices)
    {
        declaration[u32Count++] =
            Element(static_cast<WORD>(layout.m_u32BlendIndicesOffset),
                    layout.m_bBlendIndicesColor ? D3DDECLTYPE_D3DCOLOR : D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0);
    }
    if (layout.m_bNormal)
    {
        declaration[u32Count++] =
            Element(static_cast<WORD>(layout.m_u32NormalOffset), D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    }
    if (layout.m_bPointSize)
    {
        declaration[u32Count++] =
            Element(static_cast<WORD>(layout.m_u32PointSizeOffset), D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    }
    if (layout.m_bDiffuse)
    {
        declaration[u32Count++] =
            Element(static_cast<WORD>(layout.m_u32DiffuseOffset), D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    }
    if (layout.m_bSpecular)
    {
        declaration[u32Count++] =
            Element(static_cast<WORD>(layout.m_u32SpecularOffset), D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    }
    // Every texture coordinate set, each of its own size.
    const u32 u32Sets = (u32FVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    u32 u32Offset = layout.m_u32TexCoordOffset;
    // Each set's 2-bit size code sits at bit 16 + 2 × set; D3DFVF_TEXTUREFORMAT2 and any other
    // code mean 2 floats. Example: sets of 2 then 3 floats start at T and T + 8, where T is the
    // layout's first texture-coordinate offset.
    for (u32 u32Set = 0; u32Set < u32Sets; ++u32Set)
    {
        const u32 u32Code = (u32FVF >> (u32Set * 2 + 16)) & 3u;
        const u32 u32Floats = u32Code == D3DFVF_TEXTUREFORMAT1 ? 1 : u32Code == D3DFVF_TEXTUREFORMAT3 ? 3
                              : u32Code == D3DFVF_TEXTUREFORMAT4 ? 4 : 2;
        declaration[u32Count++] = Element(static_cast<WORD>(u32Offset), FloatType(u32Floats), D3DDECLUSAGE_TEXCOORD,
                                          static_cast<BYTE>(u32Set));
        u32Offset += u32Floats * 4;
    }
    // There is room for the end marker because at most MAX_FVF_DECL_SIZE − 1 elements come before
    // it.
    declaration[u32Count] = D3DDECL_END();
    return D3D_OK;
}

HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* pFirstPosition, DWORD u32NumVertices, DWORD u32Stride,
                               D3DXVECTOR3* pMin, D3DXVECTOR3* pMax)
{
    if (!pFirstPosition || !pMin || !pMax || u32NumVertices == 0)
    {
        return D3DERR_INVALIDCALL;
    }
    // Starting from the first position needs no infinities. Example: (0,2,0) and (1,−1,3) give min
    // (0,−1,0) and max (1,2,3).
    D3DXVECTOR3 low = PositionAt(pFirstPosition, u32Stride, 0);
    D3DXVECTOR3 high = low;
    for (DWORD i = 1; i < u32NumVertices; ++i)
    {
        const D3DXVECTOR3& p = PositionAt(pFirstPosition, u32Stride, i);
        low = D3DXVECTOR3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = D3DXVECTOR3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    *pMin = low;
    *pMax = high;
    return D3D_OK;
}

HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3* pFirstPosition, DWORD u32NumVertices, DWORD u32Stride,
                                  D3DXVECTOR3* pCenter, float* pRadius)
{
    if (!pFirstPosition || !pCenter || !pRadius || u32NumVertices == 0)
    {
        return D3DERR_INVALIDCALL;
    }
    D3DXVECTOR3 sum(0, 0, 0);
    for (DWORD i = 0; i < u32NumVertices; ++i)
    {
        sum += PositionAt(pFirstPosition, u32Stride, i);
    }
    // The centre is the mean, not the smallest enclosing sphere. Example: three points at (0,0,0)
    // and one at (4,0,0) give centre (1,0,0) and radius 3, where the tightest sphere has radius 2.
    const D3DXVECTOR3 center = sum / static_cast<float>(u32NumVertices);
    float fRadiusSq = 0.0f;
    for (DWORD i = 0; i < u32NumVertices; ++i)
    {
        const D3DXVECTOR3 offset = PositionAt(pFirstPosition, u32Stride, i) - center;
        // Squared lengths are compared so that only one square root is taken, at the end.
        fRadiusSq = std::max(fRadiusSq, D3DXVec3LengthSq(&offset));
    }
    *pCenter = center;
    *pRadius = std::sqrt(fRadiusSq);
    return D3D_OK;
}

HRESULT D3DXComputeNormals(ID3DXMesh* pMesh, const DWORD* pAdjacency)
{
    CFVFLayout layout;
    // Fails unless the mesh's format holds a normal to write into.
    if (!pMesh || !layout.Compute(pMesh->GetFVF()) || !layout.m_bNormal)
    {
        return D3DERR_INVALIDCALL;
    }
    // The stride comes from the mesh, and positions are read at offset 0 of each vertex.
    const DWORD u32Stride = pMesh->GetNumBytesPerVertex();
    const DWORD u32Vertices = pMesh->GetNumVertices();
    const bool b32Bit = (pMesh->GetOptions() & D3DXMESH_32BIT) != 0;
    unsigned char* pVertices = nullptr;
    void* pIndices = nullptr;
    if (FAILED(pMesh->LockVertexBuffer(0, reinterpret_cast<void**>(&pVertices))))
    {
        return D3DERR_INVALIDCALL;
    }
    if (FAILED(pMesh->LockIndexBuffer(D3DLOCK_READONLY, &pIndices)))
    {
        // The vertex buffer is unlocked on this path so that a failed call leaves neither buffer
        // locked.
        pMesh->UnlockVertexBuffer();
        return D3DERR_INVALIDCALL;
    }
    std::vector<D3DXVECTOR3> sums(u32Vertices, D3DXVECTOR3(0, 0, 0));
    const auto position = [&](u32 i) { return *reinterpret_cast<const D3DXVECTOR3*>(pVertices + i * u32Stride); };
    for (DWORD u32Face = 0; u32Face < pMesh->GetNumFaces(); ++u32Face)
    {
        u32 u32Corners[3];
        for (u32 k = 0; k < 3; ++k)
        {
            const u32 u32At = u32Face * 3 + k;
            u32Corners[k] = b32Bit ? static_cast<const u32*>(pIndices)[u32At] : static_cast<const u16*>(pIndices)[u32At];
        }
        // A face with an index past the last vertex adds nothing to any vertex.
        if (u32Corners[0] >= u32Vertices || u32Corners[1] >= u32Vertices || u32Corners[2] >= u32Vertices)
        {
            continue;
        }
        const D3DXVECTOR3 edge1 = position(u32Corners[1]) - position(u32Corners[0]);
        const D3DXVECTOR3 edge2 = position(u32Corners[2]) - position(u32Corners[0]);
        D3DXVECTOR3 normal;
        // The cross product is left unnormalised: its length is twice the face's area, which gives
        // the area weighting.
        D3DXVec3Cross(&normal, &edge1, &edge2);
        for (u32 u32Corner : u32Corners)
        {
            sums[u32Corner] += normal;
        }
    }
    for (DWORD i = 0; i < u32Vertices; ++i)
    {
        D3DXVECTOR3 normal;
        D3DXVec3Normalize(&normal, &sums[i]);
        std::memcpy(pVertices + i * u32Stride + layout.m_u32NormalOffset, &normal, sizeof(normal));
    }
    // The buffers are unlocked in the reverse order of locking.
    pMesh->UnlockIndexBuffer();
    pMesh->UnlockVertexBuffer();
    return D3D_OK;
}

#pragma once
// The kit's functions over vertex formats and vertex positions.

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/ID3DXMesh.h"

// Bytes of one vertex of the format; 0 for a format without a position.
UINT D3DXGetFVFVertexSize(DWORD u32FVF);

// The declaration that reads vertices of the format, in the format's order.
HRESULT D3DXDeclaratorFromFVF(DWORD u32FVF, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]);

// The smallest box around the positions, each u32Stride bytes after the one
// before.
HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* pFirstPosition, DWORD u32NumVertices, DWORD u32Stride,
                               D3DXVECTOR3* pMin, D3DXVECTOR3* pMax);

// A sphere around the positions: centred on their mean, reaching the
// farthest of them.
HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3* pFirstPosition, DWORD u32NumVertices, DWORD u32Stride,
                                  D3DXVECTOR3* pCenter, float* pRadius);

// Each vertex normal becomes the normalised sum of the normals of the faces
// that use the vertex, each as long as twice its face's area, so that large
// faces weigh more. The mesh's format must hold normals; the adjacency may be
// null.
HRESULT D3DXComputeNormals(ID3DXMesh* pMesh, const DWORD* pAdjacency);

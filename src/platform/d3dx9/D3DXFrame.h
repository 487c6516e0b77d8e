#pragma once
// The frame hierarchy of a loaded mesh file: frames with a name, a matrix
// relative to their parent, their mesh containers, their next sibling and
// their first child. The caller's allocator makes and frees every frame and
// container (usually as larger records of its own that begin with these), so
// the hierarchy is destroyed through the same allocator.

#include "core/Types.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DX9Math.h"

class ID3DXMesh;
class ID3DXSkinInfo;

enum D3DXMESHDATATYPE
{
    D3DXMESHTYPE_MESH = 1,
    D3DXMESHTYPE_PMESH = 2,
    D3DXMESHTYPE_PATCHMESH = 3,
};

struct D3DXMESHDATA
{
    D3DXMESHDATATYPE Type;
    ID3DXMesh* pMesh;
};

// A material as the file gives it, with the name of its texture file (null
// when it has none).
struct D3DXMATERIAL
{
    D3DMATERIAL9 MatD3D;
    char* pTextureFilename;
};

// The file's effect of a material; the loader hands none out.
struct D3DXEFFECTINSTANCE
{
    char* pEffectFilename;
    DWORD NumDefaults;
    void* pDefaults;
};

struct D3DXMESHCONTAINER
{
    char* Name;
    D3DXMESHDATA MeshData;
    D3DXMATERIAL* pMaterials;
    D3DXEFFECTINSTANCE* pEffects;
    DWORD NumMaterials;
    DWORD* pAdjacency;
    ID3DXSkinInfo* pSkinInfo;
    D3DXMESHCONTAINER* pNextMeshContainer;
};

struct D3DXFRAME
{
    char* Name;
    D3DXMATRIX TransformationMatrix;
    D3DXMESHCONTAINER* pMeshContainer;
    D3DXFRAME* pFrameSibling;
    D3DXFRAME* pFrameFirstChild;
};

// Implemented by the caller of the loader: what it hands back becomes part
// of the tree, and is handed to the Destroy slots when the tree goes. The
// arguments of CreateMeshContainer live only for the call; whatever the
// container keeps, it copies or references.
class ID3DXAllocateHierarchy
{
public:
    virtual HRESULT CreateFrame(const char* pName, D3DXFRAME** ppNewFrame) = 0;
    virtual HRESULT CreateMeshContainer(const char* pName, const D3DXMESHDATA* pMeshData,
                                        const D3DXMATERIAL* pMaterials, const D3DXEFFECTINSTANCE* pEffectInstances,
                                        DWORD u32NumMaterials, const DWORD* pAdjacency, ID3DXSkinInfo* pSkinInfo,
                                        D3DXMESHCONTAINER** ppNewMeshContainer) = 0;
    virtual HRESULT DestroyFrame(D3DXFRAME* pFrameToFree) = 0;
    virtual HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* pMeshContainerToFree) = 0;

protected:
    ~ID3DXAllocateHierarchy() = default;
};

// Frees the frame, its siblings and all their descendants, with their mesh
// containers, through the allocator. A null frame is no error.
HRESULT D3DXFrameDestroy(D3DXFRAME* pFrameRoot, ID3DXAllocateHierarchy* pAllocator);

// The first frame of that name (compared exactly) in the tree below and
// beside the root, the root itself included; null when there is none.
D3DXFRAME* D3DXFrameFind(const D3DXFRAME* pFrameRoot, const char* pName);

// A sphere around every mesh of the tree, each placed by its frame's matrix
// combined with its ancestors' (the tree's matrices as they stand, not a
// pose): centred on the mean of all their vertices and reaching the farthest
// one. Fails for a tree without vertices.
HRESULT D3DXFrameCalculateBoundingSphere(const D3DXFRAME* pFrameRoot, D3DXVECTOR3* pObjectCenter,
                                         float* pObjectRadius);

#pragma once
// The mesh behind every 3D display object. A display object owns no geometry:
// before each draw it hands its mesh the world matrix, alpha, tint and
// texture-set choice, then asks it to draw. Two kinds exist, the G-box mesh
// built from an image's pixels and the animated mesh read from a ".x" file;
// what each does with the calls below is its own.
//
// Meshes belong to the asset registry; display objects and level objects
// only point at them.

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "graphics/Polygon.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DX9Math.h"

class CCollisionMesh;
class ID3DXAnimationController;

constexpr u32 MESH_ANIMATED = 1;
constexpr u32 MESH_GBOX = 2;

class CBaseMesh : public CStdInterface, public CAsset
{
public:
    explicit CBaseMesh(u32 eMeshType);
    CBaseMesh(const CBaseMesh&) = delete;
    CBaseMesh& operator=(const CBaseMesh&) = delete;
    ~CBaseMesh() override = default;

    // The fields below to their defaults, the mesh type kept.
    bool Clear() override;

    // The material for the next draw of a G-box mesh, which then forgets
    // it; null for none. Returns the material given.
    virtual const D3DMATERIAL9* SetEffectMaterial(const D3DMATERIAL9* pMaterial);
    virtual void SetWorldMatrix(const D3DXMATRIX* pMatrix) = 0;
    virtual void SetAlpha(float fAlpha) = 0;
    virtual void SetTint(const D3DXCOLOR* pTint) = 0;
    // -1: the mesh's own textures.
    virtual void SetTextureSet(s32 s32TextureSet) = 0;
    virtual void Draw() = 0;
    virtual bool IsAnimated() = 0;
    // A controller of the caller's own (one reference), or null.
    virtual void GetAnimationController(ID3DXAnimationController** ppController) = 0;
    // The model-space polygons.
    virtual PolygonList::const_iterator GetPolygonsBegin() = 0;
    virtual PolygonList::const_iterator GetPolygonsEnd() = 0;
    virtual void GetBoundingSphere(D3DXVECTOR3* pCentre, float* pRadius) = 0;
    // The model-space box that holds every vertex a draw of the mesh covers,
    // before its world matrix; false when the mesh cannot tell (its pose
    // moves its vertices), and a draw may then cover anything.
    virtual bool GetDrawnBounds(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) const { return false; }
    virtual void CreateCollisionBoxes(CCollisionMesh* pCollisionMesh) = 0;

    // "cel_shading" with a boolean; false for any other word, which is left
    // unread.
    bool ParseKeywords(CDataBuffer& buffer) override;

    u32 m_eMeshType;
    bool m_bSkinned;
    const D3DMATERIAL9* m_pEffectMaterial;
    bool m_bCelShading;
};

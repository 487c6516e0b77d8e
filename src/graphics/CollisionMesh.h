#pragma once
// The collision shape of a level object: the boxes its mesh gives it, held
// by value. The boxes point at the matrices that place them, so a box made
// from a mesh's frame or bone follows it until that mesh's tree is let go.

#include "core/StdInterface.h"
#include "graphics/CollisionBox.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <vector>

class ID3DXMesh;
struct MeshFrame;

class CCollisionMesh : public CStdInterface
{
public:
    CCollisionMesh() = default;
    ~CCollisionMesh() = default;

    // Forgets the frame tree of a build.
    bool Clear() override;
    // Empties the box list.
    bool Release() override;

    // Replaces every box with one centred on x and y and running from z = 0
    // to z = fDepth: edges (0, 0, fDepth), (fWidth, 0, 0), (0, fHeight, 0)
    // from the origin (-fWidth / 2, -fHeight / 2, 0).
    void SetBox(float fHeight, float fDepth, float fWidth, const D3DXMATRIX* pMatrix, const D3DXMATRIX* pParent);
    // Appends the box around the mesh's vertex positions; a mesh whose
    // vertices cannot be read adds no box (logged).
    void AddBox(ID3DXMesh* pMesh, const D3DXMATRIX* pMatrix, const D3DXMATRIX* pParent);
    // Appends the box from min to max, taking part in the modes of the mask.
    void AddBoxFromBounds(const D3DXVECTOR3& min, const D3DXVECTOR3& max, u32 u32ModeMask, const D3DXMATRIX* pMatrix,
                          const D3DXMATRIX* pParent);
    // Replaces the boxes with one per mesh of the tree, each placed by its
    // frame's combined matrix.
    void BuildFromFrames(MeshFrame* pFrameRoot);
    // The boxes of the frame's meshes, of the frames of their skins' bones,
    // of the frame's later siblings and of its children. A frame is visited
    // once a build: the frames of a skin's bones may lead back to the frame
    // that holds the skin.
    void AddFrameBoxes(MeshFrame* pFrame);

    // With a squared radius of exactly 0 only the centre is tested. Boxes
    // in list order; the first hit wins.
    bool IntersectsSphere(const D3DXVECTOR3& centre, u32 u32Mode, float fRadiusSq) const;
    // Some box of this mesh (in this mode) against some box of the other
    // (in its mode).
    bool Intersects(const CCollisionMesh& other, u32 u32ModeThis, u32 u32ModeOther) const;

    std::vector<CCollisionBox> m_Boxes;
    // The tree being built from, while BuildFromFrames runs.
    MeshFrame* m_pFrameRoot = nullptr;

private:
    void AddFrameBoxes(MeshFrame* pFrame, std::vector<const MeshFrame*>& visited);
};

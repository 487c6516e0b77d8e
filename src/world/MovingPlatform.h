#pragma once
// A mesh that shuttles between two path positions and carries whoever
// stands on it. The level's "moving_platform" directive makes one:
//
//     moving_platform gap-lift { asset_type level  AnimatedMesh platform
//         left_ext 900 20 0  right_ext 1000 20 0  speed 0.5
//         multi_scale 1 0.5 1  Destructable False  Activated False }
//
// The phase runs from -0.2 to 1.2 and back at "speed" phase units a
// second; the platform stands at the left extent at phase 0 and at the
// right one at phase 1, so it rests at each end while the phase runs out
// to its limit and back. Objects standing on it read m_vDisplacement, how
// far it moved in its last update. A platform that is not "Activated"
// waits for the player to stand on it. Words other than its own go to the
// display object, not to the level object.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "world/LevelObject.h"

class CMovingPlatform : public CLevelObject
{
public:
    CMovingPlatform();

    // The defaults, with the bounding sphere on.
    bool Clear() override;

    // False when the platform is already set up.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;

    // Once a frame: waits for the player when idle, animates, and unless the
    // speed is 0 places itself by its phase and advances it.
    void Update() override;
    void OnCollide(CLevelObject*) override {}
    // Back to 0.2 s of the phase before it leaves the left extent, moving
    // only when "Activated".
    void Reset() override;

    // Whether the vertical line through (x, z) may meet the platform between
    // the heights; false only when none of its triangles can be met there.
    bool MayStandOn(f32 f32X, f32 f32Z, f32 f32Low, f32 f32High) const
    {
        return f32X >= m_vBoundsMin.x && f32X <= m_vBoundsMax.x && f32Z >= m_vBoundsMin.z &&
               f32Z <= m_vBoundsMax.z && f32High >= m_vBoundsMin.y && f32Low <= m_vBoundsMax.y;
    }

    // The box around the world triangles, after they changed.
    void UpdateBounds();

    D3DXVECTOR3 m_vLeftExt;  // path space, at phase 0
    D3DXVECTOR3 m_vRightExt; // path space, at phase 1
    f32 m_f32Speed;          // phase units a second, signed while moving
    f32 m_f32Phase;
    D3DXVECTOR3 m_vScale;
    D3DXVECTOR3 m_vLastPos;      // path space
    D3DXVECTOR3 m_vDisplacement; // path-space motion of the last update
    bool m_bDestructable;        // also lives in the level's object list
    bool m_bMoving;
    bool m_bActivated;           // moving from the start

private:
    // World placement at the path-space position: along the level path's
    // tangent there, with the multi-scale.
    void PlaceAt(const D3DXVECTOR3& pathPos);
    // Faces the path's direction at distance x, level, with the multi-scale.
    void OrientAlongPath(f32 f32X);
    // Faces the tangent, level, after the base orientation; then scales.
    void FaceAndScale(const D3DXVECTOR3& tangent);
    void AdvancePhase(f32 f32Delta);
    // The world triangles from the mesh's by the whole world matrix, so
    // that standing and contact tests see the platform as it is drawn,
    // turned on a curve too; and the box around them.
    void UpdateWorldPolygons();

    // The mesh's triangles turned and scaled by the world matrix, not yet
    // moved.
    void TurnPolygons();
    // The box around the triangles, a margin larger on every side.
    static void BoundPolygons(const PolygonList& polygons, D3DXVECTOR3& low, D3DXVECTOR3& high);

    // Around the world triangles, a little larger than they are.
    D3DXVECTOR3 m_vBoundsMin;
    D3DXVECTOR3 m_vBoundsMax;
    bool m_bPlaced; // by an update
    D3DXMATRIX m_TurnMtx; // the world matrix without its translation
    PolygonList m_TurnedPolygons;
    D3DXVECTOR3 m_vTurnedMin; // their box
    D3DXVECTOR3 m_vTurnedMax;
};

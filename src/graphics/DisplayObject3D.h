#pragma once
// One drawable instance of a mesh: a world transform built from a position,
// a rotation (after a base orientation that corrects the mesh's own axes)
// and a uniform scale, an alpha, a tint and a texture-set choice that are
// handed to the mesh before each draw, and the mesh's animation: a clone of
// an animated mesh's controller, cross-faded on two tracks, or the frame
// swaps of G-box figures. Level objects build on it; menus and the HUD embed
// one. The block:
//
//     DisplayObject3D <name> { asset_type game  GBoxMesh <mesh>
//         BaseMeshAnimController anim_set ...   pos 0 0 0
//         orientation <angle> <x y z>  base_orientation <angle> <x y z>
//         tint red | blue | green | white | black | none | <r g b>
//         alpha 1  scale 1  texture_set default | <n> }
//
// Copies share the animation controller: switching or advancing it through
// one of them moves all of them.

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "graphics/BaseMeshAnimController.h"
#include "graphics/SharedPolygonList.h"
#include "platform/d3dx9/D3DX9Math.h"

class CBaseMesh;
class ID3DXAnimationController;

class CDisplayObject3D : public CStdInterface, public CAsset
{
public:
    CDisplayObject3D();
    // Empty members, then the assignment.
    CDisplayObject3D(const CDisplayObject3D& other);
    CDisplayObject3D& operator=(const CDisplayObject3D& other);
    ~CDisplayObject3D() override;

    // The defaults; the mesh and controller pointers are forgotten, not
    // released, and the frame-swap sets and polygons stay.
    bool Clear() override;
    // Frees the world polygons and releases the controller.
    bool Release() override;
    // The clocks, the controller, the world matrix and the world polygons
    // (appended to the list).
    virtual bool Setup();
    // Hands the world matrix, alpha, tint and texture set to the mesh and
    // draws it.
    virtual bool Draw();
    // As Draw, with another tint than the object's own.
    bool DrawWithTint(const D3DXCOLOR& tint);
    virtual bool IsFlipped() { return false; }

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // A display object without a mesh ends the program.
    bool VerifyParsedData() override;

    // Advances the controller and the frame swaps by the application clock's
    // time since the last call, times m_dSpeed.
    void UpdateAnimation();

    // Each rebuilds the world matrix.
    void SetPosition(const D3DXVECTOR3& position);
    void Translate(const D3DXVECTOR3& offset);
    // Faces d (not normalised) with u as up, after the base orientation.
    void SetOrientation(const D3DXVECTOR3& d, const D3DXVECTOR3& u);
    void SetOrientationAxisAngle(const D3DXVECTOR3& axis, float fAngle);
    void SetBaseOrientation(const D3DXVECTOR3& axis, float fAngle);
    void RotateAxis(float fAngle, const D3DXVECTOR3& axis);
    // Takes effect at the next transform call or Setup.
    void SetScale(float fScale) { m_fScale = fScale; }
    void UpdateWorldMatrix();

    // Cross-fades over fFade seconds to animation set u32Set; nothing
    // without a controller, for a set the controller does not have or for
    // the set already playing.
    void SetAnimation(u32 u32Set, float fFade);
    // Plays set u32Set once over the current one, which goes on underneath,
    // and fades back to it over fFade seconds.
    void PlayAnimationOnce(u32 u32Set, float fFade);
    // Around the device reset of a display-mode change.
    void ReleaseAnimController();
    void RestoreAnimController();
    void SetGBoxAnimSet(u32 u32Set);

    CBaseMesh* m_pMesh;                          // not owned
    ID3DXAnimationController* m_pAnimController; // one reference
    BaseMeshAnimController m_FrameAnim;
    CSharedPolygonList m_WorldPolygons; // shared with copies until one changes its own
    float m_fScale;
    float m_fAlpha;
    D3DXCOLOR m_Tint; // (0, 0, 0, 1): no tint
    u32 m_u32Track;   // the controller track that plays the current set
    u32 m_u32AnimSet;
    s32 m_s32TextureSet; // -1: the mesh's own textures
    D3DXVECTOR3 m_Direction;
    D3DXMATRIX m_PositionMtx;
    D3DXMATRIX m_RotationMtx; // the base orientation included
    D3DXMATRIX m_BaseOrientationMtx;
    D3DXMATRIX m_WorldMtx;
    double m_dLastTime;  // clock seconds at the last animation update
    double m_dAnimTime;  // the sum of all scaled steps
    double m_dSetupTime; // clock seconds at Setup
    double m_dDelta;     // the last scaled step
    double m_dSpeed;     // factor on every step

private:
    void ReadTint(CDataBuffer& buffer);
    void AppendWorldPolygons();
    void SetController(ID3DXAnimationController* pController);
};

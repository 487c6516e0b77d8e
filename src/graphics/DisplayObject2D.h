#pragma once
// A textured sprite on the screen, drawn with the display's shared sprite:
// the images of menus and the HUD. Its block names a registered texture:
//
//     DisplayObject2D <name> { Texture <texture name>  asset_type game }
//
// The sprite is scaled about its top-left corner, turned about the centre of
// the scaled rectangle and moved to its position.

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class CTexture;

class CDisplayObject2D : public CStdInterface, public CAsset
{
public:
    CDisplayObject2D();
    CDisplayObject2D(const CDisplayObject2D&) = delete;
    CDisplayObject2D& operator=(const CDisplayObject2D&) = delete;
    ~CDisplayObject2D() override = default;

    // Every field back to its default, both flags false.
    bool Clear() override;

    bool Init(CDataBuffer& buffer) override;
    // "Texture" and a name: a texture that is not registered ends the
    // program.
    bool ParseKeywords(CDataBuffer& buffer) override;
    // False without a texture.
    bool VerifyParsedData() override;

    // Whole pixels.
    void SetPosition(int nX, int nY);
    void SetScale(float fX, float fY);
    // Radians.
    void SetRotation(float fRotation);
    // Through the shared sprite, which the caller has begun; failures are
    // logged.
    void Draw();

    CTexture* m_pTexture;
    D3DCOLOR m_D3DCDiffuseColor;
    D3DXVECTOR2 m_Position;
    D3DXVECTOR2 m_HalfSize;
    D3DXVECTOR2 m_RotationCentre;
    D3DXVECTOR2 m_Scale;
    D3DXMATRIX m_MtxTransform;
    u32 m_u32Width;
    u32 m_u32Height;
    float m_fRotation;

private:
    void UpdateTransform();
};

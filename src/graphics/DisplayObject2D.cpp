/*
 * Loads a sprite's texture from its script block and draws it through the display's shared sprite
 * with a 2D matrix that each setter rebuilds. Init takes the pixel size from the texture the block
 * named. SetPosition, SetScale and SetRotation each store one value and recompute m_MtxTransform,
 * which Draw hands to the shared sprite before drawing the texture. Init clears first, so setters
 * called before it are lost.
 */
#include "graphics/DisplayObject2D.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/Log.h"
#include "display/Display.h"
#include "graphics/Texture.h"
#include "platform/d3dx9/ID3DXSprite.h"

CDisplayObject2D::CDisplayObject2D()
{
    // Calls this class's own Clear, so every field has a value before Init runs.
    CDisplayObject2D::Clear();
}

bool CDisplayObject2D::Clear()
{
    m_pTexture = nullptr;
    m_D3DCDiffuseColor = 0xFFFFFFFFu;
    m_Position = D3DXVECTOR2(0.0f, 0.0f);
    m_HalfSize = D3DXVECTOR2(0.0f, 0.0f);
    m_RotationCentre = D3DXVECTOR2(0.0f, 0.0f);
    m_Scale = D3DXVECTOR2(1.0f, 1.0f);
    D3DXMatrixIdentity(&m_MtxTransform);
    m_u32Width = 0;
    m_u32Height = 0;
    m_fRotation = 0.0f;
    return CStdInterface::Clear();
}

bool CDisplayObject2D::Init(CDataBuffer& buffer)
{
    // A second Init on a ready object does nothing; Clear resets both flags first.
    if (m_bReady)
    {
        return false;
    }
    Clear();
    if (!ReadBlock(buffer, "DisplayObject2D"))
    {
        return false;
    }
    m_bInit = true;
    m_bReady = true;
    // The size comes from the texture, in pixels. No setter has run yet, so the matrix is still
    // the identity and the sprite draws at the origin, unscaled, until one is called.
    m_u32Width = m_pTexture->m_u32Width;
    m_u32Height = m_pTexture->m_u32Height;
    m_HalfSize = D3DXVECTOR2(static_cast<float>(m_u32Width) * 0.5f, static_cast<float>(m_u32Height) * 0.5f);
    return true;
}

bool CDisplayObject2D::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("Texture"))
    {
        FindAsset<CTexture>(g_AssetRegistry, buffer.GetString(), m_pTexture, true);
        return true;
    }
    // Every other keyword goes to the common asset keywords.
    return CAsset::ParseKeywords(buffer);
}

bool CDisplayObject2D::VerifyParsedData()
{
    return m_pTexture != nullptr;
}

void CDisplayObject2D::SetPosition(int nX, int nY)
{
    m_Position = D3DXVECTOR2(static_cast<float>(nX), static_cast<float>(nY));
    UpdateTransform();
}

void CDisplayObject2D::SetScale(float fX, float fY)
{
    m_Scale = D3DXVECTOR2(fX, fY);
    UpdateTransform();
}

void CDisplayObject2D::SetRotation(float fRotation)
{
    m_fRotation = fRotation;
    UpdateTransform();
}

void CDisplayObject2D::UpdateTransform()
{
    // The centre is measured from the top-left of the scaled rectangle: a 64×32 texture at scale
    // (2, 1) has a half size of (32, 16) and turns about (64, 16), the middle of its 128×32 area.
    // The null scaling centre scales about the top-left, and the position is applied last.
    m_RotationCentre = D3DXVECTOR2(m_HalfSize.x * m_Scale.x, m_HalfSize.y * m_Scale.y);
    D3DXMatrixTransformation2D(&m_MtxTransform, nullptr, 0.0f, &m_Scale, &m_RotationCentre, m_fRotation,
                               &m_Position);
}

void CDisplayObject2D::Draw()
{
    // Both calls below log through the same failure path, so a missing sprite is reported twice
    // per draw.
    ID3DXSprite* pSprite = g_Display.GetD3DXSprite();
    // A failed device reset leaves no sprite: the frame's calls fail.
    g_Log.WriteIfFailed("CDisplayObject2D::Draw",
                        "Error in g_Display.GetD3DXSprite( )->SetTransform( &m_MtxTransform )",
                        pSprite ? pSprite->SetTransform(&m_MtxTransform) : D3DERR_INVALIDCALL);
    g_Log.WriteIfFailed("CDisplayObject2D::Draw",
                        "Error in g_Display.GetD3DXSprite( )->Draw( m_pTexture->GetTexture( ), NULL, NULL, NULL, "
                        "m_D3DCDiffuseColor )",
                        pSprite ? pSprite->Draw(m_pTexture->GetTexture(), nullptr, nullptr, nullptr, m_D3DCDiffuseColor)
                                : D3DERR_INVALIDCALL);
}

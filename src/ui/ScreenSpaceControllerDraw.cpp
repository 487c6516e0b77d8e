// Drawing a screen-space element: the virtual 1024 x 768 screen scaled to
// the back buffer, the render states of each kind and the light of meshes.

#include "ui/ScreenSpaceController.h"

#include "core/FrameTimer.h"
#include "core/Log.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "graphics/BaseMesh.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/Font.h"
#include "graphics/ShapeBuffer.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3dx9/ID3DXSprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Back-buffer pixels per virtual unit, across and down.
float ScaleX()
{
    return static_cast<float>(g_Display.GetPresentParms()->BackBufferWidth) / SSC_SCREEN_WIDTH;
}

float ScaleY()
{
    return static_cast<float>(g_Display.GetPresentParms()->BackBufferHeight) / SSC_SCREEN_HEIGHT;
}

// How far from the screen's corner an image or a text is still placed, in
// pixels: far beyond any back buffer, and far enough within an int that
// what the font adds to a text's place stays one.
constexpr float MAX_PLACED_PIXEL = 16777216.0f; // 2^24

// Whether a place converts to a pixel position. Farther out, or no number at
// all (which an animation's arithmetic can run into), the element is off
// every screen: it is not drawn.
bool IsPlaceable(float fPixel)
{
    return std::fabs(fPixel) <= MAX_PLACED_PIXEL;
}

// The device's lights while a mesh element has the screen-space light alone.
struct SavedLight
{
    D3DLIGHT9 m_Light;
    BOOL m_bEnabled;
};

// Made once, as large as the device allows lights; never freed.
std::vector<SavedLight>& SavedLights()
{
    static std::vector<SavedLight> s_Lights;
    if (s_Lights.empty())
    {
        D3DCAPS9 caps;
        g_Display.GetD3DDevice()->GetDeviceCaps(&caps);
        s_Lights.resize(caps.MaxActiveLights);
    }
    return s_Lights;
}

} // namespace

u32 CScreenSpaceController::GetDrawnKind() const
{
    if (m_pImage)
    {
        return SSC_IMAGE;
    }
    if (m_Mesh.m_bInit)
    {
        return SSC_MESH;
    }
    return m_pFont ? SSC_STRING : SSC_RECT;
}

void CScreenSpaceController::Draw(bool bSetStates)
{
    // An alpha of exactly 0 is drawn, transparent.
    if (m_Color.a < 0.0f)
    {
        return;
    }
    const u32 u32Kind = GetDrawnKind();
    if (bSetStates)
    {
        D3DRECT area;
        BeginStates(u32Kind, GetMeshArea(&area) ? &area : nullptr);
    }
    const float fScaleX = ScaleX();
    const float fScaleY = ScaleY();
    switch (u32Kind)
    {
    case SSC_IMAGE:
        DrawImage(fScaleX, fScaleY);
        break;
    case SSC_MESH:
        DrawMesh(fScaleX, fScaleY);
        break;
    case SSC_STRING:
        DrawString(fScaleX);
        break;
    default:
        DrawRect(fScaleX, fScaleY);
        break;
    }
    if (bSetStates)
    {
        EndStates(u32Kind);
    }
}

void CScreenSpaceController::DrawImage(float fScaleX, float fScaleY)
{
    const float fX = m_fX * fScaleX;
    const float fY = m_fY * fScaleY;
    if (!IsPlaceable(fX) || !IsPlaceable(fY))
    {
        return;
    }
    m_pImage->SetPosition(static_cast<int>(fX), static_cast<int>(fY));
    m_pImage->SetScale(m_fWidth * fScaleX / static_cast<float>(m_pImage->m_u32Width),
                       m_fHeight * fScaleY / static_cast<float>(m_pImage->m_u32Height));
    m_pImage->m_D3DCDiffuseColor = GetColor();
    m_pImage->Draw();
}

void CScreenSpaceController::DrawString(float fScaleX)
{
    if (!IsPlaceable(m_fX) || !IsPlaceable(m_fY))
    {
        return;
    }
    // Both factors follow the width, and the font's transform scales the
    // position with the glyphs.
    m_pFont->SetScale(m_fWidth * fScaleX, m_fHeight * fScaleX);
    m_pFont->DrawTextA(m_Text.c_str(), static_cast<int>(m_fX), static_cast<int>(m_fY), 0, 0, GetColor());
}

void CScreenSpaceController::DrawRect(float fScaleX, float fScaleY)
{
    // The shape goes to the device at once: images queued before it must
    // be drawn first, and no image's texture may colour it.
    ID3DXSprite* pSprite = g_Display.GetD3DXSprite();
    if (pSprite)
    {
        pSprite->Flush();
    }
    g_Display.GetD3DDevice()->SetTexture(0, nullptr);
    g_ShapeBuffer.AddRect(D3DXVECTOR2(m_fX * fScaleX, m_fY * fScaleY),
                          D3DXVECTOR2((m_fX + m_fWidth) * fScaleX, (m_fY + m_fHeight) * fScaleY), GetColor());
    g_ShapeBuffer.Draw(true);
}

void CScreenSpaceController::DrawMesh(float fScaleX, float fScaleY)
{
    SaveLights();
    // (x, y) is the mesh's centre; the virtual y axis points down, the 3D
    // one up.
    m_Mesh.SetScale(m_fWidth * fScaleX);
    m_Mesh.SetPosition(D3DXVECTOR3((m_fX - SSC_SCREEN_WIDTH / 2.0f) * fScaleX,
                                   (SSC_SCREEN_HEIGHT / 2.0f - m_fY) * fScaleY, 0.0f));
    m_Mesh.m_Tint = m_Color;
    if (m_RotAxis != D3DXVECTOR3(0.0f, 0.0f, 0.0f))
    {
        m_Mesh.RotateAxis(m_fRotSpeed * g_FrameDelta, m_RotAxis);
    }
    m_Mesh.Draw();
    RestoreLights();
}

bool CScreenSpaceController::GetMeshArea(D3DRECT* pArea) const
{
    D3DXVECTOR3 min;
    D3DXVECTOR3 max;
    if (GetDrawnKind() != SSC_MESH || !m_Mesh.m_pMesh || !m_Mesh.m_pMesh->GetDrawnBounds(&min, &max))
    {
        return false;
    }
    // The farthest the figure reaches from its origin, the element's centre:
    // its farthest corner, stretched at most by the Frobenius norm of its
    // orientation (the square root of 3 for a pure rotation), whichever way
    // it has turned.
    const D3DXVECTOR3 corner(std::max(-min.x, max.x), std::max(-min.y, max.y), std::max(-min.z, max.z));
    float fStretch = 0.0f;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            fStretch += m_Mesh.m_RotationMtx.m[row][column] * m_Mesh.m_RotationMtx.m[row][column];
        }
    }
    const float fScaleX = ScaleX();
    const float fScaleY = ScaleY();
    const float fReach = D3DXVec3Length(&corner) * std::sqrt(fStretch) * std::fabs(m_fWidth * fScaleX);
    // A pixel more on every side, and the area kept on the back buffer.
    const float fWidth = static_cast<float>(g_Display.GetPresentParms()->BackBufferWidth);
    const float fHeight = static_cast<float>(g_Display.GetPresentParms()->BackBufferHeight);
    const auto edge = [](float fPixel, float fLimit) {
        return static_cast<LONG>(std::clamp(fPixel, 0.0f, fLimit));
    };
    const float fX = m_fX * fScaleX;
    const float fY = m_fY * fScaleY;
    const float fLeft = fX - fReach;
    const float fTop = fY - fReach;
    const float fRight = fX + fReach;
    const float fBottom = fY + fReach;
    // A place or a size that is no number bounds nothing.
    if (std::isnan(fLeft) || std::isnan(fTop) || std::isnan(fRight) || std::isnan(fBottom))
    {
        return false;
    }
    *pArea = {edge(std::floor(fLeft) - 1.0f, fWidth), edge(std::floor(fTop) - 1.0f, fHeight),
              edge(std::ceil(fRight) + 1.0f, fWidth), edge(std::ceil(fBottom) + 1.0f, fHeight)};
    return true;
}

void CScreenSpaceController::BeginStates(u32 u32Kind, const D3DRECT* pDepthArea)
{
    if (u32Kind != SSC_MESH)
    {
        SetRSDefault();
        SetRSObject2D();
        return;
    }
    SetRSObject3D();
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    const D3DPRESENT_PARAMETERS* pParms = g_Display.GetPresentParms();
    D3DXMATRIX projection;
    D3DXMatrixOrthoLH(&projection, static_cast<float>(pParms->BackBufferWidth),
                      static_cast<float>(pParms->BackBufferHeight), 0.0f, 100000.0f);
    pDevice->SetTransform(D3DTS_PROJECTION, &projection);
    const D3DXVECTOR3 eye(0.0f, 0.0f, -5000.0f);
    const D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    pDevice->SetTransform(D3DTS_VIEW, &view);
    // Screen-space meshes lie in front of whatever the frame holds. Only
    // where they can draw need the depth be cleared: elsewhere nothing of
    // theirs tests it, and the 2D kinds draw at the nearest depth, passing
    // whatever it holds. A whole clear is a pass over every pixel.
    ClearDepth(pDepthArea);
}

void CScreenSpaceController::ClearDepth(const D3DRECT* pArea)
{
    g_Log.WriteIfFailed("CScreenSpaceController::SetStates",
                        "Error in g_Display.GetD3DDevice( )->Clear( 0, NULL, D3DCLEAR_ZBUFFER, 0, 1.0f, 0 )",
                        g_Display.GetD3DDevice()->Clear(pArea ? 1 : 0, pArea, D3DCLEAR_ZBUFFER, 0, 1.0f, 0));
}

void CScreenSpaceController::EndStates(u32 u32Kind)
{
    if (u32Kind != SSC_MESH)
    {
        EndRSObject2D();
        return;
    }
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    pDevice->SetTransform(D3DTS_WORLD, &identity);
}

void CScreenSpaceController::SaveLights()
{
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    std::vector<SavedLight>& lights = SavedLights();
    for (DWORD u32Light = 0; u32Light < lights.size(); ++u32Light)
    {
        SavedLight& saved = lights[u32Light];
        pDevice->GetLightEnable(u32Light, &saved.m_bEnabled);
        if (saved.m_bEnabled)
        {
            pDevice->GetLight(u32Light, &saved.m_Light);
        }
        pDevice->LightEnable(u32Light, FALSE);
    }
    pDevice->SetLight(0, &g_ScreenSpaceLight);
    pDevice->LightEnable(0, TRUE);
}

void CScreenSpaceController::RestoreLights()
{
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    const std::vector<SavedLight>& lights = SavedLights();
    for (DWORD u32Light = 0; u32Light < lights.size(); ++u32Light)
    {
        const SavedLight& saved = lights[u32Light];
        if (saved.m_bEnabled)
        {
            pDevice->SetLight(u32Light, &saved.m_Light);
        }
        pDevice->LightEnable(u32Light, saved.m_bEnabled);
    }
}

/*
 * Holds the active-camera pointer and the view work that all cameras share: a placeholder view,
 * handing m_ViewMatrix to the device, and projecting a world point to test whether it lands on the
 * screen. The on-screen test reads the device's projection on each call, so it follows whatever
 * projection the device holds at that moment.
 */
#include "graphics/Camera.h"

#include "core/Log.h"
#include "display/Display.h"
#include "platform/d3d9/IDirect3DDevice9.h"

CCamera* g_pCamera = nullptr;

bool CCamera::Clear()
{
    // The lock is cleared before the base Clear resets the shared flags.
    m_bLocked = false;
    return CStdInterface::Clear();
}

void CCamera::SetPlaceholderView()
{
    const D3DXVECTOR3 eye(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 at(1.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtRH(&m_ViewMatrix, &eye, &at, &up);
    // For the placeholder view this gives (-1, 0, 0).
    m_vViewVector = eye - at;
}

void CCamera::ApplyViewMatrix()
{
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    // Without a device there is nothing to set, and nothing is logged.
    if (!pDevice)
    {
        return;
    }
    g_Log.WriteIfFailed("CCamera::ApplyViewMatrix",
                        "Error in g_Display.GetD3DDevice( )->SetTransform( D3DTS_VIEW, &m_ViewMatrix )",
                        pDevice->SetTransform(D3DTS_VIEW, &m_ViewMatrix));
}

bool CCamera::IsPointOnScreen(const D3DXVECTOR3& point, D3DXVECTOR3& projected) const
{
    D3DXVec3TransformCoord(&projected, &point, &m_ViewMatrix);
    if (projected.z <= 0.0f)
    {
        return false;
    }
    // Without a device the projection is the device's default, the identity.
    D3DXMATRIX projection;
    D3DXMatrixIdentity(&projection);
    if (IDirect3DDevice9* pDevice = g_Display.GetD3DDevice())
    {
        pDevice->GetTransform(D3DTS_PROJECTION, &projection);
    }
    // A second TransformCoord divides by w, which turns the point into the -1..1 range that the
    // bounds test below compares against.
    D3DXVec3TransformCoord(&projected, &projected, &projection);
    return projected.x > -1.0f && projected.x < 1.0f && projected.y > -1.0f && projected.y < 1.0f;
}

bool CCamera::IsPointOnScreen(const D3DXVECTOR3& point) const
{
    D3DXVECTOR3 projected;
    return IsPointOnScreen(point, projected);
}

D3DXVECTOR3 CCamera::GetViewTranslation() const
{
    // D3DX matrices take row vectors, so the translation is the fourth row; for the placeholder
    // view it is (0, 0, 0).
    return D3DXVECTOR3(m_ViewMatrix._41, m_ViewMatrix._42, m_ViewMatrix._43);
}

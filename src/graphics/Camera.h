#pragma once
// What every camera has: the view matrix of the frame, and the test whether
// a world point lands on the screen, with which level objects freeze, clamp
// and cull themselves. g_pCamera is the active camera.

#include "core/StdInterface.h"
#include "platform/d3dx9/D3DX9Math.h"

class CCamera : public CStdInterface
{
public:
    CCamera() { CCamera::Clear(); }
    virtual ~CCamera() = default;

    // Both flags and the lock off.
    bool Clear() override;
    virtual void Update() = 0;
    // The device's view transform to m_ViewMatrix (a failure is logged).
    virtual void ApplyViewMatrix();
    virtual const D3DXMATRIX* GetViewMatrix() { return &m_ViewMatrix; }
    virtual void SetLocked(bool bLocked) { m_bLocked = bLocked; }

    // Projects the point through the view and the device's projection;
    // true only strictly inside (-1, 1) on both axes and in front of the
    // eye. The projected point (the view-space point for one behind the
    // eye) is written either way.
    bool IsPointOnScreen(const D3DXVECTOR3& point, D3DXVECTOR3& projected) const;
    // The same test for a caller that wants no projected point. Nothing
    // calls it.
    bool IsPointOnScreen(const D3DXVECTOR3& point) const;
    // The view matrix's translation row: where the world origin lands in
    // view space. Nothing calls it.
    D3DXVECTOR3 GetViewTranslation() const;

    D3DXMATRIX m_ViewMatrix;
    D3DXVECTOR3 m_vViewVector; // eye minus look-at point
    bool m_bLocked;            // the followed path x keeps within locked extents

protected:
    // What a camera shows before anything placed it: a right-handed view
    // from the origin along +x, upright.
    void SetPlaceholderView();
};

extern CCamera* g_pCamera;

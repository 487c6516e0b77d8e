#pragma once
// The rectangle of the render target that a system's point sprites may
// touch, found as the device draws them: each point lands where the
// device's transforms and viewport put it, as a square as wide as the point
// scale makes it (the size times the viewport's height over the square root
// of A + B d + C d^2, d the distance from the eye), within the point size
// limits. The rectangle is a little larger than the squares, never smaller:
// what lies outside it is untouched.

#include "core/Types.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Math.h"

// A rectangle of no pixels: x2 <= x1 or y2 <= y1.
inline bool IsEmptyRect(const D3DRECT& rect)
{
    return rect.x2 <= rect.x1 || rect.y2 <= rect.y1;
}

class CPointSpriteCover
{
public:
    // Reads the device's view, projection, viewport and point states, for
    // points placed by the world matrix; the rectangle starts empty.
    void Begin(IDirect3DDevice9* pDevice, const D3DXMATRIX& world);
    void Add(const D3DXVECTOR3& position, float fSize);
    // Empty (x2 <= x1) when no point can show.
    const D3DRECT& Rect() const { return m_Rect; }

private:
    float PixelSize(float fSize, float fEyeDistance) const;

    D3DXMATRIX m_WorldView;
    D3DXMATRIX m_Projection;
    D3DVIEWPORT9 m_Viewport;
    bool m_bScale = false;
    float m_fScale[3] = {};
    float m_fMinSize = 0.0f;
    float m_fMaxSize = 0.0f;
    D3DRECT m_Rect;
};

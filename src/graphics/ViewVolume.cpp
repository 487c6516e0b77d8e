#include "graphics/ViewVolume.h"

#include "display/Display.h"
#include "platform/d3d9/IDirect3DDevice9.h"

namespace
{
// The clip planes as bits: a corner beyond a plane sets its bit.
constexpr u32 BEYOND_LEFT = 1;
constexpr u32 BEYOND_RIGHT = 2;
constexpr u32 BEYOND_BOTTOM = 4;
constexpr u32 BEYOND_TOP = 8;
constexpr u32 BEYOND_FAR = 16;
constexpr u32 BEHIND_EYE = 32;
constexpr u32 EVERY_PLANE = 63;

u32 PlanesBeyond(const D3DXVECTOR4& clip)
{
    return (clip.x < -clip.w ? BEYOND_LEFT : 0) | (clip.x > clip.w ? BEYOND_RIGHT : 0) |
           (clip.y < -clip.w ? BEYOND_BOTTOM : 0) | (clip.y > clip.w ? BEYOND_TOP : 0) |
           (clip.z > clip.w ? BEYOND_FAR : 0) | (clip.w < 0.0f ? BEHIND_EYE : 0);
}
} // namespace

CViewVolume CViewVolume::OfDevice()
{
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&projection);
    if (IDirect3DDevice9* pDevice = g_Display.GetD3DDevice())
    {
        pDevice->GetTransform(D3DTS_VIEW, &view);
        pDevice->GetTransform(D3DTS_PROJECTION, &projection);
    }
    D3DXMATRIX viewProjection;
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    return CViewVolume(viewProjection);
}

bool CViewVolume::MayShow(const D3DXVECTOR3& min, const D3DXVECTOR3& max, const D3DXMATRIX& world) const
{
    D3DXMATRIX toClip;
    D3DXMatrixMultiply(&toClip, &world, &m_ViewProjection);
    // Each plane is linear in clip space: a box whose corners all lie beyond
    // the same one lies beyond it whole.
    u32 u32Common = EVERY_PLANE;
    for (u32 i = 0; i < 8 && u32Common != 0; ++i)
    {
        const D3DXVECTOR4 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z, 1.0f);
        D3DXVECTOR4 clip;
        D3DXVec4Transform(&clip, &corner, &toClip);
        u32Common &= PlanesBeyond(clip);
    }
    return u32Common == 0;
}

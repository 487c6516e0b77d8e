/*
 * Works out the screen rectangle a batch of point sprites can touch by repeating the device's
 * vertex processing on the CPU. Begin takes a copy of the view and projection transforms, the
 * viewport and the point-scale and point-size states, and sets the rectangle to empty. Each Add
 * then projects one point, sizes it through PixelSize and widens the rectangle by that point's
 * square. Add works only from what Begin copied, so Begin comes first for each batch.
 */
#include "particles/PointSpriteCover.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Float render states hold the float's bits in a DWORD, so the value is copied bit for bit rather
// than converted.
float RenderStateFloat(IDirect3DDevice9* pDevice, D3DRENDERSTATETYPE state)
{
    DWORD u32Value = 0;
    pDevice->GetRenderState(state, &u32Value);
    float fValue = 0.0f;
    static_assert(sizeof(fValue) == sizeof(u32Value));
    std::memcpy(&fValue, &u32Value, sizeof(fValue));
    return fValue;
}

// A pixel more on every side than the square covers, against rounding in
// the rasterizer.
constexpr float MARGIN = 1.0f;
} // namespace

void CPointSpriteCover::Begin(IDirect3DDevice9* pDevice, const D3DXMATRIX& world)
{
    D3DXMATRIX view;
    pDevice->GetTransform(D3DTS_VIEW, &view);
    pDevice->GetTransform(D3DTS_PROJECTION, &m_Projection);
    D3DXMatrixMultiply(&m_WorldView, &world, &view);
    pDevice->GetViewport(&m_Viewport);
    DWORD u32Scale = FALSE;
    pDevice->GetRenderState(D3DRS_POINTSCALEENABLE, &u32Scale);
    m_bScale = u32Scale != FALSE;
    m_fScale[0] = RenderStateFloat(pDevice, D3DRS_POINTSCALE_A);
    m_fScale[1] = RenderStateFloat(pDevice, D3DRS_POINTSCALE_B);
    m_fScale[2] = RenderStateFloat(pDevice, D3DRS_POINTSCALE_C);
    m_fMinSize = RenderStateFloat(pDevice, D3DRS_POINTSIZE_MIN);
    m_fMaxSize = RenderStateFloat(pDevice, D3DRS_POINTSIZE_MAX);
    // The edges start at the opposite extremes, so the first point Add keeps replaces all four
    // through min and max. If no point is kept, x2 <= x1 still marks the rectangle empty.
    m_Rect = {std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::min(),
              std::numeric_limits<LONG>::min()};
}

float CPointSpriteCover::PixelSize(float fSize, float fEyeDistance) const
{
    float fPixels = fSize;
    if (m_bScale)
    {
        const float fScale = m_fScale[0] + m_fScale[1] * fEyeDistance + m_fScale[2] * fEyeDistance * fEyeDistance;
        // A scale term of zero or less gives the maximum size, which keeps the rectangle on the
        // large side. Example: A=1, B=C=0, viewport height 600 and size 0.1 give 600*0.1*1 = 60
        // pixels.
        fPixels = fScale > 0.0f ? static_cast<float>(m_Viewport.Height) * fSize * std::sqrt(1.0f / fScale) : m_fMaxSize;
    }
    // A size that is no number is drawn at some size within the limits.
    return std::isnan(fPixels) ? m_fMaxSize : std::clamp(fPixels, m_fMinSize, m_fMaxSize);
}

void CPointSpriteCover::Add(const D3DXVECTOR3& position, float fSize)
{
    D3DXVECTOR4 eye;
    D3DXVec3Transform(&eye, &position, &m_WorldView);
    D3DXVECTOR4 clip;
    D3DXVec4Transform(&clip, &eye, &m_Projection);
    // Behind the eye the device draws no point.
    if (!(clip.w > 0.0f))
    {
        return;
    }
    const float fLeft = static_cast<float>(m_Viewport.X);
    const float fTop = static_cast<float>(m_Viewport.Y);
    const float fRight = fLeft + static_cast<float>(m_Viewport.Width);
    const float fBottom = fTop + static_cast<float>(m_Viewport.Height);
    // The divide by w maps -1..1 onto the viewport's left..right; y is flipped because the
    // viewport counts from the top. Example: viewport 0,0 800x600 with x/w=0 and y/w=0.5 gives
    // (400,150).
    const float fX = fLeft + (clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(m_Viewport.Width);
    const float fY = fTop + (1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(m_Viewport.Height);
    if (std::isnan(fX) || std::isnan(fY))
    {
        return;
    }
    // The point-scale formula takes the length of the eye-space position as its distance. Example:
    // 60 pixels gives a half of 30 + 1 = 31.
    const float fHalf = PixelSize(fSize, std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z)) * 0.5f + MARGIN;
    // Clamped to the viewport first, so that a point far off it gives no
    // number too large for a pixel position.
    const auto pixel = [](float f, float fLow, float fHigh, float (*round)(float)) {
        return static_cast<LONG>(round(std::clamp(f, fLow, fHigh)));
    };
    // Low edges round down and high edges round up, so the whole square fits inside. Example:
    // centre 400 with half 31 gives x1=369 and x2=431.
    const LONG x1 = pixel(fX - fHalf, fLeft, fRight, std::floor);
    const LONG y1 = pixel(fY - fHalf, fTop, fBottom, std::floor);
    const LONG x2 = pixel(fX + fHalf, fLeft, fRight, std::ceil);
    const LONG y2 = pixel(fY + fHalf, fTop, fBottom, std::ceil);
    // A point wholly off one side clamps both of its edges to the same bound, which leaves no
    // width, so it adds nothing.
    if (x2 <= x1 || y2 <= y1)
    {
        return;
    }
    m_Rect = {std::min(m_Rect.x1, x1), std::min(m_Rect.y1, y1), std::max(m_Rect.x2, x2), std::max(m_Rect.y2, y2)};
}

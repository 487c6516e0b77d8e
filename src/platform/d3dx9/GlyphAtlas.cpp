/*
 * Packs glyph coverage bitmaps left to right in rows inside a growing in-memory copy, and mirrors
 * that copy into a texture. Add asks MakeRoom for a bordered cell, which may start a new row and,
 * through Grow, double the width or height, replacing any texture with a larger one. The glyph is
 * then copied in and, if a texture exists, only its rectangle is uploaded. CreateTexture rebuilds
 * the whole texture from the copy after a release.
 */
#include "platform/d3dx9/GlyphAtlas.h"

#include "core/ReleaseAndForget.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DTexture9.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr u32 FIRST_SIZE = 256;
// Clear pixels around each glyph, so that filtering never reaches into the
// next one.
constexpr u32 BORDER = 1;
} // namespace

CGlyphAtlas::CGlyphAtlas(IDirect3DDevice9* pDevice)
    : m_pDevice(pDevice), m_Coverage(static_cast<size_t>(FIRST_SIZE) * FIRST_SIZE, 0), m_u32Width(FIRST_SIZE),
      m_u32Height(FIRST_SIZE)
{
    m_pDevice->AddRef();
}

CGlyphAtlas::~CGlyphAtlas()
{
    ReleaseTexture();
    m_pDevice->Release();
}

bool CGlyphAtlas::Add(const u8* pCoverage, u32 u32Width, u32 u32Height, u32 u32Pitch, RECT* pPlace)
{
    // The cell includes the border on each side: a 10 × 12 glyph needs 12 × 14 and lands at (RowX
    // + 1, RowTop + 1).
    if (!MakeRoom(u32Width + 2 * BORDER, u32Height + 2 * BORDER))
    {
        return false;
    }
    const u32 u32Left = m_u32RowX + BORDER;
    const u32 u32Top = m_u32RowTop + BORDER;
    for (u32 u32Row = 0; u32Row < u32Height; ++u32Row)
    {
        std::memcpy(&m_Coverage[static_cast<size_t>(u32Top + u32Row) * m_u32Width + u32Left],
                    pCoverage + static_cast<size_t>(u32Row) * u32Pitch, u32Width);
    }
    m_u32RowX += u32Width + 2 * BORDER;
    m_u32RowHeight = std::max(m_u32RowHeight, u32Height + 2 * BORDER);
    *pPlace = {static_cast<LONG>(u32Left), static_cast<LONG>(u32Top), static_cast<LONG>(u32Left + u32Width),
               static_cast<LONG>(u32Top + u32Height)};
    // With no texture, the glyph waits in the coverage until CreateTexture uploads everything; an
    // empty glyph has no rectangle to lock.
    if (m_pTexture && u32Width > 0 && u32Height > 0)
    {
        Upload(*pPlace);
    }
    return true;
}

bool CGlyphAtlas::MakeRoom(u32 u32Width, u32 u32Height)
{
    D3DCAPS9 caps;
    m_pDevice->GetDeviceCaps(&caps);
    // A cell too wide for what is left of the row starts a new row below the tallest glyph of the
    // current one.
    if (m_u32RowX + u32Width > m_u32Width)
    {
        // A new row below the one being filled.
        m_u32RowTop += m_u32RowHeight;
        m_u32RowX = 0;
        m_u32RowHeight = 0;
    }
    u32 u32NewWidth = m_u32Width;
    u32 u32NewHeight = m_u32Height;
    // Sizes only double from 256: a cell 302 wide in a 256-wide atlas makes it 512.
    while (u32NewWidth < u32Width)
    {
        u32NewWidth *= 2;
    }
    while (m_u32RowTop + u32Height > u32NewHeight)
    {
        u32NewHeight *= 2;
    }
    // On failure the buffer and the texture keep their size.
    if (u32NewWidth > caps.MaxTextureWidth || u32NewHeight > caps.MaxTextureHeight)
    {
        return false;
    }
    if (u32NewWidth != m_u32Width || u32NewHeight != m_u32Height)
    {
        Grow(u32NewWidth, u32NewHeight);
    }
    return true;
}

void CGlyphAtlas::Grow(u32 u32Width, u32 u32Height)
{
    // Each old row goes to the same row of the wider buffer, so glyphs keep their pixel positions;
    // the new space is zero, which is transparent once uploaded.
    std::vector<u8> coverage(static_cast<size_t>(u32Width) * u32Height, 0);
    for (u32 u32Row = 0; u32Row < m_u32Height; ++u32Row)
    {
        std::memcpy(&coverage[static_cast<size_t>(u32Row) * u32Width],
                    &m_Coverage[static_cast<size_t>(u32Row) * m_u32Width], m_u32Width);
    }
    m_Coverage.swap(coverage);
    m_u32Width = u32Width;
    m_u32Height = u32Height;
    // Quads queued with the old texture hold a reference to it; new ones
    // take the larger texture.
    if (m_pTexture)
    {
        ReleaseTexture();
        CreateTexture();
    }
}

HRESULT CGlyphAtlas::CreateTexture()
{
    // An existing texture is kept as it is, without another upload.
    if (m_pTexture)
    {
        return D3D_OK;
    }
    const HRESULT hr = m_pDevice->CreateTexture(m_u32Width, m_u32Height, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8,
                                                D3DPOOL_DEFAULT, &m_pTexture, nullptr);
    if (SUCCEEDED(hr))
    {
        Upload({0, 0, static_cast<LONG>(m_u32Width), static_cast<LONG>(m_u32Height)});
    }
    return hr;
}

void CGlyphAtlas::ReleaseTexture()
{
    ReleaseAndForget(m_pTexture);
}

void CGlyphAtlas::Upload(const RECT& rect)
{
    D3DLOCKED_RECT locked;
    // A failed lock leaves that part of the texture stale, while the coverage still holds the
    // glyph.
    if (FAILED(m_pTexture->LockRect(0, &locked, &rect, 0)))
    {
        return;
    }
    for (LONG y = rect.top; y < rect.bottom; ++y)
    {
        // The locked pointer addresses the rectangle's top-left texel, so texture rows and columns
        // are offset from rect.top and rect.left, while the coverage is indexed in atlas
        // coordinates.
        u32* pRow = reinterpret_cast<u32*>(static_cast<u8*>(locked.pBits) + static_cast<size_t>(y - rect.top) *
                                                                                locked.Pitch);
        const u8* pCoverage = &m_Coverage[static_cast<size_t>(y) * m_u32Width];
        for (LONG x = rect.left; x < rect.right; ++x)
        {
            // Alpha takes the coverage byte and red, green and blue are 255, so a coverage of 0x80
            // becomes 0x80FFFFFF.
            pRow[x - rect.left] = (static_cast<u32>(pCoverage[x]) << 24) | 0x00FFFFFFu;
        }
    }
    m_pTexture->UnlockRect(0);
}

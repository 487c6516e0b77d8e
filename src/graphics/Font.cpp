/*
 * Wraps a D3DX font built from a script block and draws text through the display's shared sprite
 * with a scaling matrix. Init reads the face, height, weight and italic setting, then creates the
 * font. DrawTextA measures the text when no height is given and then draws it with word wrapping.
 * OnLostDevice and Restore bracket a device reset by toggling m_bReady, and the destructor gives
 * the font object back.
 */
#include "graphics/Font.h"

#include "core/DataBuffer.h"
#include "core/Log.h"
#include "display/Display.h"
#include "platform/d3dx9/ID3DXFont.h"
#include "platform/d3dx9/ID3DXSprite.h"

namespace
{
const char* const DRAW_LABEL = "CFont::DrawTextA";
} // namespace

CFont::CFont()
{
    CFont::Clear();
}

CFont::~CFont()
{
    // A font still ready has not yet been told about a lost device, so it is told here before it
    // is released.
    if (m_bInit && m_bReady)
    {
        m_pD3DXFont->OnLostDevice();
    }
    // Nothing else gives the font object back; the font asset lives until
    // the registry goes at exit.
    if (m_pD3DXFont)
    {
        m_pD3DXFont->Release();
    }
}

bool CFont::Clear()
{
    m_pD3DXFont = nullptr;
    // The scale also builds m_MtxTransform, so the matrix is valid before any draw.
    SetScale(1.0f, 1.0f);
    m_FaceName.clear();
    // 40 is the height used when the block gives none.
    m_u32Height = 40;
    m_bItalic = false;
    m_bBold = false;
    return CStdInterface::Clear();
}

bool CFont::Release()
{
    if (!m_bInit)
    {
        return false;
    }
    // Release only marks the font lost and keeps m_pD3DXFont, which the destructor gives back.
    OnLostDevice();
    m_bInit = false;
    m_bReady = false;
    return true;
}

bool CFont::Init(CDataBuffer& buffer)
{
    if (m_bReady)
    {
        return false;
    }
    Clear();
    if (!ReadBlock(buffer, "Font"))
    {
        return false;
    }
    // Width 0 lets the font pick widths from the height; the 1 asks for a single mip level.
    D3DXCreateFontA(g_Display.GetD3DDevice(), static_cast<int>(m_u32Height), 0, m_bBold ? FW_BOLD : FW_NORMAL, 1,
                    m_bItalic, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_MODERN,
                    m_FaceName.c_str(), &m_pD3DXFont);
    // Failure is detected by the missing font object, not by the returned result.
    if (!m_pD3DXFont)
    {
        return false;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CFont::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("Face"))
    {
        m_FaceName = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("Height"))
    {
        m_u32Height = buffer.GetU32();
        return true;
    }
    if (buffer.IsToken("Bold"))
    {
        m_bBold = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("Italic"))
    {
        m_bItalic = buffer.ReadBool();
        return true;
    }
    // Not even a closing brace: the word is left for the next block.
    return false;
}

bool CFont::VerifyParsedData()
{
    return true;
}

void CFont::DrawTextA(const char* szText, int nX, int nY, int nWidth, int nHeight, D3DCOLOR color)
{
    ID3DXSprite* pSprite = g_Display.GetD3DXSprite();
    // The rectangle runs from (nX, nY) over nWidth by nHeight pixels.
    RECT RectOut = {nX, nY, nX + nWidth, nY + nHeight};
    // The font gives a height of 0 when it fails, and for empty text.
    const bool bText = szText && *szText;
    // With a height of 0, DT_CALCRECT extends the rectangle to fit the text before the real draw.
    // An empty string also returns 0, so it is not logged.
    if (nHeight == 0 && m_pD3DXFont->DrawTextA(pSprite, szText, -1, &RectOut, DT_CALCRECT, color) == 0 && bText)
    {
        g_Log.Write(DRAW_LABEL,
                    "Error in m_pD3DXFont->DrawText( g_Display.GetD3DXSprite( ), szText, -1, &RectOut, DT_CALCRECT, "
                    "Color )",
                    0);
    }
    // A failed device reset leaves no sprite: the frame's calls fail.
    g_Log.WriteIfFailed(DRAW_LABEL, "Error in g_Display.GetD3DXSprite( )->SetTransform( &m_MtxTransform )",
                        pSprite ? pSprite->SetTransform(&m_MtxTransform) : D3DERR_INVALIDCALL);
    // The draw uses the possibly measured rectangle and wraps words inside it.
    if (m_pD3DXFont->DrawTextA(pSprite, szText, -1, &RectOut, DT_WORDBREAK, color) == 0 && bText)
    {
        g_Log.Write(DRAW_LABEL,
                    "Error in m_pD3DXFont->DrawText( g_Display.GetD3DXSprite( ), szText, -1, &RectOut, DT_WORDBREAK, "
                    "Color )",
                    0);
    }
}

void CFont::SetScale(float fX, float fY)
{
    m_fScaleX = fX;
    m_fScaleY = fY;
    // The z scale of 0 flattens the matrix, which only 2D text uses.
    D3DXMatrixScaling(&m_MtxTransform, fX, fY, 0.0f);
}

void CFont::OnLostDevice()
{
    if (!m_bReady)
    {
        return;
    }
    // Clearing m_bReady is what lets Restore run afterwards.
    g_Log.WriteIfFailed("CFont::Release", "Error in m_pD3DXFont->OnLostDevice( )", m_pD3DXFont->OnLostDevice());
    m_bReady = false;
}

bool CFont::Restore()
{
    // Restore only acts on a lost font that still exists; otherwise it returns false and changes
    // nothing.
    if (m_bReady || !m_pD3DXFont)
    {
        return false;
    }
    const HRESULT hr = m_pD3DXFont->OnResetDevice();
    if (FAILED(hr))
    {
        g_Log.Write("CFont::Restore", "Error in m_pD3DXFont->OnResetDevice( )", hr);
        return false;
    }
    m_bReady = true;
    return true;
}

#pragma once
// A typeface of the game's texts, drawn through the display's shared sprite
// (menus, the HUD and the debug text, which uses the font "Test"):
//
//     Font <name>  Face "DejaVu Sans"  Height 40  Bold False  Italic False
//
// A font block takes no closing brace and none of the asset keywords: the
// first word it does not know ends it, and a font keeps lifetime class 0,
// so it stays registered for the program's life. Height is the font's cell
// height in pixels.

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <string>

class ID3DXFont;

class CFont : public CStdInterface, public CAsset
{
public:
    CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    // Lets go of the font object.
    ~CFont() override;

    // Defaults: scale 1 and 1, no font object, empty face, 40 pixels, not
    // bold, not italic, both flags clear.
    bool Clear() override;
    // Tells the font object that the device is lost and clears both flags.
    bool Release() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool VerifyParsedData() override;

    // Text at (x, y), the caller having begun the shared sprite. A height of
    // 0 (what every caller passes) measures the text first; it is drawn with
    // the font's scale, lines broken between words to fit that width.
    void DrawTextA(const char* szText, int nX, int nY, int nWidth, int nHeight, D3DCOLOR color);
    void SetScale(float fX, float fY);

    // Around a device reset.
    void OnLostDevice();
    bool Restore();

    ID3DXFont* m_pD3DXFont;
    float m_fScaleX;
    float m_fScaleY;
    D3DXMATRIX m_MtxTransform;
    std::string m_FaceName;
    u32 m_u32Height;
    bool m_bItalic;
    bool m_bBold;
};

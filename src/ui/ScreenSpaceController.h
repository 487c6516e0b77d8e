#pragma once
// One visible element of a menu, a loading screen or the HUD, placed on a
// virtual screen of 1024 x 768 units that is stretched over the back buffer:
// an image, a mesh, a line of text or a filled rectangle. Twelve of its
// values can be animated, each by the interpolator bound to it; events and
// the HUD program and start those, and the owner moves them once a frame
// with UpdateInterpolators before it draws.
//
// Controllers have no block of their own: their keywords are read inside
// the block of whatever owns them, and end at "end", "}" or the first word
// no keyword knows:
//
//     image <2D object> | mesh <3D object> | font <font>
//     pos 100 50  dim 200 40  rect x1 y1 x2 y2  color 0xFF808080
//     string "Start"  rot_speed 1.5  rot_axis 0 1 0
//
// Given more than one, an image wins over a font, and a font over a mesh.
// A text's width and height are its scale, both set to 1 when it is read.
//
// What is drawn follows what is set, whatever the kind says: an image, else
// an initialised mesh, else a font, else a rectangle.

#include "Interpolators/Interpolator.h"
#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "graphics/DisplayObject3D.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <string>

class CDisplayObject2D;
class CFont;

// What a controller shows.
enum ESSCKind : u32
{
    SSC_MESH = 0,
    SSC_IMAGE = 1,
    SSC_STRING = 2,
    SSC_RECT = 3,
    SSC_NONE = 5,
};

// The animatable values, by interpolator index.
enum ESSCChannel : u32
{
    SSC_POS_X = 0,
    SSC_POS_Y = 1,
    SSC_WIDTH = 2,
    SSC_HEIGHT = 3,
    SSC_COLOR_A = 4,
    SSC_COLOR_R = 5,
    SSC_COLOR_G = 6,
    SSC_COLOR_B = 7,
    SSC_ROT_AXIS_X = 8,
    SSC_ROT_AXIS_Y = 9,
    SSC_ROT_AXIS_Z = 10,
    SSC_ROT_SPEED = 11,
    NUM_SSC_INTERPOLATORS = 12,
};

// The virtual screen every controller is placed on.
constexpr float SSC_SCREEN_WIDTH = 1024.0f;
constexpr float SSC_SCREEN_HEIGHT = 768.0f;

// The point light of screen-space meshes: white, at (0, 0, -400) in front of
// the screen, range 2000, no fall-off.
extern const D3DLIGHT9 g_ScreenSpaceLight;

class CScreenSpaceController : public CStdInterface, public CAsset
{
public:
    CScreenSpaceController();
    // Copies bind their interpolators to their own values.
    CScreenSpaceController(const CScreenSpaceController& other);
    CScreenSpaceController& operator=(const CScreenSpaceController& other);
    ~CScreenSpaceController() override = default;

    // The defaults (white, kind none, lifetime class "game"), both flags
    // false; the interpolators bound to their values and initialised, so
    // that Set alone makes one ready.
    bool Clear() override;
    // Clears both flags.
    bool Release() override;

    // The keywords up to the end of the element, then the element set up
    // from them; a "name" among them is kept.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;

    // Each gives the element a default name, stores the values, takes the
    // colour from the ARGB value and makes the element ready. A string's
    // width and height (its scale) become 1.
    void InitImage(u32 u32Color, CDisplayObject2D* pImage, float fX, float fY, float fWidth, float fHeight);
    void InitString(u32 u32Color, CFont* pFont, float fX, float fY, const std::string& text);
    void InitMesh(const CDisplayObject3D& mesh, float fX, float fY, u32 u32Color, float fWidth, float fHeight);
    void InitRect(u32 u32Color, float fX, float fY, float fWidth, float fHeight);

    // ARGB, each byte / 255.
    void SetColor(u32 u32Color);
    // ARGB; a channel of 1 or more gives 255, 0 or less 0.
    u32 GetColor() const { return m_Color; }

    // Moves every ready interpolator's value; once a frame, before Draw.
    void UpdateInterpolators();
    // Draws the element unless its alpha is below 0; an image or a text
    // placed far off the screen, or at no number, is not drawn. With
    // bSetStates the call sets the render states of its kind around it; an
    // owner drawing many elements of one kind sets them once with
    // BeginStates/EndStates.
    void Draw(bool bSetStates);

    // Render states for drawing elements of a kind: screen-space projection,
    // view and a cleared depth buffer for meshes, the begun sprite for the
    // others. Failures are logged and drawing goes on. The depth buffer is
    // cleared within pDepthArea when one is given (the meshes to be drawn
    // cover nothing outside it), else whole.
    static void BeginStates(u32 u32Kind, const D3DRECT* pDepthArea = nullptr);
    static void EndStates(u32 u32Kind);
    // Clears the depth buffer within the area, or whole without one, so
    // that the next mesh shows over whatever was drawn there.
    static void ClearDepth(const D3DRECT* pArea);
    // The back-buffer pixels this element's mesh can cover in any turn, at
    // its position and size; false when it shows no mesh, its mesh does not
    // know its bounds, or its position or size is no number.
    bool GetMeshArea(D3DRECT* pArea) const;
    // The kind Draw shows, by what is set: the states an owner begins for
    // it.
    u32 GetDrawnKind() const;

    CInterpolator& GetInterpolator(u32 u32Channel) { return m_Interpolators[u32Channel]; }

    // Either result may be null.
    void GetPosition(float* pX, float* pY) const;
    void GetSize(float* pWidth, float* pHeight) const;
    void SetPositionRaw(float fX, float fY);
    // A size in virtual units as fractions of the virtual screen.
    void SetSizeNormalized(float fWidth, float fHeight);
    // The corners a and b as fractions of the virtual screen; font and image
    // are let go.
    void SetRectNormalized(const D3DXVECTOR2& a, const D3DXVECTOR2& b);
    void SetFontText(CFont* pFont, const std::string& text);
    void SetImage(CDisplayObject2D* pImage);
    void SetText(const std::string& text) { m_Text = text; }

    D3DXCOLOR m_Color;
    D3DXVECTOR3 m_RotAxis;
    float m_fRotSpeed;
    float m_fX;
    float m_fY;
    float m_fWidth;
    float m_fHeight;
    u32 m_u32Kind;
    std::string m_Text;
    CFont* m_pFont;            // not owned
    CDisplayObject2D* m_pImage; // not owned
    CDisplayObject3D m_Mesh;
    CInterpolator m_Interpolators[NUM_SSC_INTERPOLATORS];

private:
    void BindInterpolators();
    // The element's name and flags after one of the Init setters.
    void BecomeReady(u32 u32Kind, u32 u32Color);
    void DrawImage(float fScaleX, float fScaleY);
    void DrawString(float fScaleX);
    void DrawRect(float fScaleX, float fScaleY);
    void DrawMesh(float fScaleX, float fScaleY);

    // Puts g_ScreenSpaceLight alone on the device, and the device's own
    // lights back afterwards.
    static void SaveLights();
    static void RestoreLights();
};

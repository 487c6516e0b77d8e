/*
 * Builds the screen-space light once and gives an element its state: defaults, copies, keywords
 * read from a data buffer, and the setters that fix its kind. Init gathers keywords through
 * ParseKeywords, then passes the collected image, font, mesh or rectangle to one of the Init
 * setters, each of which ends in BecomeReady. Each of the twelve interpolators points at one of
 * the element's own position, size, colour or rotation fields. Clear and assignment rebind them,
 * so an animation moves the object it belongs to.
 */
#include "ui/ScreenSpaceController.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/Font.h"

namespace
{
D3DLIGHT9 MakeScreenSpaceLight()
{
    // Every field is assigned because the local starts uninitialised. With Attenuation0 at 1 and
    // the other two at 0, the intensity stays constant out to the range. Direction, Falloff, Theta
    // and Phi matter only to spotlights.
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Specular = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Position = {0.0f, 0.0f, -400.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    light.Range = 2000.0f;
    light.Falloff = 0.0f;
    light.Attenuation0 = 1.0f;
    light.Attenuation1 = 0.0f;
    light.Attenuation2 = 0.0f;
    light.Theta = 0.0f;
    light.Phi = 0.0f;
    return light;
}
} // namespace

// Built once during static initialisation; SaveLights puts it on slot 0 for every mesh draw.
const D3DLIGHT9 g_ScreenSpaceLight = MakeScreenSpaceLight();

CScreenSpaceController::CScreenSpaceController()
{
    CScreenSpaceController::Clear();
}

CScreenSpaceController::CScreenSpaceController(const CScreenSpaceController& other)
    : CStdInterface(other), CAsset(other)
{
    *this = other;
}

CScreenSpaceController& CScreenSpaceController::operator=(const CScreenSpaceController& other)
{
    // Self-assignment returns at once, so BindInterpolators below never runs for it.
    if (this == &other)
    {
        return *this;
    }
    CStdInterface::operator=(other);
    CAsset::operator=(other);
    m_Color = other.m_Color;
    m_RotAxis = other.m_RotAxis;
    m_fRotSpeed = other.m_fRotSpeed;
    m_fX = other.m_fX;
    m_fY = other.m_fY;
    m_fWidth = other.m_fWidth;
    m_fHeight = other.m_fHeight;
    m_u32Kind = other.m_u32Kind;
    m_Text = other.m_Text;
    m_pFont = other.m_pFont;
    m_pImage = other.m_pImage;
    m_Mesh = other.m_Mesh;
    for (u32 u32Channel = 0; u32Channel < NUM_SSC_INTERPOLATORS; ++u32Channel)
    {
        m_Interpolators[u32Channel] = other.m_Interpolators[u32Channel];
    }
    // This runs last, after the interpolators are assigned, so the targets this object ends with
    // are its own twelve values.
    BindInterpolators();
    return *this;
}

bool CScreenSpaceController::Clear()
{
    m_Color = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
    m_RotAxis = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    m_fRotSpeed = 0.0f;
    m_fX = 0.0f;
    m_fY = 0.0f;
    m_fWidth = 0.0f;
    m_fHeight = 0.0f;
    m_u32Kind = SSC_NONE;
    m_Text.clear();
    m_pFont = nullptr;
    m_pImage = nullptr;
    // m_Mesh is not reset here, so a mesh assigned earlier remains after Clear.
    m_eAssetType = ASSET_TYPE_GAME;
    for (CInterpolator& interpolator : m_Interpolators)
    {
        interpolator.Clear();
        interpolator.m_bInit = true;
    }
    // Rebinding here lets Clear restore the bindings of an element whose interpolators were
    // retargeted.
    BindInterpolators();
    return CStdInterface::Clear();
}

void CScreenSpaceController::BindInterpolators()
{
    // The order must match ESSCChannel: GetInterpolator(SSC_COLOR_A), index 4, moves m_Color.a,
    // and index 11 moves m_fRotSpeed.
    float* const targets[NUM_SSC_INTERPOLATORS] = {&m_fX,      &m_fY,      &m_fWidth,  &m_fHeight,
                                                   &m_Color.a, &m_Color.r, &m_Color.g, &m_Color.b,
                                                   &m_RotAxis.x, &m_RotAxis.y, &m_RotAxis.z, &m_fRotSpeed};
    for (u32 u32Channel = 0; u32Channel < NUM_SSC_INTERPOLATORS; ++u32Channel)
    {
        m_Interpolators[u32Channel].SetTarget(targets[u32Channel]);
    }
}

// Only the flags are reset; pointers, text, mesh and interpolator bindings stay as they were.
bool CScreenSpaceController::Release()
{
    return CStdInterface::Clear();
}

// Always returns true. A block with none of image, font or mesh becomes a rectangle, which is a
// zero-size one at (0, 0) when neither pos nor dim nor rect was given.
bool CScreenSpaceController::Init(CDataBuffer& buffer)
{
    buffer.ReadKeywords(*this);
    // The setters name the element; a name from the block outlives that.
    const std::string givenName = m_Name;
    // The setters convert this back with SetColor, so the colour is rounded once to ARGB bytes.
    // One never set stays white, 0xFFFFFFFF.
    const u32 u32Color = GetColor();
    if (m_pImage)
    {
        InitImage(u32Color, m_pImage, m_fX, m_fY, m_fWidth, m_fHeight);
    }
    else if (m_pFont)
    {
        // InitString resets width and height to 1, so a dim read for a text is dropped.
        InitString(u32Color, m_pFont, m_fX, m_fY, m_Text);
    }
    else if (m_Mesh.m_pMesh)
    {
        // Passes m_Mesh itself; InitMesh skips the assignment when given its own member.
        InitMesh(m_Mesh, m_fX, m_fY, u32Color, m_fWidth, m_fHeight);
    }
    else
    {
        InitRect(u32Color, m_fX, m_fY, m_fWidth, m_fHeight);
    }
    if (!givenName.empty())
    {
        m_Name = givenName;
    }
    return true;
}

// Each recognised keyword consumes its values and returns true. Keywords apply in read order, so a
// pos after a rect moves the rectangle without changing its size.
bool CScreenSpaceController::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("image"))
    {
        FindAsset<CDisplayObject2D>(g_AssetRegistry, buffer.GetString(), m_pImage, true);
        return true;
    }
    if (buffer.IsToken("mesh"))
    {
        CDisplayObject3D* pMesh = nullptr;
        FindAsset<CDisplayObject3D>(g_AssetRegistry, buffer.GetString(), pMesh, true);
        // The asset is assigned into the element's own CDisplayObject3D member rather than kept as
        // a pointer.
        m_Mesh = *pMesh;
        return true;
    }
    if (buffer.IsToken("font"))
    {
        FindAsset<CFont>(g_AssetRegistry, buffer.GetString(), m_pFont, true);
        return true;
    }
    if (buffer.IsToken("rect"))
    {
        D3DXVECTOR4 corners;
        buffer.GetVector4(corners);
        m_fX = corners.x;
        m_fY = corners.y;
        // Corners are turned into position and size: rect 100 50 300 90 gives pos (100, 50) and a
        // size of 200 x 40.
        m_fWidth = corners.z - corners.x;
        m_fHeight = corners.w - corners.y;
        return true;
    }
    if (buffer.IsToken("dim"))
    {
        m_fWidth = buffer.GetFloat();
        m_fHeight = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("pos"))
    {
        m_fX = buffer.GetFloat();
        m_fY = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("color"))
    {
        SetColor(buffer.GetU32());
        return true;
    }
    if (buffer.IsToken("string"))
    {
        m_Text = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("rot_speed"))
    {
        m_fRotSpeed = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("rot_axis"))
    {
        buffer.GetVector3(m_RotAxis);
        return true;
    }
    // Any keyword not listed above is offered to the asset base, which reads what is shared by
    // assets.
    if (CAsset::ParseKeywords(buffer))
    {
        return true;
    }
    // The base took a "}" if there was one; an "end" closes the element too.
    buffer.IsToken("end");
    return false;
}

void CScreenSpaceController::BecomeReady(u32 u32Kind, u32 u32Color)
{
    // This overwrites any name read from the block; Init saves that name and restores it
    // afterwards.
    MakeDefaultName<CScreenSpaceController>(m_Name);
    m_u32Kind = u32Kind;
    SetColor(u32Color);
    m_bInit = true;
    m_bReady = true;
}

void CScreenSpaceController::InitImage(u32 u32Color, CDisplayObject2D* pImage, float fX, float fY, float fWidth,
                                       float fHeight)
{
    m_pImage = pImage;
    SetPositionRaw(fX, fY);
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    BecomeReady(SSC_IMAGE, u32Color);
}

void CScreenSpaceController::InitString(u32 u32Color, CFont* pFont, float fX, float fY, const std::string& text)
{
    m_pFont = pFont;
    m_Text = text;
    SetPositionRaw(fX, fY);
    m_fWidth = 1.0f;
    m_fHeight = 1.0f;
    BecomeReady(SSC_STRING, u32Color);
}

void CScreenSpaceController::InitMesh(const CDisplayObject3D& mesh, float fX, float fY, u32 u32Color, float fWidth,
                                      float fHeight)
{
    // The address check avoids assigning m_Mesh to itself when Init passes its own member.
    if (&mesh != &m_Mesh)
    {
        m_Mesh = mesh;
    }
    SetPositionRaw(fX, fY);
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    BecomeReady(SSC_MESH, u32Color);
}

void CScreenSpaceController::InitRect(u32 u32Color, float fX, float fY, float fWidth, float fHeight)
{
    SetPositionRaw(fX, fY);
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    BecomeReady(SSC_RECT, u32Color);
}

void CScreenSpaceController::SetColor(u32 u32Color)
{
    // For example, 0xFF808080 gives alpha 1 and red, green and blue 128 / 255, about 0.502.
    m_Color = D3DXCOLOR(static_cast<DWORD>(u32Color));
}

void CScreenSpaceController::UpdateInterpolators()
{
    for (CInterpolator& interpolator : m_Interpolators)
    {
        // An interpolator that is not ready leaves its value as last written, so directly set
        // fields are not disturbed.
        if (interpolator.m_bReady)
        {
            interpolator.UpdateTarget();
        }
    }
}

void CScreenSpaceController::GetPosition(float* pX, float* pY) const
{
    if (pX)
    {
        *pX = m_fX;
    }
    if (pY)
    {
        *pY = m_fY;
    }
}

void CScreenSpaceController::GetSize(float* pWidth, float* pHeight) const
{
    if (pWidth)
    {
        *pWidth = m_fWidth;
    }
    if (pHeight)
    {
        *pHeight = m_fHeight;
    }
}

void CScreenSpaceController::SetPositionRaw(float fX, float fY)
{
    m_fX = fX;
    m_fY = fY;
}

void CScreenSpaceController::SetSizeNormalized(float fWidth, float fHeight)
{
    // For example, 512 x 384 becomes 0.5 x 0.5.
    m_fWidth = fWidth / SSC_SCREEN_WIDTH;
    m_fHeight = fHeight / SSC_SCREEN_HEIGHT;
}

void CScreenSpaceController::SetRectNormalized(const D3DXVECTOR2& a, const D3DXVECTOR2& b)
{
    // With font and image dropped, the element draws as a rectangle unless its mesh is
    // initialised. For example, a (256, 192) and b (768, 576) give x 0.25, y 0.25, width 0.5 and
    // height 0.5.
    m_pFont = nullptr;
    m_pImage = nullptr;
    m_fX = a.x / SSC_SCREEN_WIDTH;
    m_fY = a.y / SSC_SCREEN_HEIGHT;
    m_fWidth = (b.x - a.x) / SSC_SCREEN_WIDTH;
    m_fHeight = (b.y - a.y) / SSC_SCREEN_HEIGHT;
}

void CScreenSpaceController::SetFontText(CFont* pFont, const std::string& text)
{
    m_pFont = pFont;
    m_Text = text;
    // The image is dropped because an image is drawn in preference to text.
    m_pImage = nullptr;
}

void CScreenSpaceController::SetImage(CDisplayObject2D* pImage)
{
    m_pImage = pImage;
    // The font is dropped for symmetry with SetFontText; the mesh is left alone, since an image is
    // drawn in preference to it anyway.
    m_pFont = nullptr;
}

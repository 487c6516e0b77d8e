/*
 * Builds one drawable mesh instance from its script block, keeps its world transform and
 * world-space triangles, and drives its animation. Init reads the block and calls Setup, which
 * takes a controller from the mesh, builds the world matrix and appends the transformed triangles.
 * Every transform setter recomposes m_WorldMtx from m_PositionMtx, m_RotationMtx and m_fScale.
 * UpdateAnimation advances both the controller and the frame swaps. SetAnimation and
 * PlayAnimationOnce key fades on the controller's two tracks at m_dAnimTime. ReleaseAnimController
 * and RestoreAnimController must bracket a device reset, and Restore must run before the next
 * UpdateAnimation.
 */
#include "graphics/DisplayObject3D.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/MathHelpers.h"
#include "core/Timer.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/GBoxMesh.h"
#include "platform/d3dx9/ID3DXAnimationController.h"

namespace
{
// Returns a vector from the block's next three numbers.
D3DXVECTOR3 ReadVector(CDataBuffer& buffer)
{
    D3DXVECTOR3 v;
    buffer.GetVector3(v);
    return v;
}
} // namespace

CDisplayObject3D::CDisplayObject3D()
{
    CDisplayObject3D::Clear();
}

// Clear gives every field a value first, so the assignment's SetController finds a null controller
// and releases nothing.
CDisplayObject3D::CDisplayObject3D(const CDisplayObject3D& other) : CStdInterface(), CAsset()
{
    CDisplayObject3D::Clear();
    *this = other;
}

CDisplayObject3D& CDisplayObject3D::operator=(const CDisplayObject3D& other)
{
    // Without this check, SetController would release the controller that is about to be kept.
    if (this == &other)
    {
        return *this;
    }
    CStdInterface::operator=(other);
    CAsset::operator=(other);
    // The mesh is not owned, so copies point at the same one.
    m_pMesh = other.m_pMesh;
    // Shared, not cloned: copies animate together.
    if (other.m_pAnimController)
    {
        other.m_pAnimController->AddRef();
    }
    // SetController releases the old controller and takes the pointer without adding a reference,
    // which is why the AddRef above comes first. If both objects already hold the same controller,
    // the AddRef keeps it alive through that release.
    SetController(other.m_pAnimController);
    m_FrameAnim = other.m_FrameAnim;
    // The polygon list is shared between copies, not copied.
    m_WorldPolygons = other.m_WorldPolygons;
    m_fScale = other.m_fScale;
    m_fAlpha = other.m_fAlpha;
    m_Tint = other.m_Tint;
    m_u32Track = other.m_u32Track;
    m_u32AnimSet = other.m_u32AnimSet;
    m_s32TextureSet = other.m_s32TextureSet;
    m_Direction = other.m_Direction;
    m_PositionMtx = other.m_PositionMtx;
    m_RotationMtx = other.m_RotationMtx;
    m_BaseOrientationMtx = other.m_BaseOrientationMtx;
    m_WorldMtx = other.m_WorldMtx;
    m_dLastTime = other.m_dLastTime;
    m_dAnimTime = other.m_dAnimTime;
    m_dSetupTime = other.m_dSetupTime;
    m_dDelta = other.m_dDelta;
    m_dSpeed = other.m_dSpeed;
    return *this;
}

CDisplayObject3D::~CDisplayObject3D()
{
    CDisplayObject3D::Release();
}

bool CDisplayObject3D::Clear()
{
    m_pMesh = nullptr;
    m_pAnimController = nullptr;
    m_fScale = 1.0f;
    m_fAlpha = 1.0f;
    m_Tint = TINT_NONE;
    m_u32Track = 0;
    m_u32AnimSet = 0;
    m_s32TextureSet = -1;
    m_Direction = AXIS_X;
    m_PositionMtx = MATRIX_IDENTITY;
    m_RotationMtx = MATRIX_IDENTITY;
    m_BaseOrientationMtx = MATRIX_IDENTITY;
    m_WorldMtx = MATRIX_IDENTITY;
    m_dLastTime = 0.0;
    m_dAnimTime = 0.0;
    m_dSetupTime = 0.0;
    m_dDelta = 0.0;
    m_dSpeed = 1.0;
    return CStdInterface::Clear();
}

bool CDisplayObject3D::Release()
{
    // The controller's reference is given back here, whereas Clear only forgets it.
    m_WorldPolygons.Free();
    SetController(nullptr);
    return CStdInterface::Clear();
}

void CDisplayObject3D::SetController(ID3DXAnimationController* pController)
{
    if (m_pAnimController)
    {
        m_pAnimController->Release();
    }
    m_pAnimController = pController;
}

// --- The block -------------------------------------------------------------------

bool CDisplayObject3D::Init(CDataBuffer& buffer)
{
    // Unlike the 2D object, Init does not check m_bReady, so a second Init reads the block again
    // and its Setup appends another set of triangles.
    if (!ReadBlock(buffer, "DisplayObject3D"))
    {
        return false;
    }
    Setup();
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CDisplayObject3D::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("AnimatedMesh"))
    {
        CAnimatedMesh* pMesh = nullptr;
        FindAsset<CAnimatedMesh>(g_AssetRegistry, buffer.GetString(), pMesh, true);
        m_pMesh = pMesh;
        return true;
    }
    if (buffer.IsToken("GBoxMesh"))
    {
        CGBoxMesh* pMesh = nullptr;
        FindAsset<CGBoxMesh>(g_AssetRegistry, buffer.GetString(), pMesh, true);
        m_pMesh = pMesh;
        return true;
    }
    if (buffer.IsToken("BaseMeshAnimController"))
    {
        // Reads animation sets until ParseAnimSet returns false.
        while (m_FrameAnim.ParseAnimSet(buffer))
        {
        }
        return true;
    }
    if (buffer.IsToken("pos"))
    {
        SetPosition(ReadVector(buffer));
        return true;
    }
    if (buffer.IsToken("orientation"))
    {
        // The angle comes before the axis in the block.
        const float fAngle = buffer.GetFloat();
        SetOrientationAxisAngle(ReadVector(buffer), fAngle);
        return true;
    }
    if (buffer.IsToken("base_orientation"))
    {
        const float fAngle = buffer.GetFloat();
        // With each keyword given once, "orientation" and "base_orientation" give the same
        // rotation in either order: base times axis-angle.
        SetBaseOrientation(ReadVector(buffer), fAngle);
        return true;
    }
    if (buffer.IsToken("tint"))
    {
        ReadTint(buffer);
        return true;
    }
    if (buffer.IsToken("alpha"))
    {
        m_fAlpha = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("scale"))
    {
        m_fScale = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("texture_set"))
    {
        // "default" is consumed as a word and gives -1. Anything else is read as a number.
        m_s32TextureSet = buffer.IsToken("default") ? -1 : buffer.GetS32();
        return true;
    }
    return CAsset::ParseKeywords(buffer);
}

void CDisplayObject3D::ReadTint(CDataBuffer& buffer)
{
    static const struct
    {
        const char* m_pName;
        D3DXCOLOR m_Tint;
    } NAMED_TINTS[] = {
        {"red", TINT_RED},     {"blue", TINT_BLUE},   {"green", TINT_GREEN},
        {"white", TINT_WHITE}, {"black", TINT_BLACK}, {"none", TINT_NONE},
    };
    // The first name that matches wins and consumes its word.
    for (const auto& named : NAMED_TINTS)
    {
        if (buffer.IsToken(named.m_pName))
        {
            m_Tint = named.m_Tint;
            return;
        }
    }
    // Numbers set the colour and keep the tint's alpha.
    m_Tint.r = buffer.GetFloat();
    m_Tint.g = buffer.GetFloat();
    m_Tint.b = buffer.GetFloat();
}

bool CDisplayObject3D::VerifyParsedData()
{
    if (!m_pMesh)
    {
        FatalError("CDisplayObject3D::VerifyParsedData - \"%s\" was not assigned a mesh", m_Name.c_str());
    }
    // A missing mesh never gets here, because FatalError ends the program.
    return CAsset::VerifyParsedData();
}

// --- Set-up and drawing ------------------------------------------------------------

bool CDisplayObject3D::Setup()
{
    // Both clocks start now, so the first UpdateAnimation advances only by the time since Setup.
    m_dLastTime = m_dSetupTime = g_Timer.GetTimeDouble();
    ID3DXAnimationController* pController = nullptr;
    // The reference the mesh hands out becomes this object's single reference.
    m_pMesh->GetAnimationController(&pController);
    SetController(pController);
    if (m_pAnimController)
    {
        m_pAnimController->ResetTime();
    }
    // The world matrix must be built before the triangles, because they are transformed by it.
    UpdateWorldMatrix();
    // Each call adds the mesh's triangles to the list again.
    AppendWorldPolygons();
    return true;
}

void CDisplayObject3D::AppendWorldPolygons()
{
    // Edit gives this object a list of its own, so copies keep theirs unchanged.
    PolygonList& worldPolygons = m_WorldPolygons.Edit();
    const auto end = m_pMesh->GetPolygonsEnd();
    for (auto it = m_pMesh->GetPolygonsBegin(); it != end; ++it)
    {
        Polygon polygon;
        for (int i = 0; i < 3; ++i)
        {
            D3DXVec3TransformCoord(&polygon.m_Vertices[i], &it->m_Vertices[i], &m_WorldMtx);
        }
        // The normal is edge1 × edge2, so it follows the winding of the transformed vertices.
        // Normalising it removes the world matrix's scale.
        const D3DXVECTOR3 edge1 = polygon.m_Vertices[1] - polygon.m_Vertices[0];
        const D3DXVECTOR3 edge2 = polygon.m_Vertices[2] - polygon.m_Vertices[0];
        D3DXVec3Cross(&polygon.m_Normal, &edge1, &edge2);
        D3DXVec3Normalize(&polygon.m_Normal, &polygon.m_Normal);
        worldPolygons.push_back(polygon);
    }
}

bool CDisplayObject3D::Draw()
{
    return DrawWithTint(m_Tint);
}

bool CDisplayObject3D::DrawWithTint(const D3DXCOLOR& tint)
{
    // With no mesh, nothing is drawn and false is returned.
    if (!m_pMesh)
    {
        return false;
    }
    // The mesh holds one state for everything drawn from it, so these values are set again before
    // each draw.
    m_pMesh->SetWorldMatrix(&m_WorldMtx);
    m_pMesh->SetAlpha(m_fAlpha);
    m_pMesh->SetTint(&tint);
    m_pMesh->SetTextureSet(m_s32TextureSet);
    m_pMesh->Draw();
    return true;
}

// --- Transforms ------------------------------------------------------------------

void CDisplayObject3D::UpdateWorldMatrix()
{
    // Row vectors: the rotation applies first. The translation row is not
    // scaled.
    D3DXMatrixMultiply(&m_WorldMtx, &m_RotationMtx, &m_PositionMtx);
    // Only the upper 3×3 block is scaled, which scales the object about its own origin. With scale
    // 2 and position (10, 0, 0), the mesh doubles in size and still sits at (10, 0, 0).
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            m_WorldMtx.m[row][column] *= m_fScale;
        }
    }
}

void CDisplayObject3D::SetPosition(const D3DXVECTOR3& position)
{
    D3DXMatrixTranslation(&m_PositionMtx, position.x, position.y, position.z);
    UpdateWorldMatrix();
}

void CDisplayObject3D::Translate(const D3DXVECTOR3& offset)
{
    D3DXMATRIX translation;
    D3DXMatrixTranslation(&translation, offset.x, offset.y, offset.z);
    // m_PositionMtx only ever holds a translation, so multiplying adds the offsets: (1, 0, 0)
    // moved by (0, 2, 0) ends at (1, 2, 0).
    m_PositionMtx *= translation;
    UpdateWorldMatrix();
}

void CDisplayObject3D::SetOrientation(const D3DXVECTOR3& d, const D3DXVECTOR3& u)
{
    // r = u × d is normalised, and s = d × r is perpendicular to both, with length |d|. The rows
    // r, s and d turn the mesh's x, y and z axes onto them, so its +z faces along d.
    D3DXVECTOR3 r;
    D3DXVec3Cross(&r, &u, &d);
    D3DXVec3Normalize(&r, &r);
    D3DXVECTOR3 s;
    D3DXVec3Cross(&s, &d, &r);
    const D3DXMATRIX facing(r.x, r.y, r.z, 0.0f, s.x, s.y, s.z, 0.0f, d.x, d.y, d.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    // The base orientation is applied first, correcting the mesh's axes before it is turned to
    // face d.
    D3DXMatrixMultiply(&m_RotationMtx, &m_BaseOrientationMtx, &facing);
    m_Direction = d;
    UpdateWorldMatrix();
}

void CDisplayObject3D::SetOrientationAxisAngle(const D3DXVECTOR3& axis, float fAngle)
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationAxis(&rotation, &axis, fAngle);
    // This replaces the whole rotation; it does not add to the previous one.
    D3DXMatrixMultiply(&m_RotationMtx, &m_BaseOrientationMtx, &rotation);
    UpdateWorldMatrix();
}

void CDisplayObject3D::SetBaseOrientation(const D3DXVECTOR3& axis, float fAngle)
{
    D3DXMatrixRotationAxis(&m_BaseOrientationMtx, &axis, fAngle);
    const D3DXMATRIX rotation = m_RotationMtx;
    // The new base is put in front of whatever the rotation already holds, so calling this twice
    // applies both bases.
    D3DXMatrixMultiply(&m_RotationMtx, &m_BaseOrientationMtx, &rotation);
    UpdateWorldMatrix();
}

void CDisplayObject3D::RotateAxis(float fAngle, const D3DXVECTOR3& axis)
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationAxis(&rotation, &axis, fAngle);
    // A right-hand multiply turns the object about the axis after its existing rotation.
    m_RotationMtx *= rotation;
    UpdateWorldMatrix();
}

// --- Animation ---------------------------------------------------------------------

void CDisplayObject3D::UpdateAnimation()
{
    const double dNow = g_Timer.GetTimeDouble();
    // The step is scaled by m_dSpeed: at speed 0.5, 0.04 s of clock time gives a step of 0.02.
    m_dDelta = (dNow - m_dLastTime) * m_dSpeed;
    m_dLastTime = dNow;
    m_dAnimTime += m_dDelta;
    if (m_pAnimController)
    {
        m_pAnimController->AdvanceTime(m_dDelta, nullptr);
    }
    if (m_FrameAnim.m_bActive)
    {
        // The frame swaps work by pointing the object at another mesh.
        m_pMesh = m_FrameAnim.GetCurrentMesh();
    }
}

void CDisplayObject3D::SetAnimation(u32 u32Set, float fFade)
{
    // Asking for the set already playing does nothing, so an ongoing fade is not restarted.
    if (!m_pAnimController || u32Set >= m_pAnimController->GetMaxNumAnimationSets() || u32Set == m_u32AnimSet)
    {
        return;
    }
    m_u32AnimSet = u32Set;
    const u32 u32Old = m_u32Track;
    // Tracks 0 and 1 alternate: from track 0 the new set goes to track 1, and the next switch goes
    // back to 0.
    const u32 u32New = 1 - m_u32Track;
    ID3DXAnimationSet* pSet = nullptr;
    if (SUCCEEDED(m_pAnimController->GetAnimationSet(u32Set, &pSet)))
    {
        m_pAnimController->SetTrackAnimationSet(u32New, pSet);
        // The track keeps its own reference to the set.
        pSet->Release();
    }
    // Events left over from an earlier switch or one-shot are dropped, so they cannot cut into
    // this fade.
    m_pAnimController->UnkeyAllTrackEvents(0);
    m_pAnimController->UnkeyAllTrackEvents(1);

    // The keys are placed at m_dAnimTime, which advances by the same steps the controller
    // receives.
    const double dNow = m_dAnimTime;
    const D3DXTRANSITION_TYPE ease = D3DXTRANSITION_EASEINEASEOUT;
    // At now 10 with fFade 0.5, the old track's speed and weight ease from 1 to 0 between 10 and
    // 10.5, and the track is switched off at 10.5.
    m_pAnimController->KeyTrackEnable(u32Old, FALSE, dNow + fFade);
    m_pAnimController->KeyTrackSpeed(u32Old, 1.0f, dNow, 0.0, ease);
    m_pAnimController->KeyTrackWeight(u32Old, 1.0f, dNow, 0.0, ease);
    m_pAnimController->KeyTrackSpeed(u32Old, 0.0f, dNow, fFade, ease);
    m_pAnimController->KeyTrackWeight(u32Old, 0.0f, dNow, fFade, ease);

    m_pAnimController->SetTrackEnable(u32New, TRUE);
    // The new set starts from its beginning and eases to full speed and weight over the same span.
    m_pAnimController->SetTrackPosition(u32New, 0.0);
    m_pAnimController->KeyTrackSpeed(u32New, 1.0f, dNow, fFade, ease);
    m_pAnimController->KeyTrackWeight(u32New, 1.0f, dNow, fFade, ease);
    m_u32Track = u32New;
}

void CDisplayObject3D::PlayAnimationOnce(u32 u32Set, float fFade)
{
    if (!m_pAnimController || u32Set >= m_pAnimController->GetMaxNumAnimationSets())
    {
        return;
    }
    const u32 u32Current = m_u32Track;
    const u32 u32Once = 1 - m_u32Track;
    double dPeriod = 0.0;
    ID3DXAnimationSet* pSet = nullptr;
    if (SUCCEEDED(m_pAnimController->GetAnimationSet(u32Set, &pSet)))
    {
        m_pAnimController->SetTrackAnimationSet(u32Once, pSet);
        dPeriod = pSet->GetPeriod();
        pSet->Release();
    }
    m_pAnimController->UnkeyAllTrackEvents(0);
    m_pAnimController->UnkeyAllTrackEvents(1);

    const double dNow = m_dAnimTime;
    const D3DXTRANSITION_TYPE ease = D3DXTRANSITION_EASEINEASEOUT;
    // The current set drops at once to 0.2 weight, so it still shows beneath the one-shot.
    m_pAnimController->KeyTrackWeight(u32Current, 0.2f, dNow, 0.0, ease);
    m_pAnimController->KeyTrackSpeed(u32Current, 1.0f, dNow, 0.0, ease);

    // The one-shot track starts from its beginning at full speed and weight. m_u32Track and
    // m_u32AnimSet are left unchanged.
    m_pAnimController->SetTrackEnable(u32Once, TRUE);
    m_pAnimController->SetTrackPosition(u32Once, 0.0);
    m_pAnimController->KeyTrackSpeed(u32Once, 1.0f, dNow, 0.0, ease);
    m_pAnimController->KeyTrackWeight(u32Once, 1.0f, dNow, 0.0, ease);

    // Once the set has played through, the current set takes over again.
    const double dEnd = dNow + dPeriod;
    // With a period of 2, fFade 0.3 and now 5, the one-shot plays from 5 to 7 and fades out from 7
    // to 7.3. The current set returns to full weight over the same span, and the one-shot track is
    // switched off at 7.3.
    m_pAnimController->KeyTrackWeight(u32Current, 1.0f, dEnd, fFade, ease);
    m_pAnimController->KeyTrackSpeed(u32Once, 0.0f, dEnd, fFade, ease);
    m_pAnimController->KeyTrackWeight(u32Once, 0.0f, dEnd, fFade, ease);
    m_pAnimController->KeyTrackEnable(u32Once, FALSE, dEnd + fFade);
}

void CDisplayObject3D::ReleaseAnimController()
{
    if (!m_pAnimController)
    {
        return;
    }
    m_pAnimController->UnkeyAllTrackEvents(0);
    m_pAnimController->UnkeyAllTrackEvents(1);
    // The zeroed last time is replaced by RestoreAnimController. An UpdateAnimation before that
    // would take a step as long as the whole clock reading.
    m_dLastTime = 0.0;
    m_dAnimTime = 0.0;
    m_u32Track = 0;
    SetController(nullptr);
}

void CDisplayObject3D::RestoreAnimController()
{
    ID3DXAnimationController* pController = nullptr;
    m_pMesh->GetAnimationController(&pController);
    SetController(pController);
    // Restarting the clock from now keeps the device reset's time out of the next step.
    m_dLastTime = g_Timer.GetTimeDouble();
}

void CDisplayObject3D::SetGBoxAnimSet(u32 u32Set)
{
    // Chooses the frame-swap set, which UpdateAnimation then follows through GetCurrentMesh.
    m_FrameAnim.SetAnimSet(u32Set);
}

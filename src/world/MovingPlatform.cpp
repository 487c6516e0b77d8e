#include "world/MovingPlatform.h"

#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "graphics/BaseMesh.h"
#include "world/BSpline.h"
#include "world/Level.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The phase turns back at these limits; between them and the extents'
// phases 0 and 1 the platform rests.
constexpr f32 PHASE_LOW = -0.2f;
constexpr f32 PHASE_HIGH = 1.2f;
constexpr f32 PHASE_START = -0.1f;

// The box around the triangles is this much larger on every side, so that
// a point the triangle test takes on an edge is never outside it.
constexpr f32 BOUNDS_MARGIN = 0.01f;

// Whether the two matrices turn and scale alike (their translations may
// differ).
bool HasSameTurn(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            if (a.m[row][column] != b.m[row][column])
            {
                return false;
            }
        }
    }
    return true;
}

// Platforms move along the path of the level being played.
const CBSpline* LevelPath()
{
    const CLevel* pLevel = g_pCurrentLevel;
    return pLevel ? pLevel->m_pPath : nullptr;
}
} // namespace

CMovingPlatform::CMovingPlatform()
{
    CMovingPlatform::Clear();
}

bool CMovingPlatform::Clear()
{
    const D3DXVECTOR3 zero(0.0f, 0.0f, 0.0f);
    m_vLeftExt = zero;
    m_vRightExt = zero;
    m_f32Speed = 0.0f;
    m_f32Phase = PHASE_START;
    m_vScale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    m_vLastPos = zero;
    m_vDisplacement = zero;
    m_bDestructable = false;
    m_bMoving = true;
    m_bActivated = true;
    m_bPlaced = false;
    m_TurnMtx = MATRIX_IDENTITY;
    // Until its triangles are placed, the platform may be met anywhere.
    m_vBoundsMin = D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    m_vBoundsMax = -m_vBoundsMin;
    const bool bResult = CLevelObject::Clear();
    m_bBoundingSphere = 1;
    m_eType = LEVEL_OBJECT_MOVING_PLATFORM;
    return bResult;
}

bool CMovingPlatform::Init(CDataBuffer& buffer)
{
    if (m_bReady || !ReadBlock(buffer, "moving_platform"))
    {
        return false;
    }
    OrientAlongPath(m_vLeftExt.x);
    CLevelObject::Setup();
    // Made here, so that no frame allocates them.
    m_TurnedPolygons.resize(m_WorldPolygons.size());
    UpdateBounds();
    m_vLastPos = m_vLeftExt;
    UpdateBoundingSphere();
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CMovingPlatform::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("right_ext"))
    {
        buffer.GetVector3(m_vRightExt);
    }
    else if (buffer.IsToken("left_ext"))
    {
        buffer.GetVector3(m_vLeftExt);
    }
    else if (buffer.IsToken("speed"))
    {
        m_f32Speed = buffer.GetFloat();
    }
    else if (buffer.IsToken("multi_scale"))
    {
        buffer.GetVector3(m_vScale);
    }
    else if (buffer.IsToken("Destructable"))
    {
        m_bDestructable = buffer.ReadBool();
    }
    else if (buffer.IsToken("Activated"))
    {
        m_bActivated = m_bMoving = buffer.ReadBool();
    }
    else
    {
        return CDisplayObject3D::ParseKeywords(buffer);
    }
    return true;
}

void CMovingPlatform::Reset()
{
    m_f32Speed = std::fabs(m_f32Speed);
    m_bMoving = m_bActivated;
    m_f32Phase = PHASE_START;
}

void CMovingPlatform::Update()
{
    if (!m_bMoving && g_pPlayer && g_pPlayer->m_pPlatform == this)
    {
        m_bMoving = true;
    }
    UpdateAnimation();
    // A platform without speed stays where its block put it.
    if (m_f32Speed == 0.0f)
    {
        return;
    }
    const f32 c = std::clamp(m_f32Phase, 0.0f, 1.0f);
    const D3DXVECTOR3 position = c * m_vRightExt + (1.0f - c) * m_vLeftExt;
    m_vDisplacement = position - m_vLastPos;
    m_vLastPos = position;
    // Resting at an end, it stays where it was placed.
    const bool bPlace = !m_bPlaced || m_vDisplacement != D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    if (bPlace)
    {
        PlaceAt(position);
    }
    if (m_bMoving)
    {
        AdvancePhase(GetGameDelta());
    }
    if (bPlace)
    {
        UpdateWorldPolygons();
    }
}

void CMovingPlatform::AdvancePhase(f32 f32Delta)
{
    m_f32Phase += f32Delta * m_f32Speed;
    if (m_f32Phase > PHASE_HIGH)
    {
        m_f32Phase = PHASE_HIGH;
        m_f32Speed = -m_f32Speed;
    }
    else if (m_f32Phase < PHASE_LOW)
    {
        m_f32Phase = PHASE_LOW;
        m_f32Speed = -m_f32Speed;
    }
}

void CMovingPlatform::OrientAlongPath(f32 f32X)
{
    // Without a path, along world x.
    D3DXVECTOR3 tangent(1.0f, 0.0f, 0.0f);
    if (const CBSpline* pPath = LevelPath())
    {
        pPath->GetPoint(f32X, nullptr, &tangent);
    }
    FaceAndScale(tangent);
}

void CMovingPlatform::PlaceAt(const D3DXVECTOR3& pathPos)
{
    D3DXVECTOR3 point(pathPos.x, 0.0f, 0.0f);
    D3DXVECTOR3 tangent(1.0f, 0.0f, 0.0f);
    if (const CBSpline* pPath = LevelPath())
    {
        pPath->GetPoint(pathPos.x, &point, &tangent);
    }
    D3DXMatrixTranslation(&m_PositionMtx, point.x, pathPos.y, point.z);
    FaceAndScale(tangent);
}

void CMovingPlatform::FaceAndScale(const D3DXVECTOR3& tangent)
{
    // Level, whatever the path's slope.
    D3DXVECTOR3 direction(tangent.x, 0.0f, tangent.z);
    D3DXVec3Normalize(&direction, &direction);
    SetOrientation(direction, VEC_UP);
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, m_vScale.x, m_vScale.y, m_vScale.z);
    m_RotationMtx = scaling * m_RotationMtx;
    // The display object's: a platform's place is its position matrix.
    CDisplayObject3D::UpdateWorldMatrix();
}

void CMovingPlatform::UpdateWorldPolygons()
{
    if (!m_pMesh || m_pMesh == NO_MESH)
    {
        return;
    }
    // Along a straight stretch the platform only slides: its turned
    // triangles are kept and only moved. Where it turns, they are made anew.
    if (!m_bPlaced || !HasSameTurn(m_WorldMtx, m_TurnMtx))
    {
        TurnPolygons();
    }
    const D3DXVECTOR3 translation(m_WorldMtx._41, m_WorldMtx._42, m_WorldMtx._43);
    PolygonList& worldPolygons = m_WorldPolygons.Edit();
    auto itTurned = m_TurnedPolygons.begin();
    for (auto itWorld = worldPolygons.begin(); itWorld != worldPolygons.end() && itTurned != m_TurnedPolygons.end();
         ++itWorld, ++itTurned)
    {
        for (int i = 0; i < 3; ++i)
        {
            itWorld->m_Vertices[i] = itTurned->m_Vertices[i] + translation;
        }
        itWorld->m_Normal = itTurned->m_Normal;
    }
    m_vBoundsMin = m_vTurnedMin + translation;
    m_vBoundsMax = m_vTurnedMax + translation;
    m_bPlaced = true;
}

void CMovingPlatform::TurnPolygons()
{
    m_TurnMtx = m_WorldMtx;
    m_TurnMtx._41 = m_TurnMtx._42 = m_TurnMtx._43 = 0.0f;
    m_TurnedPolygons.resize(m_WorldPolygons.size());
    auto itSource = m_pMesh->GetPolygonsBegin();
    const auto itEnd = m_pMesh->GetPolygonsEnd();
    for (auto itTurned = m_TurnedPolygons.begin(); itTurned != m_TurnedPolygons.end() && itSource != itEnd;
         ++itTurned, ++itSource)
    {
        Polygon& polygon = *itTurned;
        for (int i = 0; i < 3; ++i)
        {
            D3DXVec3TransformCoord(&polygon.m_Vertices[i], &itSource->m_Vertices[i], &m_TurnMtx);
        }
        const D3DXVECTOR3 edge1 = polygon.m_Vertices[1] - polygon.m_Vertices[0];
        const D3DXVECTOR3 edge2 = polygon.m_Vertices[2] - polygon.m_Vertices[0];
        D3DXVec3Cross(&polygon.m_Normal, &edge1, &edge2);
        D3DXVec3Normalize(&polygon.m_Normal, &polygon.m_Normal);
    }
    BoundPolygons(m_TurnedPolygons, m_vTurnedMin, m_vTurnedMax);
}

void CMovingPlatform::UpdateBounds()
{
    BoundPolygons(m_WorldPolygons, m_vBoundsMin, m_vBoundsMax);
}

void CMovingPlatform::BoundPolygons(const PolygonList& polygons, D3DXVECTOR3& low, D3DXVECTOR3& high)
{
    low = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
    high = -low;
    for (const Polygon& polygon : polygons)
    {
        for (const D3DXVECTOR3& vertex : polygon.m_Vertices)
        {
            low = D3DXVECTOR3(std::min(low.x, vertex.x), std::min(low.y, vertex.y), std::min(low.z, vertex.z));
            high = D3DXVECTOR3(std::max(high.x, vertex.x), std::max(high.y, vertex.y), std::max(high.z, vertex.z));
        }
    }
    const D3DXVECTOR3 margin(BOUNDS_MARGIN, BOUNDS_MARGIN, BOUNDS_MARGIN);
    low -= margin;
    high += margin;
}

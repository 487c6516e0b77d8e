/*
 * Builds and drives a neck of several sections, each a separate enemy placed in the level, rooted
 * on an invisible anchor enemy. Sections come from section keywords, each naming an already
 * finished enemy template with a bend limit and a gain. Update runs a state machine: start spawns
 * and stacks the sections, sway weaves the target near the anchor, strike lunges the target to
 * where the player was, and dying kills the sections from the head down. The running states end in
 * PlaceSections, which bends the chain toward m_vTarget and turns the last section, the head, to
 * face the player. Removal of the head starts dying.
 */
#include "ai/AIMSnake.h"

#include "actors/ActorHooks.h"
#include "actors/Enemy.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "core/Timer.h"
#include "world/Level.h"

#include <algorithm>
#include <cmath>

CAIMSnakeMaker g_AIMSnakeMaker;

namespace
{
const D3DXVECTOR3 DEPTH_AXIS(0.0f, 0.0f, 1.0f);
// How far apart two links sit, in section radii.
constexpr f32 LINK_SPACING = 1.5f;
// Half of TWO_PI.
constexpr f32 PI = TWO_PI * 0.5f;

D3DXVECTOR3 WorldPosition(const CLevelObject& object)
{
    return D3DXVECTOR3(object.m_WorldMtx.m[3][0], object.m_WorldMtx.m[3][1], object.m_WorldMtx.m[3][2]);
}
} // namespace

// m_pHead is not copied from other; it is taken from the last entry of the copied section list.
CAIMSnake::CAIMSnake(const CAIMSnake& other)
    : CAIModule(other), m_Sections(other.m_Sections), m_u32State(other.m_u32State), m_vTarget(other.m_vTarget),
      m_vStrikePoint(other.m_vStrikePoint), m_vRestPoint(other.m_vRestPoint), m_f32StateTime(other.m_f32StateTime),
      m_f32SpeedFactor(other.m_f32SpeedFactor), m_vHeadDir(other.m_vHeadDir)
{
    if (other.m_pHead && !m_Sections.empty())
    {
        m_pHead = m_Sections.back().m_pSection.get();
    }
}

bool CAIMSnake::Init(CDataBuffer& buffer)
{
    // The state is forced to start after the base init, whatever that init returns.
    const bool bVerified = CAIModule::Init(buffer);
    m_u32State = STATE_START;
    return bVerified;
}

bool CAIMSnake::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("section"))
    {
        ReadSection(buffer);
        return true;
    }
    return CAIModule::ParseKeywords(buffer);
}

void CAIMSnake::ReadSection(CDataBuffer& buffer)
{
    CEnemy* pTemplate = nullptr;
    FindAsset<CEnemy>(g_AssetRegistry, buffer.GetString(), pTemplate, true);
    // An enemy is filed before it reads its block, so the one template a
    // section can find unfinished is the snake being read; every other was
    // read whole before it, and so none of them can hold this one. A snake
    // that held itself would make a copy of itself for every copy made.
    if (!pTemplate->m_bInit)
    {
        FatalError("CAIMSnake::ParseKeywords - Section \"%s\" is the snake being built.\n%s",
                   pTemplate->m_Name.c_str(), buffer.GetErrorInfo());
    }
    f32 f32MaxAngle = 0.0f;
    // The bend limit may be written as pi, as 2pi, or as a number of radians.
    if (buffer.IsToken("pi"))
    {
        f32MaxAngle = PI;
    }
    else if (buffer.IsToken("2pi"))
    {
        f32MaxAngle = TWO_PI;
    }
    else
    {
        f32MaxAngle = buffer.GetFloat();
    }
    const f32 f32Gain = buffer.GetFloat();
    // Sections keep their keyword order: the first is the base and the last is the head.
    m_Sections.emplace_back(pTemplate, f32MaxAngle, f32Gain);
}

bool CAIMSnake::VerifyParseData()
{
    if (m_Sections.empty())
    {
        // A snake with no section stops with a fatal error; UpdateStart and PlaceSections both use
        // the first or last section.
        FatalError("CAIMSnake::VerifyParseData - No section assigned.");
    }
    return true;
}

void CAIMSnake::Reset()
{
    CAIModule::Reset();
    // Sections are taken out of the current level, and the next start adds them again.
    RemoveSections();
    m_u32State = STATE_START;
}

void CAIMSnake::RemoveSections()
{
    CLevel* pLevel = g_pCurrentLevel;
    if (!pLevel)
    {
        return;
    }
    for (const SnakeSection& section : m_Sections)
    {
        pLevel->RemoveObject(section.m_pSection.get());
    }
}

void CAIMSnake::Update(CEnemy* pOwner)
{
    CEnemy& anchor = *pOwner;
    switch (m_u32State)
    {
    case STATE_START:
        UpdateStart(anchor);
        break;
    case STATE_SWAY:
        UpdateIdle(anchor);
        break;
    case STATE_STRIKE:
        UpdateStrike(anchor);
        break;
    case STATE_DYING:
        UpdateDying(anchor);
        // Dying returns early, with no head check and no change of speed.
        return;
    default:
        return;
    }
    // The head check comes after the state's step, so a strike in progress is cut short into
    // dying.
    if (m_pHead && m_pHead->m_bRemove)
    {
        m_f32StateTime = 0.0f;
        m_u32State = STATE_DYING;
    }
    if (m_u32State == STATE_SWAY)
    {
        UpdateSpeedFactor();
    }
}

void CAIMSnake::UpdateStart(CEnemy& anchor)
{
    // The anchor is never seen; its target scale is the sections' and it
    // would grow back to it.
    const f32 f32SectionScale = anchor.m_f32TargetScale;
    anchor.m_fScale = 0.0f;
    anchor.m_f32TargetScale = 0.0f;
    m_f32StateTime = 0.0f;
    m_u32State = STATE_SWAY;
    if (g_pPlayer)
    {
        m_vTarget = g_pPlayer->m_PathPos;
    }
    m_pHead = m_Sections.back().m_pSection.get();
    m_f32SpeedFactor = MIN_SPEED;
    const D3DXVECTOR3 base = WorldPosition(anchor);
    CLevel* pLevel = g_pCurrentLevel;
    for (size_t i = 0; i < m_Sections.size(); ++i)
    {
        CEnemy& section = *m_Sections[i].m_pSection;
        // Height of link i above the base is two radii per link: with radius 8 and scale 1, link 3
        // starts 48 units up. It uses the section's radius and scale from before ResetFrom.
        const f32 f32Rise = static_cast<f32>(i) * section.m_f32BoundRadius * section.m_fScale * 2.0f;
        section.ResetFrom(*m_Sections[i].m_pTemplate);
        // The hook receives the template, not the section placed in the level.
        g_ActorHooks.m_pSpawned(*m_Sections[i].m_pTemplate);
        // The links face the way the anchor faces: with the template's bare
        // rotation a figure would show the view its edge.
        section.SetOrientation(anchor.m_Direction, VEC_UP);
        D3DXMatrixTranslation(&section.m_PositionMtx, base.x, base.y + f32Rise, base.z);
        section.CDisplayObject3D::UpdateWorldMatrix();
        section.m_PathPos = D3DXVECTOR3(anchor.m_PathPos.x, base.y + f32Rise, section.m_PathPos.z);
        section.m_pPath = anchor.m_pPath;
        section.m_bMovement = 0;
        section.m_bFacePath = 0;
        section.m_bUpright = 0;
        section.m_f32TargetScale = f32SectionScale;
        // Sections start at scale 0.1 and grow to the anchor's former target scale.
        section.m_fScale = 0.1f;
        if (pLevel)
        {
            pLevel->AddObject(&section);
        }
    }
}

void CAIMSnake::UpdateIdle(CEnemy& anchor)
{
    // State time runs faster with the speed factor: at factor 2, a sway lasts half as many real
    // seconds.
    m_f32StateTime += GetGameDelta() * m_f32SpeedFactor;
    if (m_f32StateTime > SWAY_TIME)
    {
        if (g_pPlayer)
        {
            // The strike aims at where the player is at this moment, and the current target
            // becomes the point the lunge starts from.
            m_vStrikePoint = g_pPlayer->m_PathPos;
        }
        m_vRestPoint = m_vTarget;
        m_u32State = STATE_STRIKE;
        m_f32StateTime = 0.0f;
    }
    GetSwayPoint(anchor, m_vTarget);
    PlaceSections();
}

void CAIMSnake::UpdateStrike(CEnemy& anchor)
{
    // Wind-up to 1 s, lunge to 1.5 s, hold to 3 s, return to 4 s.
    m_f32StateTime += GetGameDelta() * m_f32SpeedFactor;
    const f32 t = m_f32StateTime;
    if (t > STRIKE_TIME)
    {
        m_u32State = STATE_SWAY;
        m_f32StateTime = 0.0f;
    }
    else if (t > 3.0f)
    {
        // In the return phase, f goes from 0 to 1 between 3 s and 4 s, blending x and y from the
        // strike point toward the current sway point.
        const f32 f = t - 3.0f;
        D3DXVECTOR3 sway = m_vTarget;
        GetSwayPoint(anchor, sway);
        m_vTarget.x = (1.0f - f) * m_vStrikePoint.x + f * sway.x;
        m_vTarget.y = (1.0f - f) * m_vStrikePoint.y + f * sway.y;
    }
    else if (t > 1.0f && t < 1.5f)
    {
        // At t 1.25, f is 0.5, halfway from the rest point to the strike point. Outside the lunge
        // and return phases the target is left where it was.
        const f32 f = (t - 1.0f) * 2.0f;
        m_vTarget = (1.0f - f) * m_vRestPoint + f * m_vStrikePoint;
    }
    PlaceSections();
}

void CAIMSnake::UpdateDying(CEnemy& anchor)
{
    m_f32StateTime += GetGameDelta();
    GetSwayPoint(anchor, m_vTarget);
    PlaceSections();
    // Every DEATH_INTERVAL seconds one section dies, from the head down; once all are dead the
    // anchor dies and the state becomes done.
    if (m_f32StateTime <= DEATH_INTERVAL)
    {
        return;
    }
    m_f32StateTime = 0.0f;
    for (auto it = m_Sections.rbegin(); it != m_Sections.rend(); ++it)
    {
        // Sections that are already dead are skipped.
        if (!it->m_pSection->m_bDead)
        {
            it->m_pSection->Kill();
            return;
        }
    }
    anchor.Kill();
    m_u32State = STATE_DONE;
}

void CAIMSnake::UpdateSpeedFactor()
{
    // Faster as the head loses health; the health a hit left is its copy.
    if (m_pHead->m_f32Health != 0.0f)
    {
        m_f32SpeedFactor = std::clamp(m_pHead->m_f32MaxHealth / m_pHead->m_f32Health, MIN_SPEED, MAX_SPEED);
    }
}

void CAIMSnake::GetSwayPoint(const CEnemy& anchor, D3DXVECTOR3& point) const
{
    const f32 t = g_Timer.GetTime();
    // The side offset swings between 5 and 25 units with a period of pi seconds.
    const f32 f32Side = (std::sin(2.0f * t) + 1.5f) * 10.0f;
    // With no player, the sway leans toward greater path x.
    const bool bPlayerAhead = !g_pPlayer || anchor.m_PathPos.x <= g_pPlayer->m_PathPos.x;
    point.x = bPlayerAhead ? anchor.m_PathPos.x + f32Side : anchor.m_PathPos.x - f32Side;
    // The height bobs up to 2.5 units either side of the anchor's path y.
    point.y = anchor.m_PathPos.y + std::sin(5.0f * t) * 2.5f;
}

void CAIMSnake::PlaceSections()
{
    // Each joint bends a little further toward the target than the one
    // below it, within its own limit, and the neck never dips below its base.
    const f32 f32BaseHeight = m_Sections.front().m_pSection->m_PathPos.y;
    // The chain starts at the base section's own path position, which the loop writes back
    // unchanged.
    D3DXVECTOR3 point = m_Sections.front().m_pSection->m_PathPos;
    D3DXVECTOR3 direction = VEC_UP;
    f32 f32Bend = 0.0f;
    for (const SnakeSection& record : m_Sections)
    {
        CEnemy& section = *record.m_pSection;
        section.m_PathPos = point;
        D3DXVECTOR3 normal;
        // The normal is the current direction turned within the path plane, and its dot product
        // with the offset gives how far the joint sits from the target, and on which side.
        D3DXVec3Cross(&normal, &direction, &DEPTH_AXIS);
        const D3DXVECTOR3 offset = point - m_vTarget;
        // Gains add up from joint to joint, so the bend grows toward the head, and each joint caps
        // it at its own limit.
        f32Bend += record.m_f32Gain * D3DXVec3Dot(&normal, &offset);
        f32Bend = std::clamp(f32Bend, -record.m_f32MaxAngle, record.m_f32MaxAngle);
        D3DXMATRIX rotation;
        D3DXMatrixRotationAxis(&rotation, &DEPTH_AXIS, f32Bend);
        // The direction is rebuilt from straight up each time, because the accumulated bend is an
        // absolute angle.
        D3DXVec3TransformCoord(&direction, &VEC_UP, &rotation);
        // The next joint sits 1.5 radii on: radius 8 at scale 1 puts it 12 units along the
        // direction.
        point += direction * (section.m_f32BoundRadius * section.m_fScale * LINK_SPACING);
        point.y = std::max(point.y, f32BaseHeight);
    }
    FaceHeadToPlayer();
}

void CAIMSnake::FaceHeadToPlayer()
{
    if (!g_pPlayer)
    {
        return;
    }
    // The head faces the player in world space, depth included.
    m_vHeadDir = WorldPosition(*g_pPlayer) - WorldPosition(*m_pHead);
    D3DXVec3Normalize(&m_vHeadDir, &m_vHeadDir);
    m_pHead->SetOrientation(m_vHeadDir, VEC_UP);
    // Upright and path facing are switched off for the head on each placement.
    m_pHead->m_bUpright = 0;
    m_pHead->m_bFacePath = 0;
}

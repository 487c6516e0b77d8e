/*
 * Builds the fixture that the player tests share: SetUp gives the level its gravity and floor,
 * loads one "star" projectile with five emitters and two sound assets, and puts all four bone
 * matrices at the origin. MakeFigure files an animated mesh called "figure" whose sets move
 * nothing and whose hand and foot matrices are the fixture's own bone fields, so a test moves a
 * bone by rewriting that field. Read builds the figure on first use and hands the block to
 * ReadBlock; LoadPlayer then places the player and makes it g_pPlayer. Frame, Frames and
 * FramesUntilLanded step the player in 20 ms ticks while holding the given actions.
 */
#include "PlayerFixture.h"

#include "platform/d3dx9/ID3DXAnimationController.h"
#include "platform/d3dx9/ID3DXAnimationSet.h"
#include "sound/Sound3D.h"
#include "support/HeldActions.h"

namespace
{
// The number of sets Read registers when no test built the figure first, so sets 0 to 13.
constexpr u32 FIGURE_SETS = 14;

// The slash sets' lengths are whole frames, so that a slash ends on a
// known frame.
double SetPeriod(u32 u32Set)
{
    // Sets 10 and above last 0.1 × (set − 8) seconds: set 10 lasts 0.2 s (10 frames of 20 ms) and
    // set 13 lasts 0.5 s. The guard keeps the unsigned subtraction from wrapping for lower sets,
    // which all last 1 s.
    return u32Set >= 10 ? 0.1 * (u32Set - 8) : 1.0;
}

// A set of the period that moves nothing of the figure.
ID3DXAnimationSet* MakeSet(u32 u32Set)
{
    ID3DXAnimationSet* pSet = nullptr;
    const std::string name = "set" + std::to_string(u32Set);
    // At 100 ticks per second, key times are counted in hundredths of a second.
    EXPECT_EQ(D3DXCreateKeyframedAnimationSet(name.c_str(), 100.0, D3DXPLAY_LOOP, 1, &pSet), D3D_OK);
    // The last key's time fixes the set's period, so set 12 gets 40 ticks, which is 0.4 s.
    const float fLast = static_cast<float>(SetPeriod(u32Set) * 100.0);
    // Two identity scale keys make the set span 0 to fLast; the single rotation and translation
    // keys hold identity, so nothing moves.
    const D3DXKEY_VECTOR3 scale[] = {{0.0f, D3DXVECTOR3(1, 1, 1)}, {fLast, D3DXVECTOR3(1, 1, 1)}};
    const D3DXKEY_QUATERNION rotation[] = {{0.0f, D3DXQUATERNION(0, 0, 0, 1)}};
    const D3DXKEY_VECTOR3 translation[] = {{0.0f, D3DXVECTOR3(0, 0, 0)}};
    EXPECT_EQ(pSet->RegisterAnimationSRTKeys("Nothing", 2, 1, 1, scale, rotation, translation, nullptr), D3D_OK);
    // The caller owns this reference; MakeFigure releases it once the controller has registered
    // the set.
    return pSet;
}

void AddSound(const char* name)
{
    // A sound with only its name set, filed so that a block naming "thud" or "step" can find it.
    CSound3D* pSound = new CSound3D;
    pSound->m_Name = name;
    g_AssetRegistry.AddAsset(pSound);
}
} // namespace

void PlayerFixture::SetUp()
{
    ProjectileFixture::SetUp();
    m_Level.m_Gravity.m_vForce = D3DXVECTOR3(0.0f, GRAVITY, 0.0f);
    m_Level.m_pPath = &m_Path;
    // Floor under path distances 0 to 1000 only, so the player stands on ground at START_X.
    SetFloorUnder(0.0f, 1000.0f);
    LoadProjectiles("projectile star { asset_type level bounding_sphere True "
                    "stage { speed 100 length 0.5 } }\n");
    // Read binds star-0 to star-3 to the four shuriken slots; "wave" has the shorter delay.
    LoadEmitters("projectile_emitter star-0 { asset_type game source star delay 0.2 }\n"
                 "projectile_emitter star-1 { asset_type game source star delay 0.2 }\n"
                 "projectile_emitter star-2 { asset_type game source star delay 0.2 }\n"
                 "projectile_emitter star-3 { asset_type game source star delay 0.2 }\n"
                 "projectile_emitter wave { asset_type game source star delay 0.1 }\n");
    AddSound("thud");
    AddSound("step");
    // Every test starts with all four bones at the origin and moves them with PlaceBone.
    for (D3DXMATRIX* pBone : {&m_RightHand, &m_LeftHand, &m_RightFoot, &m_LeftFoot})
    {
        PlaceBone(*pBone, 0.0f, 0.0f);
    }
    ReleaseActions();
    // Well past the clock's start: a first press is no double tap.
    m_Ticks.Advance(1000);
}

void PlayerFixture::TearDown()
{
    // Releasing the actions first keeps an action held in this test from counting as held at the
    // start of the next one.
    ReleaseActions();
    m_pPlayer = nullptr;
    m_pFigure = nullptr;
    ProjectileFixture::TearDown();
}

void PlayerFixture::MakeFigure(u32 u32Sets)
{
    m_pFigure = new CAnimatedMesh;
    m_pFigure->m_Name = "figure";
    // Room for u32Sets sets and two tracks, so SetAnimation can fade from one set to the next.
    ASSERT_EQ(D3DXCreateAnimationController(1, u32Sets, 2, 30, &m_pFigure->m_pAnimController), D3D_OK);
    for (u32 i = 0; i < u32Sets; ++i)
    {
        ID3DXAnimationSet* pSet = MakeSet(i);
        // The controller takes its own reference when it registers a set, so the local one is
        // released right after.
        m_pFigure->m_pAnimController->RegisterAnimationSet(pSet);
        pSet->Release();
    }
    // The figure points at the fixture's matrices rather than copies, so each PlaceBone call is
    // seen by the player on its next frame.
    m_pFigure->m_pRightHandMatrix = &m_RightHand;
    m_pFigure->m_pLeftHandMatrix = &m_LeftHand;
    m_pFigure->m_pRightFootMatrix = &m_RightFoot;
    m_pFigure->m_pLeftFootMatrix = &m_LeftFoot;
    // Filed under "figure", the name the "AnimatedMesh figure" keyword in Read looks up.
    g_AssetRegistry.AddAsset(m_pFigure);
}

CPlayer* PlayerFixture::Read(const std::string& keywords)
{
    // Built only when missing, so a figure with fewer sets from an earlier MakeFigure call is
    // kept.
    if (!m_pFigure)
    {
        MakeFigure(FIGURE_SETS);
    }
    return ReadBlock("AnimatedMesh figure shuriken 0 star-0 shuriken 1 star-1 shuriken 2 star-2 shuriken 3 star-3 " +
                     keywords);
}

CPlayer* PlayerFixture::ReadBlock(const std::string& body)
{
    // Loaded as if it came from "Scripts/Players.qs"; Find returns null when the loader refused
    // the block.
    LoadScript<CPlayer>(m_Folder, "Scripts/Players.qs", "Player Zandrel { asset_type game " + body + " }\n");
    return Find<CPlayer>("Zandrel");
}

CPlayer& PlayerFixture::LoadPlayer(const std::string& keywords, float x)
{
    // A new player meets the actions as they come: none is down yet.
    ReleaseActions();
    m_pPlayer = Read(keywords);
    EXPECT_NE(m_pPlayer, nullptr);
    // At path distance x, height 0, on the floor SetUp laid down.
    Place(*m_pPlayer, x, 0.0f, false);
    m_pPlayer->UpdateWorldMatrix();
    // Made the level's player, the one that frames and collisions act on.
    g_pPlayer = m_pPlayer;
    return *m_pPlayer;
}

void PlayerFixture::Frame(std::initializer_list<Action> down)
{
    HoldOnly(down);
    m_Ticks.Advance(FRAME_MS);
    // The tick count and g_GameDelta both move by 20 ms, so both clocks agree.
    g_GameDelta = FRAME;
    m_pPlayer->Update();
}

void PlayerFixture::Frames(u32 u32Count, std::initializer_list<Action> down)
{
    for (u32 i = 0; i < u32Count; ++i)
    {
        Frame(down);
    }
}

bool PlayerFixture::FramesUntilLanded(u32 u32Limit, std::initializer_list<Action> down)
{
    for (u32 i = 0; i < u32Limit; ++i)
    {
        Frame(down);
        // Checked after each frame, so a player already on the ground still gets one frame, and
        // the call returns true.
        if (!m_pPlayer->m_bAirborne)
        {
            return true;
        }
    }
    return false;
}

void PlayerFixture::SetFloorUnder(float s0, float s1)
{
    // The old polygons and the path's floor records are both cleared, so no floor outside s0 to s1
    // remains.
    m_Floor.clear();
    AddFloor(m_Floor, s0, s1, 0.0f);
    m_Path.m_FloorRecords.clear();
    SetFloors(m_Floor);
}

void PlayerFixture::PlaceBone(D3DXMATRIX& bone, float x, float y)
{
    D3DXMatrixTranslation(&bone, x, y, 0.0f);
}

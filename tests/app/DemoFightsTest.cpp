// The demo's fights as a first-time player meets them, with the level's own
// events. The level opens with a fly-by that leaves time to see the course.
// On floor A the walkers come three in all, and a player who throws stars
// clears the floor for good. In the arena the gorilla, knocked
// about by every weapon, stays on the floor within the player's reach, never
// up on the hanging block under the HUD; once it and the falling boxes are
// beaten the camera is let go.

#include "DemoGameFixture.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "actors/SpawnPoint.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "support/HeldActions.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <string>

namespace
{
// Frames of the fixture's 16 ms clock in that many seconds.
constexpr u32 Frames(f32 f32Seconds)
{
    return static_cast<u32>(f32Seconds * 1000.0f / 16.0f + 0.5f);
}

// The lift beside the wall at its top, a little above floor D: whatever
// stands higher, as on the hanging block over floor C, is out of reach.
constexpr f32 LIFT_TOP = 82.0f;
// The arena's inner camera lock.
constexpr f32 ARENA_LOCK_MIN = 1300.0f;
// The HUD's lives, health and weapons fill the top 140 of the virtual
// screen's 768 rows: below this, in the projection's -1 to 1, a figure
// stands clear of them.
constexpr f32 HUD_BOTTOM = 1.0f - 2.0f * 140.0f / 768.0f;

class DemoFightsTest : public DemoGameFixture
{
protected:
    DemoFightsTest() { m_bDemoEvents = true; }

    void TearDown() override
    {
        ReleaseActions();
        DemoGameFixture::TearDown();
    }

    static CSpawnPoint& Point(const char* pName)
    {
        CSpawnPoint* pPoint = nullptr;
        FindAsset(g_AssetRegistry, pName, pPoint, true);
        return *pPoint;
    }

    // The demo entered and its fly-by over.
    void EnterTheDemo()
    {
        g_Game.LoadLevel("demo", false);
        RunFrames(Frames(4.0f));
    }

    // The player put down at a place on the course.
    static void PutPlayer(f32 f32Dist, f32 f32Height)
    {
        GetPlayer()->m_PathPos = D3DXVECTOR3(f32Dist, f32Height + 5.0f, 0.0f);
    }

    // Where the object's feet show on the screen, from -1 at its bottom to 1
    // at its top.
    static f32 ScreenHeight(const CLevelObject& object)
    {
        const D3DXVECTOR3 feet(object.m_WorldMtx._41, object.m_WorldMtx._42, object.m_WorldMtx._43);
        D3DXVECTOR3 projected;
        g_pCamera->IsPointOnScreen(feet, projected);
        return projected.y;
    }

    // One frame of a fight against an enemy: the player turns to face it
    // and then uses the weapon as asked, every other frame.
    static void FightFrame(const CEnemy& enemy, std::initializer_list<Action> attack, u32 u32Frame)
    {
        const CPlayer& player = *GetPlayer();
        const bool bAhead = enemy.m_PathPos.x > player.m_PathPos.x;
        const bool bFacing = bAhead == (player.m_bFlipped == 0);
        if (!bFacing)
        {
            HoldOnly({bAhead ? ACTION_MOVE_RIGHT : ACTION_MOVE_LEFT});
        }
        else if (u32Frame % 4 < 2)
        {
            HoldOnly(attack);
        }
        else
        {
            HoldOnly({});
        }
    }
};

// The course seen from the end wall back to the start, for three and a
// half seconds of the clock that runs whatever the game does, while the
// player stands held; then the camera comes to the player, who plays.
TEST_F(DemoFightsTest, TheDemoOpensWithAFlyByOverTheCourseOfThreeAndAHalfSecondsWithThePlayerHeld)
{
    // The fly-by starts where the last one in this process left off.
    g_FlyEyeParam = 0.0f;
    g_FlyLookParam = 0.0f;
    g_Game.LoadLevel("demo", false);
    const CPlayer& player = *GetPlayer();
    const f32 f32Start = player.m_PathPos.x;
    f32 f32FirstEyeX = 0.0f;
    for (u32 i = 1; i <= Frames(3.0f); ++i)
    {
        HoldOnly({ACTION_MOVE_RIGHT});
        RunFrames(1);
        if (i == 2)
        {
            f32FirstEyeX = g_PlayerCamera.m_vEye.x;
        }
        ASSERT_EQ(g_PlayerCamera.m_u32Mode, PLAYER_CAMERA_FLY) << "after " << i << " frames";
        ASSERT_TRUE(g_pCurrentLevel->m_bSpectate);
    }
    EXPECT_EQ(player.m_PathPos.x, f32Start) << "held while the camera flies";
    EXPECT_GT(f32FirstEyeX - g_PlayerCamera.m_vEye.x, 1000.0f) << "the eye flew back along the course";

    ReleaseActions();
    RunFrames(Frames(0.7f));
    EXPECT_EQ(g_PlayerCamera.m_u32Mode, PLAYER_CAMERA_FOLLOW);
    EXPECT_FALSE(g_pCurrentLevel->m_bSpectate);
    for (u32 i = 0; i < Frames(0.5f); ++i)
    {
        HoldOnly({ACTION_MOVE_RIGHT});
        RunFrames(1);
    }
    EXPECT_GT(player.m_PathPos.x, f32Start + 20.0f) << "the player walks";
}

// A player who throws stars at the walkers as they come beats the three
// of them, and none comes after.
TEST_F(DemoFightsTest, ThrowingStarsClearsFloorAOfItsThreeWalkersForGood)
{
    EnterTheDemo();
    PutPlayer(300.0f, 0.0f);
    const CPlayer& player = *GetPlayer();
    const u32 u32Lives = player.m_u32Lives;
    CSpawnPoint& walkers = Point("floor-a-walkers");
    u32 u32Spawned = 0;
    bool bOut = false;
    u32 u32Frame = 0;
    for (; u32Frame < Frames(40.0f) && !walkers.IsExhausted(); ++u32Frame)
    {
        const CEnemy* pTarget = nullptr;
        for (const CEnemy* pWalker : walkers.m_Alive)
        {
            if (!pWalker->m_bDead &&
                (!pTarget || std::fabs(pWalker->m_PathPos.x - player.m_PathPos.x) <
                                 std::fabs(pTarget->m_PathPos.x - player.m_PathPos.x)))
            {
                pTarget = pWalker;
            }
        }
        // Each comes after the one before has gone.
        if (walkers.m_Alive.empty() == bOut)
        {
            bOut = !bOut;
            u32Spawned += bOut ? 1 : 0;
        }
        if (pTarget)
        {
            FightFrame(*pTarget, {ACTION_ATTACK_SHURIKEN}, u32Frame);
        }
        else
        {
            HoldOnly({});
        }
        RunFrames(1);
    }
    ReleaseActions();
    ASSERT_TRUE(walkers.IsExhausted()) << "walkers still to come after " << u32Frame << " frames";
    EXPECT_EQ(u32Spawned, 3u);
    RunFrames(Frames(15.0f));
    EXPECT_TRUE(walkers.m_Alive.empty()) << "none comes again";
    EXPECT_FALSE(player.m_bDead);
    EXPECT_EQ(player.m_u32Lives, u32Lives);
}

// The gorilla in the arena, hit over and over by each star kind thrown
// straight and upwards and by the sword at each level, never comes to rest on
// the hanging block: it comes down on floor C (or the lift or floor D beside
// the wall), and seen through the arena's camera it stays below the HUD's
// band at the top of the screen. Beaten, it lets the camera out of the arena.
TEST_F(DemoFightsTest, InTheArenaEveryWeaponKnocksTheGorillaAboutWithinReachAndBeatingItOpensTheArena)
{
    EnterTheDemo();
    const f32 f32LevelLockMin = g_PlayerCamera.m_f32LockMin;
    PutPlayer(1340.0f, 20.0f);
    CSpawnPoint& gorillaPoint = Point("block-gorilla");
    for (u32 i = 0; i < Frames(3.0f) && gorillaPoint.m_Alive.empty(); ++i)
    {
        RunFrames(1);
    }
    ASSERT_FALSE(gorillaPoint.m_Alive.empty()) << "the gorilla came";
    EXPECT_EQ(g_PlayerCamera.m_f32LockMin, ARENA_LOCK_MIN) << "the arena holds the camera";
    CEnemy& gorilla = *gorillaPoint.m_Alive.front();
    CPlayer& player = *GetPlayer();
    const f32 f32Health = gorilla.m_f32StatHealth;
    struct Weapon
    {
        const char* m_pName;
        u32 m_u32Kind;
        u32 m_u32Slash;
        std::initializer_list<Action> m_Attack;
    };
    const Weapon weapons[] = {
        {"wave star", 0, 0, {ACTION_ATTACK_SHURIKEN}},
        {"wave star up", 0, 0, {ACTION_ATTACK_SHURIKEN, ACTION_MOVE_UP}},
        {"laser star", 1, 0, {ACTION_ATTACK_SHURIKEN}},
        {"laser star up", 1, 0, {ACTION_ATTACK_SHURIKEN, ACTION_MOVE_UP}},
        {"homing star", 2, 0, {ACTION_ATTACK_SHURIKEN}},
        {"homing star up", 2, 0, {ACTION_ATTACK_SHURIKEN, ACTION_MOVE_UP}},
        {"explosive star", 3, 0, {ACTION_ATTACK_SHURIKEN}},
        {"sword 0", 0, 0, {ACTION_ATTACK_SWORD}},
        {"sword 1", 0, 1, {ACTION_ATTACK_SWORD}},
        {"sword 2", 0, 2, {ACTION_ATTACK_SWORD}},
        {"sword 3", 0, 3, {ACTION_ATTACK_SWORD}},
        {"sword 3 up", 0, 3, {ACTION_ATTACK_SWORD, ACTION_MOVE_UP}},
    };
    for (const Weapon& weapon : weapons)
    {
        SCOPED_TRACE(weapon.m_pName);
        f32 f32HighestStand = -FLT_MAX;
        f32 f32HighestOnScreen = -FLT_MAX;
        for (u32 i = 0; i < Frames(3.0f); ++i)
        {
            // Both kept alive: the knocks are what is looked at.
            player.m_u32ShurikenKind = weapon.m_u32Kind;
            player.m_u32SlashLevel = weapon.m_u32Slash;
            player.m_f32Health = player.m_f32MaxHealth;
            gorilla.m_f32StatHealth = 1000.0f;
            FightFrame(gorilla, weapon.m_Attack, i);
            RunFrames(1);
            if (!gorilla.m_bAirborne)
            {
                f32HighestStand = std::max(f32HighestStand, gorilla.m_PathPos.y);
            }
            f32HighestOnScreen = std::max(f32HighestOnScreen, ScreenHeight(gorilla));
        }
        EXPECT_LE(f32HighestStand, LIFT_TOP) << "it came down on floor C, the lift or floor D";
        EXPECT_LT(f32HighestOnScreen, HUD_BOTTOM) << "its feet on the screen, from -1 at the bottom to 1 at the top";
    }

    // Fought as it is, with the homing stars, it falls, and with the boxes
    // spent the camera leaves the arena.
    gorilla.m_f32StatHealth = f32Health;
    for (u32 i = 0; i < Frames(20.0f) && !gorilla.m_bDead; ++i)
    {
        player.m_u32ShurikenKind = 2;
        FightFrame(gorilla, {ACTION_ATTACK_SHURIKEN}, i);
        RunFrames(1);
    }
    ReleaseActions();
    ASSERT_TRUE(gorilla.m_bDead) << "beaten";
    for (u32 i = 0; i < Frames(10.0f) && g_PlayerCamera.m_f32LockMin != f32LevelLockMin; ++i)
    {
        RunFrames(1);
    }
    EXPECT_EQ(g_PlayerCamera.m_f32LockMin, f32LevelLockMin) << "the arena lets the camera go";
    EXPECT_FALSE(player.m_bDead);
}
} // namespace

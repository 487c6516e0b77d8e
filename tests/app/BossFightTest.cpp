// The fortress's boss fought by keys alone: the boss turns back every star
// but the laser, which the player takes before the moat and throws at it
// from a distance; once its health is spent the game-done menu follows.

#include "DemoGameFixture.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/SpawnPoint.h"
#include "ai/AIMGorilla.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "support/HeldActions.h"
#include "support/MenuAssets.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// About two minutes of the fixture's clock.
constexpr u32 FIGHT_FRAMES = 7500;
// The laser flies 720 units; nearer than this the boss's charges reach the
// player before it can turn away.
constexpr f32 THROW_NEAREST = 150.0f;
constexpr f32 THROW_FARTHEST = 500.0f;
// Where the court begins past the moat, and its far end short of the end
// wall: the player backs off no further.
constexpr f32 COURT_START = 720.0f;
constexpr f32 COURT_FAR = 1300.0f;
// Where the court's floor ends at the moat.
constexpr f32 COURT_EDGE = 620.0f;

class BossFightTest : public DemoGameFixture
{
protected:
    BossFightTest() { m_bDemoEvents = true; }

    void TearDown() override
    {
        ReleaseActions();
        DemoGameFixture::TearDown();
    }

    // One frame of a fight at a distance, with the moat behind the player:
    // too far, it walks at the boss; too near, it walks away, and turns
    // again to throw once the distance is right. On this level the path
    // runs towards -x, so "left" walks forward along it.
    void FightFrame(const CEnemy& boss, u32 u32Frame)
    {
        const CPlayer& player = *GetPlayer();
        const f32 f32Ahead = boss.m_PathPos.x - player.m_PathPos.x;
        const Action towards = f32Ahead > 0.0f ? ACTION_MOVE_LEFT : ACTION_MOVE_RIGHT;
        const Action away = f32Ahead > 0.0f ? ACTION_MOVE_RIGHT : ACTION_MOVE_LEFT;
        const bool bFacing = (f32Ahead > 0.0f) == (player.m_bFlipped == 0);
        if (player.m_bDead)
        {
            HoldOnly({});
        }
        else if (std::fabs(f32Ahead) > THROW_FARTHEST)
        {
            HoldOnly({towards});
        }
        else if (std::fabs(f32Ahead) < THROW_NEAREST && (f32Ahead < 0.0f ? player.m_PathPos.x < COURT_FAR : player.m_PathPos.x > COURT_START))
        {
            HoldOnly({away});
        }
        else if (!bFacing)
        {
            HoldOnly({towards});
        }
        else
        {
            HoldOnly(u32Frame % 4 < 2 ? std::initializer_list<Action>{ACTION_ATTACK_SHURIKEN} : std::initializer_list<Action>{});
        }
        RunFrames(1);
    }

    // Over the moat into the court, with the laser stars taken on the way,
    // until the boss has stood up; null when it never comes.
    CEnemy* MeetBoss(CSpawnPoint& keep)
    {
        GetPlayer()->m_PathPos = D3DXVECTOR3(680.0f, 80.0f, 0.0f);
        for (u32 i = 0; i < 300 && keep.m_Alive.empty(); ++i)
        {
            RunFrames(1);
        }
        return keep.m_Alive.empty() ? nullptr : keep.m_Alive.front();
    }
};

TEST_F(BossFightTest, LaserStarsBeatTheFortressBossThatTurnsBackOtherStarsAndTheGameIsWon)
{
    CSpawnPoint* pKeep = EnterFortressKeep();
    ASSERT_NE(pKeep, nullptr);
    CPlayer& player = *GetPlayer();

    CEnemy* pBoss = MeetBoss(*pKeep);
    ASSERT_NE(pBoss, nullptr) << "the boss came";
    RunFrames(30);
    ASSERT_TRUE(pBoss->m_bBoss);
    ASSERT_TRUE(pBoss->DeflectsProjectiles());
    // The player fights from the court's far end, so that the boss's charges
    // carry it towards the end wall rather than over the moat.
    player.m_PathPos = D3DXVECTOR3(COURT_FAR, pBoss->m_PathPos.y, 0.0f);
    const u32 u32Lives = player.m_u32Lives;

    // The plain stars come back off it.
    player.m_u32ShurikenKind = 0;
    const f32 f32FullHealth = pBoss->m_f32StatHealth;
    for (u32 i = 0; i < 180; ++i)
    {
        FightFrame(*pBoss, i);
    }
    ASSERT_FALSE(pKeep->m_Alive.empty());
    EXPECT_EQ(pKeep->m_Alive.front()->m_f32StatHealth, f32FullHealth) << "wave stars turned back";
    player.m_u32ShurikenKind = 1;

    // The fight goes on over a lost life: the player comes back outside the
    // court and walks in again to a boss that stands up anew.
    f32 f32BossHealth = pBoss->m_f32StatHealth;
    bool bBeaten = false;
    u32 u32Frame = 0;
    for (; u32Frame < FIGHT_FRAMES && !pKeep->IsExhausted(); ++u32Frame)
    {
        if (!pKeep->m_Alive.empty())
        {
            pBoss = pKeep->m_Alive.front();
            f32BossHealth = pBoss->m_f32StatHealth;
            bBeaten = bBeaten || (pBoss->m_bDead && f32BossHealth <= 0.0f);
        }
        FightFrame(*pBoss, u32Frame);
    }
    ReleaseActions();
    ASSERT_LT(u32Frame, FIGHT_FRAMES) << "the boss still stands with " << f32BossHealth << " health";
    EXPECT_TRUE(bBeaten) << "lost over an edge with " << f32BossHealth << " health";
    EXPECT_GE(player.m_u32Lives + 1, u32Lives) << "a fair fight: a life lost at most";

    for (u32 i = 0; i < 600 && CurrentMenuName() != "game-done"; ++i)
    {
        RunFrames(1);
    }
    EXPECT_EQ(CurrentMenuName(), "game-done");
    EXPECT_TRUE(pKeep->IsExhausted());
}

// The boss is kept on screen: wherever the court's locked view lets it go,
// there is floor. A charge past the player at the court's near end carries
// it to the edge of the view, short of the moat.
TEST_F(BossFightTest, AChargeAtTheCourtsNearEndStopsShortOfTheMoat)
{
    CSpawnPoint* pKeep = EnterFortressKeep();
    ASSERT_NE(pKeep, nullptr);
    CEnemy* pBoss = MeetBoss(*pKeep);
    ASSERT_NE(pBoss, nullptr) << "the boss came";
    CPlayer& player = *GetPlayer();
    // The view settles on the court's lock with the player at its near end.
    const D3DXVECTOR3 stand(COURT_EDGE + 50.0f, pBoss->m_PathPos.y, 0.0f);
    for (u32 i = 0; i < 120; ++i)
    {
        player.m_PathPos = stand;
        RunFrames(1);
    }

    CAIMGorilla* pGorilla = nullptr;
    for (const std::unique_ptr<CAIModule>& pModule : pBoss->m_Modules)
    {
        pGorilla = pGorilla ? pGorilla : dynamic_cast<CAIMGorilla*>(pModule.get());
    }
    ASSERT_NE(pGorilla, nullptr);
    pBoss->m_PathPos.x = stand.x + 100.0f;
    pBoss->m_bFlipped = 1;
    pGorilla->m_bCharging = 1;
    pGorilla->m_f32ChargeTimer = CAIMGorilla::CHARGE_TIME;
    f32 f32Farthest = pBoss->m_PathPos.x;
    for (u32 i = 0; i < 150; ++i)
    {
        RunFrames(1);
        if (pKeep->m_Alive.empty())
        {
            break;
        }
        f32Farthest = std::min(f32Farthest, pBoss->m_PathPos.x);
    }
    ASSERT_FALSE(pKeep->m_Alive.empty()) << "the boss fell out of the level";
    EXPECT_LT(f32Farthest, player.m_PathPos.x) << "the charge carried the boss past the player";
    EXPECT_GE(f32Farthest, COURT_EDGE);
    EXPECT_GE(pBoss->m_PathPos.y, 59.0f) << "on the court's floor";
    EXPECT_FALSE(pKeep->IsExhausted());
}
} // namespace

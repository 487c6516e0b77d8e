#include "HudFixture.h"

#include "actors/ActorHooks.h"
#include "actors/Enemy.h"
#include "actors/Projectile.h"
#include "core/Maker.h"
#include "events/Event.h"
#include "support/AllocationCounter.h"
#include "support/TestMesh.h"
#include "world/LevelObject.h"
#include "world/WorldHooks.h"

#include <string>

namespace
{
// Counts how often a list started it.
class CEHudProbe : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override { return ReadBlock(buffer); }
    void Start() override { ++s_u32Starts; }

    static inline u32 s_u32Starts = 0;
};

class CEHudProbeMaker : public CClassMaker<CEvent, CEHudProbe>
{
public:
    CEHudProbeMaker() : CClassMaker<CEvent, CEHudProbe>("CEHudProbe") {}
};

CEHudProbeMaker g_HudProbeMaker;

// Every item the player's numbers go to, with a font-less text block.
const char* const TEXT_ITEMS = "item player_shuriken pos 10 10 }\n"
                               "item player_sword pos 10 40 }\n"
                               "item player_score_bg pos 12 72 }\n"
                               "item player_score pos 10 70 }\n"
                               "item timer_bg pos 12 102 }\n"
                               "item timer pos 10 100 }\n";

// A white player bar 200 units across, and a boss bar.
const char* const BARS = "item player_health_bar rect 100 20 300 40 color 0xFFFFFFFF }\n"
                         "item boss_health_bar rect 100 700 400 720 color 0xFFFFFFFF }\n"
                         "item boss_health_bar_bg rect 98 698 402 722 }\n"
                         "item boss_name pos 100 670 }\n";

class HudTest : public HudFixture
{
protected:
    void TearDown() override
    {
        CEHudProbe::s_u32Starts = 0;
        HudFixture::TearDown();
    }

    // The frame of a hit: the HUD sees the health change, then the player's
    // own update takes the new health as the previous one.
    void HitFrame(float f32Health)
    {
        m_Player.m_f32Health = f32Health;
        Frame(0.0f);
        m_Player.m_f32PrevHealth = f32Health;
    }

    CScreenSpaceController& Item(u32 u32Index) { return g_pHud->m_Items[u32Index]; }
};

TEST_F(HudTest, LifeIconsShowWhileThePlayerHasMoreLivesThanTheirNumber)
{
    LoadHud("item player_life 0 rect 0 0 10 10 }\nitem player_life 1 rect 20 0 30 10 }\n"
            "item player_life 2 rect 40 0 50 10 }\nitem player_life 3 rect 60 0 70 10 }\n"
            "item player_life 4 rect 80 0 90 10 }\n");
    const struct
    {
        u32 m_u32Lives;
        std::vector<bool> m_Shown;
    } cases[] = {
        {0, {false, false, false, false, false}},
        {2, {true, true, false, false, false}},
        {5, {true, true, true, true, true}},
        {7, {true, true, true, true, true}},
    };
    for (const auto& entry : cases)
    {
        m_Player.m_u32Lives = entry.m_u32Lives;
        for (u32 i = 0; i < 5; ++i)
        {
            EXPECT_EQ(g_pHud->IsItemShown(i), entry.m_Shown[i]) << entry.m_u32Lives << " lives, icon " << i;
        }
    }
}

TEST_F(HudTest, TheScoreAndTheTimeGoToTheirItemsAndShadows)
{
    LoadHud(TEXT_ITEMS);
    const struct
    {
        u32 m_u32Score;
        f32 m_f32Time;
        const char* m_pScore;
        const char* m_pTime;
    } cases[] = {
        {0, 0.0f, "score: 00000000", "time: 0'00''00"},
        {1234, 125.37f, "score: 00001234", "time: 2'05''37"},
        {99999999, 59.99f, "score: 99999999", "time: 0'59''99"},
        // The score is unsigned, as the player counts it.
        {3000000000u, 3600.5f, "score: 3000000000", "time: 60'00''50"},
    };
    for (const auto& entry : cases)
    {
        m_Player.m_u32Score = entry.m_u32Score;
        m_Level.m_f32Time = entry.m_f32Time;
        Frame(0.02f);
        EXPECT_EQ(Item(HUD_PLAYER_SCORE).m_Text, entry.m_pScore);
        EXPECT_EQ(Item(HUD_PLAYER_SCORE_BG).m_Text, entry.m_pScore);
        EXPECT_EQ(Item(HUD_TIMER).m_Text, entry.m_pTime);
        EXPECT_EQ(Item(HUD_TIMER_BG).m_Text, entry.m_pTime);
    }
}

TEST_F(HudTest, WithoutALevelTheTimeStaysAsItWas)
{
    LoadHud(TEXT_ITEMS);
    m_Level.m_f32Time = 61.0f;
    Frame(0.02f);
    g_pCurrentLevel = nullptr;
    Frame(0.02f);
    EXPECT_EQ(Item(HUD_TIMER).m_Text, "time: 1'01''00");
}

TEST_F(HudTest, TheWeaponItemsNameTheSlashLevelAndTheShurikenKind)
{
    LoadHud(TEXT_ITEMS);
    const struct
    {
        u32 m_u32Slash;
        u32 m_u32Kind;
        const char* m_pSword;
        const char* m_pShuriken;
    } cases[] = {
        {0, 0, "slash x 1", "shuriken: wave"},
        {1, 1, "slash x 2", "shuriken: laser"},
        {2, 2, "slash x 3", "shuriken: homing"},
        {3, 3, "slash x 4", "shuriken: explosive"},
        // A kind past the four leaves the item as it was.
        {3, 4, "slash x 4", "shuriken: explosive"},
    };
    for (const auto& entry : cases)
    {
        m_Player.m_u32SlashLevel = entry.m_u32Slash;
        m_Player.m_u32ShurikenKind = entry.m_u32Kind;
        Frame(0.02f);
        EXPECT_EQ(Item(HUD_PLAYER_SWORD).m_Text, entry.m_pSword);
        EXPECT_EQ(Item(HUD_PLAYER_SHURIKEN).m_Text, entry.m_pShuriken);
    }
}

// The texts change in play: a star kind chosen, a score or a clock grown
// longer. Each string already has room for the longest, so that no frame
// allocates for a text longer than those before it.
TEST_F(HudTest, TextsThatGrowInPlayAllocateNothing)
{
    LoadHud(TEXT_ITEMS);
    Frame(0.02f);
    const u64 u64Before = AllocationsOnThisThread();
    for (u32 u32Kind = 0; u32Kind < NUM_SHURIKEN_KINDS; ++u32Kind)
    {
        m_Player.m_u32ShurikenKind = u32Kind;
        Frame(0.02f);
    }
    m_Player.m_u32Score = 4294967295u;
    m_Level.m_f32Time = 5999.0f;
    Frame(0.02f);
    EXPECT_EQ(AllocationsOnThisThread() - u64Before, 0u);
    EXPECT_EQ(Item(HUD_PLAYER_SHURIKEN).m_Text, "shuriken: explosive");
    EXPECT_EQ(Item(HUD_PLAYER_SCORE).m_Text, "score: 4294967295");
}

// 100 to 75 of 100 health on a 200-unit bar: the width runs from 200 to 150
// in about half a second; the flash dips two channels to a half and brings
// them back in a tenth of a second.
TEST_F(HudTest, AHitShrinksThePlayerBarAndFlashesItRed)
{
    LoadHud(BARS);
    CScreenSpaceController& bar = Item(HUD_PLAYER_HEALTH_BAR);
    HitFrame(75.0f);
    const struct
    {
        f32 m_f32Step;
        f32 m_fWidth;
        f32 m_f32Flash; // blue and green
    } steps[] = {
        {0.05f, 195.0f, 0.75f},
        {0.05f, 190.0f, 1.0f},
        // t has passed 1 by half a second: the bar stays at its new width.
        {0.45f, 150.0f, 1.0f},
        {1.0f, 150.0f, 1.0f},
    };
    for (const auto& step : steps)
    {
        Frame(step.m_f32Step);
        EXPECT_NEAR(bar.m_fWidth, step.m_fWidth, 0.1f);
        EXPECT_NEAR(bar.m_Color.b, step.m_f32Flash, 1e-4f);
        EXPECT_NEAR(bar.m_Color.g, step.m_f32Flash, 1e-4f);
        EXPECT_EQ(bar.m_Color.r, 1.0f);
    }
}

TEST_F(HudTest, HealingGrowsTheBarAndFlashesItBlue)
{
    LoadHud(BARS);
    CScreenSpaceController& bar = Item(HUD_PLAYER_HEALTH_BAR);
    m_Player.m_f32PrevHealth = m_Player.m_f32Health = 75.0f;
    HitFrame(100.0f);
    Frame(0.05f);
    EXPECT_NEAR(bar.m_fWidth, 155.0f, 0.1f);
    EXPECT_NEAR(bar.m_Color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(bar.m_Color.g, 0.75f, 1e-4f);
    EXPECT_EQ(bar.m_Color.b, 1.0f);
    Frame(1.0f);
    EXPECT_EQ(bar.m_fWidth, 200.0f);
}

TEST_F(HudTest, AGreenBarEndsCyanAfterAHit)
{
    LoadHud("item player_health_bar rect 100 20 300 40 color 0xFF00FF00 }\n");
    CScreenSpaceController& bar = Item(HUD_PLAYER_HEALTH_BAR);
    HitFrame(50.0f);
    Frame(1.0f);
    EXPECT_EQ(bar.m_Color.r, 0.0f);
    EXPECT_EQ(bar.m_Color.g, 1.0f);
    EXPECT_EQ(bar.m_Color.b, 1.0f);
}

// The shares are raised to 0 at both ends, and an object without a maximum
// leaves the bar as it is.
TEST_F(HudTest, TheBarAnimationStaysOnItsBar)
{
    LoadHud(BARS);
    const struct
    {
        f32 m_f32Max;
        f32 m_f32Prev;
        f32 m_f32Now;
        f32 m_f32StartWidth;
        f32 m_f32EndWidth;
    } cases[] = {
        // A restart after a death below 0.
        {100.0f, -20.0f, 100.0f, 0.0f, 200.0f},
        {100.0f, 30.0f, -10.0f, 60.0f, 0.0f},
        {0.0f, 100.0f, 50.0f, 123.0f, 123.0f},
        {-5.0f, 100.0f, 50.0f, 123.0f, 123.0f},
    };
    for (const auto& entry : cases)
    {
        CHud::Destroy();
        CScreenSpaceController& bar = LoadHud(BARS).m_Items[HUD_PLAYER_HEALTH_BAR];
        bar.m_fWidth = 123.0f;
        CLevelObject object;
        object.m_f32MaxHealth = entry.m_f32Max;
        object.m_f32PrevHealth = entry.m_f32Prev;
        object.m_f32Health = entry.m_f32Now;
        g_pHud->AnimateHealthBar(bar, object, 200.0f);
        g_FrameDelta = 0.0f;
        bar.UpdateInterpolators();
        EXPECT_FLOAT_EQ(bar.m_fWidth, entry.m_f32StartWidth) << entry.m_f32Prev << " to " << entry.m_f32Now;
        g_FrameDelta = 1.0f;
        bar.UpdateInterpolators();
        EXPECT_FLOAT_EQ(bar.m_fWidth, entry.m_f32EndWidth) << entry.m_f32Prev << " to " << entry.m_f32Now;
    }
}

TEST_F(HudTest, TheBossItemsShowFromTheFirstHitUntilTheBossDies)
{
    LoadHud(BARS);
    CEnemy boss;
    boss.m_Name = "gorilla";
    boss.m_f32MaxHealth = boss.m_f32Health = boss.m_f32PrevHealth = 40.0f;
    const auto bossItemsShown = [] {
        return g_pHud->IsItemShown(HUD_BOSS_HEALTH_BAR_BG) && g_pHud->IsItemShown(HUD_BOSS_HEALTH_BAR) &&
               g_pHud->IsItemShown(HUD_BOSS_NAME);
    };
    const auto bossItemsHidden = [] {
        return !g_pHud->IsItemShown(HUD_BOSS_HEALTH_BAR_BG) && !g_pHud->IsItemShown(HUD_BOSS_HEALTH_BAR) &&
               !g_pHud->IsItemShown(HUD_BOSS_NAME);
    };
    Frame(0.02f);
    EXPECT_TRUE(bossItemsHidden());

    // A hit on a boss enemy hands it to the HUD.
    g_ActorHooks.m_pSetBoss(boss);
    EXPECT_EQ(g_pHud->m_pBoss, &boss);
    EXPECT_EQ(Item(HUD_BOSS_NAME).m_Text, "gorilla");
    boss.m_f32Health = 10.0f;
    Frame(0.02f);
    boss.m_f32PrevHealth = 10.0f;
    Frame(1.0f);
    EXPECT_TRUE(bossItemsShown());
    EXPECT_EQ(Item(HUD_BOSS_HEALTH_BAR).m_fWidth, 75.0f);

    boss.m_bDead = 1;
    Frame(0.02f);
    EXPECT_EQ(g_pHud->m_pBoss, nullptr);
    EXPECT_TRUE(bossItemsHidden());
}

// The boss lives in the level: a respawn restart and the deletion of the
// level's objects both take it off the HUD, so that it is never read again.
TEST_F(HudTest, TheLevelTakesTheBossAwayWithItsObjects)
{
    LoadHud(BARS);
    CEnemy boss;
    g_pHud->SetBoss(&boss);
    m_Level.DeleteObjects();
    EXPECT_EQ(g_pHud->m_pBoss, nullptr);
    g_pHud->SetBoss(&boss);
    g_WorldHooks.m_pHudRestart();
    EXPECT_EQ(g_pHud->m_pBoss, nullptr);
}

TEST_F(HudTest, ARespawnRestartRefreshesThePlayerBar)
{
    LoadHud(BARS);
    m_Player.m_f32PrevHealth = 0.0f;
    m_Player.m_f32Health = 100.0f;
    g_WorldHooks.m_pHudRestart();
    m_Player.m_f32PrevHealth = 100.0f;
    Frame(1.0f);
    EXPECT_EQ(Item(HUD_PLAYER_HEALTH_BAR).m_fWidth, 200.0f);
}

class HudIconTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        for (u32 i = 0; i < NUM_SHURIKEN_KINDS; ++i)
        {
            m_Stars[i].m_pMesh = &m_StarMeshes[i];
            CDisplayObject3D& star = m_Stars[i];
            star.m_bInit = star.m_bReady = true;
            m_Player.m_ShurikenEmitters[i].m_pSource = &m_Stars[i];
        }
    }

    const CDisplayObject3D& Icon() { return Item(HUD_PLAYER_SHURIKEN).m_Mesh; }

    CTestMesh m_StarMeshes[NUM_SHURIKEN_KINDS];
    CProjectile m_Stars[NUM_SHURIKEN_KINDS];
};

TEST_F(HudIconTest, TheShurikenItemShowsACopyOfTheCurrentKindsFigure)
{
    LoadHud(TEXT_ITEMS);
    for (u32 u32Kind : {0u, 2u, 3u})
    {
        m_Player.m_u32ShurikenKind = u32Kind;
        Frame(0.02f);
        EXPECT_EQ(Icon().m_pMesh, &m_StarMeshes[u32Kind]);
    }
}

// A copy of a prototype without a figure would draw through the no-mesh
// marker: the item keeps no figure, and its text shows.
TEST_F(HudIconTest, APrototypeWithoutAFigureLeavesTheItemWithout)
{
    LoadHud(TEXT_ITEMS);
    Frame(0.02f);
    m_Stars[1].m_pMesh = NO_MESH;
    m_Stars[2].m_pMesh = nullptr;
    for (u32 u32Kind : {1u, 2u})
    {
        m_Player.m_u32ShurikenKind = 0;
        Frame(0.02f);
        m_Player.m_u32ShurikenKind = u32Kind;
        Frame(0.02f);
        EXPECT_EQ(Icon().m_pMesh, nullptr) << u32Kind;
        EXPECT_FALSE(Icon().m_bInit) << u32Kind;
    }
}

// The prototype last copied is the HUD's own: a HUD made again copies the
// figure afresh.
TEST_F(HudIconTest, ARebuiltHudCopiesTheFigureAgain)
{
    LoadHud(TEXT_ITEMS);
    m_Player.m_u32ShurikenKind = 1;
    Frame(0.02f);
    CHud::Destroy();
    LoadHud(TEXT_ITEMS);
    Frame(0.02f);
    EXPECT_EQ(Icon().m_pMesh, &m_StarMeshes[1]);
}

// Nothing fires the HUD's lists: loaded, they never run, whatever their
// triggers say.
TEST_F(HudTest, TheEventListsLoadAndNeverRunUntilFired)
{
    const char* const list = "EventList l { Event CEHudProbe { name probe startTrigger CTTimer { } } "
                             "Event CEEndEventList { startTrigger CTTimer { } } }";
    for (const char* pFile : {"death.qs", "shuriken.qs", "sword.qs", "boss.qs"})
    {
        m_Dir.WriteFile(std::string("Scripts/hud/") + pFile, list);
    }
    LoadHud("event player_death death.qs\nevent new_shuriken shuriken.qs\n"
            "event new_sword sword.qs\nevent new_boss boss.qs\n");
    for (u32 i = 0; i < 500; ++i)
    {
        Frame(0.02f);
    }
    EXPECT_EQ(CEHudProbe::s_u32Starts, 0u);

    g_pHud->FireEvent(HUD_EVENT_NEW_SWORD);
    EXPECT_TRUE(g_pHud->m_bRunning[HUD_EVENT_NEW_SWORD]);
    Frame(0.02f);
    EXPECT_EQ(CEHudProbe::s_u32Starts, 1u);
    // Its end marked it finished: it stops running.
    EXPECT_FALSE(g_pHud->m_bRunning[HUD_EVENT_NEW_SWORD]);
    Frame(0.02f);
    EXPECT_EQ(CEHudProbe::s_u32Starts, 1u);
}
} // namespace

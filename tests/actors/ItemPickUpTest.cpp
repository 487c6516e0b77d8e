// Items taken by the player through the level's contacts: what each type
// gives, the item's own points on top, values out of range, a player being
// knocked back, and enemies and shots, which leave items alone.

#include "ArmedPlayerFixture.h"

#include "support/UpwardHooks.h"
#include "world/Item.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace
{
class ItemPickUpTest : public ArmedPlayerFixture
{
protected:
    void SetUp() override
    {
        ArmedPlayerFixture::SetUp();
        // Without a mesh the player meets items by its sphere: the figure's
        // touches are read back from drawn pixels, which need a display.
        MakeObject(*m_pPlayer, LEVEL_OBJECT_PLAYER, START_X, 0.0f);
    }

    // An item at the player's feet, in the level.
    CItem& Item(u32 u32Type, float f32Value, u32 u32Points = 0)
    {
        m_Items.push_back(std::make_unique<CItem>());
        CItem& item = *m_Items.back();
        MakeObject(item, LEVEL_OBJECT_ITEM, m_pPlayer->m_PathPos.x, m_pPlayer->m_PathPos.y);
        item.m_u32ItemType = u32Type;
        item.m_f32Value = f32Value;
        item.m_u32Points = u32Points;
        m_Level.AddObject(&item);
        return item;
    }

    std::vector<std::unique_ptr<CItem>> m_Items;
    // An item's points reach the player's score through the world's hooks.
    CInstalledUpwardHooks m_Hooks;
};

TEST_F(ItemPickUpTest, OneTouchGivesWhatTheTypeGivesAndTheItemsPoints)
{
    struct Case
    {
        const char* name;
        u32 type;
        float value;
        u32 points;
        // The player before and after.
        float health;
        u32 lives;
        u32 score;
        u32 kind;
        u32 slash;
        float healthAfter;
        u32 livesAfter;
        u32 scoreAfter;
        u32 kindAfter;
        u32 slashAfter;
    } cases[] = {
        {"points 100 and points 50", ITEM_TYPE_POINTS, 100.0f, 50, 100, 3, 0, 0, 0, 100, 3, 150, 0, 0},
        {"health up to the maximum", ITEM_TYPE_HEALTH, 30.0f, 0, 80, 3, 0, 0, 0, 100, 3, 0, 0, 0},
        {"energy gives nothing", ITEM_TYPE_ENERGY, 30.0f, 0, 80, 3, 0, 0, 0, 80, 3, 0, 0, 0},
        {"life up to five", ITEM_TYPE_LIFE, 3.0f, 0, 100, 4, 0, 0, 0, 100, 5, 0, 0, 0},
        {"style sets the kind", ITEM_TYPE_STYLE, 2.0f, 0, 100, 3, 0, 0, 0, 100, 3, 0, 2, 0},
        {"slash_up by one", ITEM_TYPE_SLASH_UP, 9.0f, 0, 100, 3, 0, 0, 1, 100, 3, 0, 0, 2},
        {"slash_up stops at 3", ITEM_TYPE_SLASH_UP, 0.0f, 0, 100, 3, 0, 0, 3, 100, 3, 0, 0, 3},
        // Values no script should give keep every count in range.
        {"style 7 is no kind", ITEM_TYPE_STYLE, 7.0f, 0, 100, 3, 0, 1, 0, 100, 3, 0, 1, 0},
        {"style -1 is no kind", ITEM_TYPE_STYLE, -1.0f, 0, 100, 3, 0, 3, 0, 100, 3, 0, 3, 0},
        {"life -5 leaves none", ITEM_TYPE_LIFE, -5.0f, 0, 100, 2, 0, 0, 0, 100, 0, 0, 0, 0},
        {"points -500 leave none", ITEM_TYPE_POINTS, -500.0f, 0, 100, 3, 100, 0, 0, 100, 3, 0, 0, 0},
        {"points stop at the top", ITEM_TYPE_POINTS, 0.0f, 10, 100, 3, std::numeric_limits<u32>::max() - 5, 0, 0,
         100, 3, std::numeric_limits<u32>::max(), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pPlayer->m_f32Health = c.health;
        m_pPlayer->m_u32Lives = c.lives;
        m_pPlayer->m_u32Score = c.score;
        m_pPlayer->m_u32ShurikenKind = c.kind;
        m_pPlayer->m_u32SlashLevel = c.slash;
        CItem& item = Item(c.type, c.value, c.points);
        LevelFrame(FRAME);
        LevelFrame(FRAME);
        EXPECT_TRUE(item.m_bDead);
        EXPECT_EQ(m_pPlayer->m_f32Health, c.healthAfter);
        EXPECT_EQ(m_pPlayer->m_u32Lives, c.livesAfter);
        EXPECT_EQ(m_pPlayer->m_u32Score, c.scoreAfter);
        EXPECT_EQ(m_pPlayer->m_u32ShurikenKind, c.kindAfter);
        EXPECT_EQ(m_pPlayer->m_u32SlashLevel, c.slashAfter);
        m_Level.m_Objects.clear();
        m_pPlayer->m_ContactList.clear();
    }
}

// Knocked back, the player still takes the item and its points, but not
// what its type gives.
TEST_F(ItemPickUpTest, AKnockedBackPlayerTakesTheItemWithoutItsEffect)
{
    m_pPlayer->m_u32State = PLAYER_HURT;
    m_pPlayer->m_f32Health = 50.0f;
    CItem& item = Item(ITEM_TYPE_HEALTH, 40.0f, 25);
    LevelFrame(FRAME);
    EXPECT_TRUE(item.m_bDead);
    EXPECT_EQ(m_pPlayer->m_u32Score, 25u);
    EXPECT_EQ(m_pPlayer->m_f32Health, 50.0f);
}

TEST_F(ItemPickUpTest, EnemiesAndShotsLeaveItemsAlone)
{
    g_pPlayer = nullptr;
    CItem& item = Item(ITEM_TYPE_HEALTH, 40.0f, 25);
    CLevelObject enemy;
    MakeObject(enemy, LEVEL_OBJECT_ENEMY, item.m_PathPos.x, item.m_PathPos.y);
    m_Level.AddObject(&enemy);
    CProjectile shot;
    Launch(shot, *Find<CProjectile>("star"), item.m_PathPos.x, item.m_PathPos.y);
    m_Level.AddObject(&shot);
    LevelFrame(FRAME);
    LevelFrame(FRAME);
    EXPECT_FALSE(item.m_bDead);
    EXPECT_TRUE(item.m_ContactList.empty());
    m_Level.m_Objects.clear();
}

// The pixel test reports a touch on every read-back: a taken item gives
// nothing the second time.
TEST_F(ItemPickUpTest, AnItemReportedTwiceIsTakenOnce)
{
    m_pPlayer->m_f32Health = 10.0f;
    CItem& item = Item(ITEM_TYPE_HEALTH, 20.0f, 5);
    for (int i = 0; i < 2; ++i)
    {
        m_pPlayer->OnCollide(&item);
        item.OnCollide(m_pPlayer);
    }
    EXPECT_EQ(m_pPlayer->m_f32Health, 30.0f);
    EXPECT_EQ(m_pPlayer->m_u32Score, 5u);
}
} // namespace

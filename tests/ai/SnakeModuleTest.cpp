// The snake: its sections, the neck's placement, its strikes at a speed
// that rises as the head is hurt, and its death from the head down.

#include "../actors/EnemyFixture.h"

#include "ai/AIMSnake.h"
#include "core/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
class SnakeModuleTest : public EnemyFixture
{
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        MakeObject(m_Player, LEVEL_OBJECT_PLAYER, 300.0f, 0.0f);
        g_pPlayer = &m_Player;
        LoadEnemies("Enemy link { asset_type level GBoxMesh figure stats 3 0 0 5 0 }\n"
                    "Enemy head { asset_type level GBoxMesh figure stats 4 0 0 5 0 }\n");
    }

    // A snake of that module block spawned at path x 100 on the ground, its
    // sections of radius 10 at scale 1, and run through its first update.
    CAIMSnake& SpawnSnake(const std::string& module)
    {
        const std::string name = "snake" + std::to_string(m_Anchors.size());
        CEnemy* pTemplate = Template(name, "stats 1 0 0 0 0 ai_module CAIMSnake { " + module + " }");
        m_Anchors.push_back(std::make_unique<CEnemy>());
        CEnemy& anchor = *m_Anchors.back();
        Spawn(anchor, *pTemplate, 100.0f, 0.0f);
        anchor.m_f32TargetScale = 1.5f;
        CAIMSnake& snake = Snake(anchor);
        for (SnakeSection& section : snake.m_Sections)
        {
            section.m_pSection->m_f32BoundRadius = 10.0f;
            section.m_pSection->m_fScale = 1.0f;
        }
        snake.Update(&anchor);
        return snake;
    }

    // The sections as they are once grown in to scale 1.
    static void GrowSections(CAIMSnake& snake)
    {
        for (SnakeSection& section : snake.m_Sections)
        {
            section.m_pSection->m_fScale = 1.0f;
        }
    }

    static CAIMSnake& Snake(CEnemy& anchor) { return static_cast<CAIMSnake&>(*anchor.m_Modules.at(0)); }
    CEnemy& Anchor() { return *m_Anchors.back(); }

    bool InLevel(const CLevelObject* pObject) const
    {
        return std::find(m_Level.m_Objects.begin(), m_Level.m_Objects.end(), pObject) != m_Level.m_Objects.end();
    }

    // The module's frames of the given length until the time has passed.
    void Run(CAIMSnake& snake, float f32Seconds, float f32Frame = 0.05f)
    {
        g_GameDelta = f32Frame;
        for (float t = 0.0f; t < f32Seconds - 1e-4f; t += f32Frame)
        {
            snake.Update(&Anchor());
        }
    }

    CLevelObject m_Player;
    std::vector<std::unique_ptr<CEnemy>> m_Anchors;
};

TEST_F(SnakeModuleTest, SectionsAreReadWithTheirAnglesAndASnakeWithoutOneEndsTheProgram)
{
    CEnemy* pTemplate = Template("s", "ai_module CAIMSnake { section link pi 0.5 section link 2pi 1 "
                                      "section head 0.25 2 }");
    const CAIMSnake& snake = Snake(*pTemplate);
    ASSERT_EQ(snake.m_Sections.size(), 3u);
    const float angles[] = {TWO_PI / 2.0f, TWO_PI, 0.25f};
    const float gains[] = {0.5f, 1.0f, 2.0f};
    const char* templates[] = {"link", "link", "head"};
    for (size_t i = 0; i < 3; ++i)
    {
        const SnakeSection& section = snake.m_Sections[i];
        EXPECT_FLOAT_EQ(section.m_f32MaxAngle, angles[i]) << i;
        EXPECT_EQ(section.m_f32Gain, gains[i]) << i;
        EXPECT_EQ(section.m_pTemplate, Find<CEnemy>(templates[i])) << i;
        EXPECT_NE(section.m_pSection.get(), section.m_pTemplate) << "a copy of its own";
        EXPECT_EQ(section.m_pSection->m_f32StatHealth, section.m_pTemplate->m_f32StatHealth) << i;
    }
    EXPECT_EQ(snake.m_u32State, CAIMSnake::STATE_START);

    EXPECT_EXIT(Template("bare", "ai_module CAIMSnake { delay 1 }"), testing::ExitedWithCode(255),
                "CAIMSnake::VerifyParseData - No section assigned\\.");
}

// A snake that is one of its own sections would copy itself without end:
// every copy of the snake makes a section copy, which is a snake.
TEST_F(SnakeModuleTest, ASnakeThatIsItsOwnSectionEndsTheProgram)
{
    EXPECT_EXIT(Template("snake", "ai_module CAIMSnake { section link pi 0.5 section snake 0.3 0.004 }"),
                testing::ExitedWithCode(255),
                "^CAIMSnake::ParseKeywords - Section \"snake\" is the snake being built\\.\n"
                "File : Scripts/Enemies.qs\nBuffer: 0.3\n$");
}

TEST_F(SnakeModuleTest, EachCopyOfASnakeDrivesSectionsOfItsOwn)
{
    CAIMSnake& first = SpawnSnake("section link pi 0.1 section head pi 0.1");
    CEnemy& firstAnchor = Anchor();
    CAIMSnake& second = SpawnSnake("section link pi 0.1 section head pi 0.1");
    const CAIMSnake& prototype = Snake(*Find<CEnemy>("snake0"));
    for (size_t i = 0; i < 2; ++i)
    {
        const CEnemy* pFirst = first.m_Sections[i].m_pSection.get();
        EXPECT_NE(pFirst, prototype.m_Sections[i].m_pSection.get()) << i;
        EXPECT_NE(pFirst, second.m_Sections[i].m_pSection.get()) << i;
        EXPECT_TRUE(InLevel(pFirst)) << i;
        EXPECT_TRUE(InLevel(second.m_Sections[i].m_pSection.get())) << i;
    }
    EXPECT_EQ(first.m_pHead, first.m_Sections.back().m_pSection.get());

    // A copy of a running snake takes no pointer into the one it copies.
    std::unique_ptr<CAIModule> pClone(first.Clone());
    const CAIMSnake& clone = static_cast<const CAIMSnake&>(*pClone);
    EXPECT_EQ(clone.m_pHead, clone.m_Sections.back().m_pSection.get());
    EXPECT_NE(clone.m_pHead, first.m_pHead);

    // A reset takes the sections out of the level; the other snake's stay.
    firstAnchor.ResetFrom(*Find<CEnemy>("snake0"));
    EXPECT_EQ(first.m_u32State, CAIMSnake::STATE_START);
    EXPECT_FALSE(InLevel(first.m_Sections[0].m_pSection.get()));
    EXPECT_FALSE(InLevel(first.m_pHead));
    EXPECT_TRUE(InLevel(second.m_pHead));
}

TEST_F(SnakeModuleTest, TheStartHidesTheAnchorAndStacksTheSectionsToGrowIn)
{
    CAIMSnake& snake = SpawnSnake("section link pi 0 section link pi 0 section head pi 0");
    CEnemy& anchor = Anchor();
    EXPECT_EQ(snake.m_u32State, CAIMSnake::STATE_SWAY);
    EXPECT_EQ(snake.m_f32SpeedFactor, CAIMSnake::MIN_SPEED);
    EXPECT_EQ(snake.m_vTarget, m_Player.m_PathPos);
    for (size_t i = 0; i < 3; ++i)
    {
        // Two radii apart at their size before the start.
        const CEnemy& section = *snake.m_Sections[i].m_pSection;
        EXPECT_EQ(section.m_PathPos.x, 100.0f) << i;
        EXPECT_FLOAT_EQ(section.m_PathPos.y, 20.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(section.m_WorldMtx.m[3][1], 20.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(section.m_fScale, 0.1f) << i;
        EXPECT_EQ(section.m_f32TargetScale, 1.5f) << "the anchor's size";
        EXPECT_FALSE(section.m_bMovement || section.m_bFacePath || section.m_bUpright) << i;
        EXPECT_TRUE(InLevel(&section)) << i;
        // Turned as the anchor, not edge-on to the view.
        EXPECT_EQ(section.m_Direction, anchor.m_Direction) << i;
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                EXPECT_NEAR(section.m_RotationMtx.m[row][column], anchor.m_RotationMtx.m[row][column], 1e-5f)
                    << i << " " << row << " " << column;
            }
        }
    }
    anchor.Update();
    EXPECT_EQ(anchor.m_fScale, 0.0f) << "the anchor does not grow back";
}

TEST_F(SnakeModuleTest, TheNeckBendsTowardItsTargetWithinEachJointsLimitAndNeverBelowItsBase)
{
    struct Case
    {
        const char* m_pWhat;
        const char* m_pSections;
        float m_f32PlayerHeight;
        bool m_bBends;
    };
    const Case cases[] = {
        {"a free neck", "section link pi 0.01 section link pi 0.01 section head pi 0.01", 0.0f, true},
        {"stiff joints", "section link 0 5 section link 0 5 section head 0 5", 0.0f, false},
        {"the player below", "section link pi 0.05 section link pi 0.05 section head pi 0.05", -200.0f, true},
    };
    for (const Case& c : cases)
    {
        m_Player.m_PathPos.y = c.m_f32PlayerHeight;
        CAIMSnake& snake = SpawnSnake(c.m_pSections);
        GrowSections(snake);
        Run(snake, 0.05f);
        const float f32Base = snake.m_Sections[0].m_pSection->m_PathPos.y;
        float f32LastX = 100.0f;
        for (size_t i = 1; i < 3; ++i)
        {
            const D3DXVECTOR3& position = snake.m_Sections[i].m_pSection->m_PathPos;
            EXPECT_GE(position.y, f32Base) << c.m_pWhat << " " << i;
            if (c.m_bBends)
            {
                EXPECT_GT(position.x, f32LastX) << c.m_pWhat << " leans toward the player, " << i;
            }
            else
            {
                EXPECT_FLOAT_EQ(position.x, 100.0f) << c.m_pWhat << " " << i;
                EXPECT_FLOAT_EQ(position.y, 15.0f * static_cast<float>(i)) << c.m_pWhat << " " << i;
            }
            f32LastX = position.x;
        }
        // The head looks at the player.
        const CEnemy& head = *snake.m_pHead;
        EXPECT_GT(head.m_Direction.x, 0.0f) << c.m_pWhat;
        EXPECT_FALSE(head.m_bUpright || head.m_bFacePath) << c.m_pWhat;
    }
}

TEST_F(SnakeModuleTest, TheHeadsHealthSetsTheSpeedOfSwayAndStrike)
{
    struct Case
    {
        float m_f32Health; // the head's health as its last hit left it; max 4
        float m_f32Factor;
    };
    const Case cases[] = {
        {0.0f, 0.7f}, // never hit: no figure to go by
        {4.0f, 1.0f},
        {2.0f, 2.0f},
        {1.0f, 2.0f}, // capped
        {8.0f, 0.7f}, // never below the start
    };
    for (const Case& c : cases)
    {
        CAIMSnake& snake = SpawnSnake("section link pi 0.01 section head pi 0.01");
        snake.m_pHead->m_f32MaxHealth = 4.0f;
        snake.m_pHead->m_f32Health = c.m_f32Health;
        Run(snake, 0.05f);
        EXPECT_FLOAT_EQ(snake.m_f32SpeedFactor, c.m_f32Factor) << c.m_f32Health;
        // Three seconds of scaled sway before the strike.
        const float f32Sway = 3.0f / c.m_f32Factor;
        Run(snake, f32Sway - 0.15f);
        EXPECT_EQ(snake.m_u32State, CAIMSnake::STATE_SWAY) << c.m_f32Health;
        Run(snake, 0.15f);
        EXPECT_EQ(snake.m_u32State, CAIMSnake::STATE_STRIKE) << c.m_f32Health;
    }
}

TEST_F(SnakeModuleTest, AStrikeLocksOntoThePlayerLungesTowardItAndReturnsToTheSway)
{
    CAIMSnake& snake = SpawnSnake("section link pi 0.01 section head pi 0.01");
    snake.m_pHead->m_f32MaxHealth = 4.0f;
    snake.m_pHead->m_f32Health = 4.0f;
    for (int i = 0; i < 100 && snake.m_u32State == CAIMSnake::STATE_SWAY; ++i)
    {
        Run(snake, 0.125f, 0.125f);
    }
    ASSERT_EQ(snake.m_u32State, CAIMSnake::STATE_STRIKE);
    EXPECT_EQ(snake.m_vStrikePoint, D3DXVECTOR3(300.0f, 0.0f, 0.0f));
    m_Player.m_PathPos = D3DXVECTOR3(500.0f, 0.0f, 0.0f); // the lock holds
    const D3DXVECTOR3 rest = snake.m_vRestPoint;
    ASSERT_LT(rest.x, 150.0f);
    // Frames of 1/8 s at speed 1: wind-up to 1 s, lunge to 1.5 s, hold to
    // 3 s, return to 4 s.
    Run(snake, 1.0f, 0.125f);
    EXPECT_EQ(snake.m_vTarget, rest) << "the wind-up holds still";
    Run(snake, 0.375f, 0.125f);
    const D3DXVECTOR3 lunge = 0.25f * rest + 0.75f * snake.m_vStrikePoint;
    EXPECT_NEAR(snake.m_vTarget.x, lunge.x, 1e-3f) << "three quarters of the way at 1.375 s";
    Run(snake, 1.625f, 0.125f);
    EXPECT_NEAR(snake.m_vTarget.x, lunge.x, 1e-3f) << "and held there";
    Run(snake, 1.0f, 0.125f);
    EXPECT_EQ(snake.m_u32State, CAIMSnake::STATE_STRIKE);
    EXPECT_LT(snake.m_vTarget.x, 150.0f) << "back beside the anchor";
    Run(snake, 0.125f, 0.125f);
    EXPECT_EQ(snake.m_u32State, CAIMSnake::STATE_SWAY);
}

TEST_F(SnakeModuleTest, WithoutItsHeadTheNeckDiesFromTheHeadDownEveryHalfSecondAndThenTheAnchor)
{
    struct Case
    {
        const char* m_pSections;
        size_t m_Count;
    };
    const Case cases[] = {
        {"section link pi 0.01 section link pi 0.01 section head pi 0.01", 3},
        {"section head pi 0.01", 1}, // base and head at once
    };
    for (const Case& c : cases)
    {
        CAIMSnake& snake = SpawnSnake(c.m_pSections);
        snake.m_f32SpeedFactor = 2.0f; // the dying pace is the game's own
        snake.m_pHead->m_bRemove = 1;
        Run(snake, 0.1f, 0.1f);
        ASSERT_EQ(snake.m_u32State, CAIMSnake::STATE_DYING) << c.m_Count;
        // Order of death: sections from the last down, then the anchor.
        std::vector<const CEnemy*> order;
        for (auto it = snake.m_Sections.rbegin(); it != snake.m_Sections.rend(); ++it)
        {
            order.push_back(it->m_pSection.get());
        }
        order.push_back(&Anchor());
        // Frames of 1/8 s: the fifth passes the half second.
        for (size_t step = 0; step < order.size(); ++step)
        {
            Run(snake, 0.5f, 0.125f);
            EXPECT_FALSE(order[step]->m_bDead) << c.m_Count << " step " << step;
            Run(snake, 0.125f, 0.125f);
            for (size_t i = 0; i < order.size(); ++i)
            {
                EXPECT_EQ(order[i]->m_bDead != 0, i <= step) << c.m_Count << " step " << step << " enemy " << i;
            }
        }
        EXPECT_EQ(snake.m_u32State, CAIMSnake::STATE_DONE) << c.m_Count;
    }
}
} // namespace

// The level adjuster's actions that act through the player: a throw, a
// slash and a restart from the respawn point, on the armed test player.

#include "actors/ArmedPlayerFixture.h"

#include "core/DataBuffer.h"
#include "events/EventList.h"
#include "ui/ELevelAdjuster.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class PlayerActionEventsTest : public ArmedPlayerFixture
{
protected:
    // Reads the list into the level's own and advances it one frame.
    void RunAction(const char* pAction)
    {
        m_Folder.WriteFile("list.qs", std::string("EventList l { Event CELevelAdjuster { action ") + pAction +
                                       " startTrigger CTTimer { } } }");
        CDataBuffer buffer;
        ASSERT_TRUE(buffer.Load("list.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        ASSERT_TRUE(m_Level.m_EventList.Init(buffer));
        m_Level.m_EventList.Update();
    }

    void TearDown() override
    {
        m_Level.m_EventList.Release();
        ArmedPlayerFixture::TearDown();
    }

};

TEST_F(PlayerActionEventsTest, ThePlayerThrowsItsCurrentStar)
{
    RunAction("player_shuriken");
    EXPECT_EQ(Stars().m_u32PoolCursor, 1u);
    EXPECT_EQ(LastStar().m_pOwner, m_pPlayer);
}

TEST_F(PlayerActionEventsTest, ThePlayerSlashes)
{
    ASSERT_FALSE(m_pPlayer->IsSlashing());
    RunAction("player_slash");
    EXPECT_TRUE(m_pPlayer->IsSlashing());
}

TEST_F(PlayerActionEventsTest, ThePlayerStartsAgainAtItsRespawnPoint)
{
    m_Level.m_RespawnPoints.push_back(D3DXVECTOR3(200.0f, 0.0f, 0.0f));
    Frames(5, {ACTION_MOVE_RIGHT});
    m_pPlayer->m_PathPos.x = 700.0f;
    m_pPlayer->m_LastGroundPos.x = 700.0f;
    m_pPlayer->m_f32Health = 10.0f;
    RunAction("respawn_player");
    EXPECT_NEAR(m_pPlayer->m_PathPos.x, 200.0f, 1.0f);
    EXPECT_GT(m_pPlayer->m_f32Health, 10.0f);
}
} // namespace

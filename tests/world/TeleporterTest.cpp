// Teleporters: their block, the strict test of the area, where the player
// lands, and their effects, which advance once a frame.

#include "../particles/ParticleFixture.h"
#include "LevelObjectFixture.h"

#include "app/Game.h"
#include "core/FrameTimer.h"
#include "core/Timer.h"
#include "support/UpwardHooks.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"
#include "world/Teleporter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TeleporterTest : public LevelObjectFixtureOn<ParticleFixture>
{
protected:
    void SetUp() override
    {
        LevelObjectFixtureOn<ParticleFixture>::SetUp();
        // The timer is released and cleared in TearDown, after the player pointer is reset.
        ASSERT_TRUE(g_Timer.Init());
        // Teleporters read from a block take this level's path, which the block test checks.
        m_Level.m_pPath = &m_Path;
        // The "glow" effect built on the "steady" system is what the effects test copies onto a
        // teleporter.
        LoadSystems({{"steady", "Texture spark ParticleLifetime 1 MaxParticles 20 EmitRate 10"}});
        LoadEffects({{"glow", "ParticleSystem steady"}});
    }

    void TearDown() override
    {
        // Reset so that a pointer to one test's local player does not reach the next test.
        g_pPlayer = nullptr;
        g_Timer.Release();
        g_Timer.Clear();
        LevelObjectFixtureOn<ParticleFixture>::TearDown();
    }

    // Writes the text, drops the previous buffer's contents, then lets the teleporter read from
    // the fresh buffer. Returns what Init reports.
    bool Read(const std::string& text, CTeleporter& teleporter)
    {
        m_Folder.WriteFile("level.qs", text);
        m_Buffer.Release();
        // Braces, '=', ':', ',', tab and space all split tokens, so "{" and "}" never stick to a
        // word.
        EXPECT_TRUE(m_Buffer.Load("level.qs", "=:,\t {}", ""));
        return teleporter.Init(m_Buffer);
    }

    CDataBuffer m_Buffer;
};

TEST_F(TeleporterTest, TheBlockReadsTheLevelObjectsWordsThenItsAreaAndTakesTheLevelsPath)
{
    CTeleporter teleporter;
    // The block has no closing brace. This lets the test see exactly where Init stops reading.
    ASSERT_TRUE(Read("teleporter back { asset_type level PathPosition 5 6 7 x_range 1780 1830 "
                     "y_range -10 200 new_pos 60 15 friction 0.9",
                     teleporter));
    EXPECT_EQ(teleporter.m_Name, "back");
    EXPECT_EQ(teleporter.m_PathPos, D3DXVECTOR3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(teleporter.m_f32XMin, 1780.0f);
    EXPECT_EQ(teleporter.m_f32XMax, 1830.0f);
    EXPECT_EQ(teleporter.m_f32YMin, -10.0f);
    EXPECT_EQ(teleporter.m_f32YMax, 200.0f);
    EXPECT_EQ(teleporter.m_vNewPos, D3DXVECTOR2(60.0f, 15.0f));
    EXPECT_EQ(teleporter.m_pPath, &m_Path);
    EXPECT_EQ(teleporter.m_pMesh, nullptr);
    EXPECT_EQ(teleporter.m_eType, LEVEL_OBJECT_TELEPORTER);
    EXPECT_FALSE(teleporter.m_bMovement);
    // Init stops at the first word it does not know and leaves that word as the next token.
    EXPECT_EQ(m_Buffer.GetToken(), "friction") << "the next directive is left";
}

// Strictly inside on both axes: the edges of the area keep the player.
TEST_F(TeleporterTest, APlayerStrictlyInsideTheAreaIsMovedToTheNewPosition)
{
    CTeleporter teleporter;
    teleporter.m_pPath = &m_Path;
    teleporter.m_f32XMin = 100.0f;
    teleporter.m_f32XMax = 200.0f;
    teleporter.m_f32YMin = 0.0f;
    teleporter.m_f32YMax = 50.0f;
    teleporter.m_vNewPos = D3DXVECTOR2(10.0f, 30.0f);
    struct Case
    {
        float x;
        float y;
        bool moved;
    } cases[] = {
        {150.0f, 25.0f, true}, {100.0f, 25.0f, false}, {100.01f, 25.0f, true}, {200.0f, 25.0f, false},
        {150.0f, 0.0f, false}, {150.0f, 50.0f, false}, {250.0f, 25.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        CLevelObject player;
        g_pPlayer = &player;
        Place(player, c.x, c.y, true);
        player.m_PathPos.z = 4.0f;
        player.m_bFlipped = 1;
        player.m_Velocity = D3DXVECTOR3(30.0f, -5.0f, 0.0f);
        // Where it stands, its path sample found.
        player.m_bMovement = 0;
        player.Update();
        // A found sample is needed so that the teleporter clearing it to null can be told apart
        // from a sample that was never set.
        ASSERT_NE(player.m_PathSample.m_pArcSample, nullptr);
        teleporter.Update();
        if (c.moved)
        {
            // The new position's z is 0, replacing the player's 4, and the flip is undone.
            EXPECT_EQ(player.m_PathPos, D3DXVECTOR3(10.0f, 30.0f, 0.0f));
            EXPECT_EQ(player.m_PathSample.m_pArcSample, nullptr);
            EXPECT_FALSE(player.m_bFlipped);
        }
        else
        {
            EXPECT_NE(player.m_PathPos.x, 10.0f);
            EXPECT_TRUE(player.m_bFlipped);
        }
        // The velocity is checked in every case, whether the player moved or not.
        EXPECT_EQ(player.m_Velocity.x, 30.0f) << "the speed is kept";
    }
}

TEST_F(TeleporterTest, ATeleportersEffectsAdvanceOnceAFrameWithOrWithoutAPath)
{
    for (bool bPath : {true, false})
    {
        SCOPED_TRACE(bPath);
        CTeleporter teleporter;
        // Each pass uses a fresh teleporter, once with the level's path and once with none.
        teleporter.m_pPath = bPath ? &m_Path : nullptr;
        teleporter.m_Effects[EVENT_AURA] = *Find<CEffect>("glow");
        g_GameDelta = 0.25f;
        teleporter.Update();
        ASSERT_TRUE(teleporter.m_Effects[EVENT_AURA].m_bPlaying);
        const float f32Start = teleporter.m_Effects[EVENT_AURA].m_fTime;
        teleporter.Update();
        teleporter.Update();
        // Worked example: with a delta of 0.25, the two updates after the first add 0.25 + 0.25 =
        // 0.5 to the effect's time.
        EXPECT_FLOAT_EQ(teleporter.m_Effects[EVENT_AURA].m_fTime - f32Start, 0.5f);
    }
}

// With a menu the teleporter also holds the game and shows the menu, which
// lets the game run again; a menu that does not exist ends the script.
TEST_F(TeleporterTest, AMenuHoldsTheGameAndIsShownAsThePlayerIsMoved)
{
    // The teleporter finds, shows and pauses through the game's hooks.
    const CInstalledUpwardHooks hooks;
    ::LoadScript<CMenu>(m_Folder, "menus.qs", "Menu done { asset_type menu option { name again } }\n");
    CTeleporter teleporter;
    ASSERT_TRUE(Read("teleporter back { asset_type level x_range 100 200 y_range 0 50 new_pos 10 0 menu done",
                     teleporter));
    EXPECT_EQ(teleporter.m_pMenu, Find<CMenu>("done"));
    CLevelObject player;
    g_pPlayer = &player;
    player.m_PathPos = D3DXVECTOR3(150.0f, 10.0f, 0.0f);
    // The game is marked ready before the update. This state and the pending menu are reset
    // afterwards so that later tests start unpaused and with no menu waiting.
    g_Game.m_bReady = true;
    teleporter.Update();
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_GAME);
    EXPECT_EQ(CMenuManager::Get()->m_pPending, teleporter.m_pMenu);
    EXPECT_EQ(player.m_PathPos.x, 10.0f);
    g_Game.m_u8PauseReasons = 0;
    g_Game.m_bReady = false;
    CMenuManager::Get()->m_pPending = nullptr;

    CTeleporter lost;
    // The menu name is looked up while the block is read, so a missing menu ends the process
    // inside Init with exit code 255.
    EXPECT_EXIT(Read("teleporter lost { menu nothing", lost), testing::ExitedWithCode(255),
                "^Unable to find asset \"nothing\" of type <class CMenu>\n$");
}
} // namespace

// The player with the demo's own figure: its slash sets give the slashes
// their lengths, and its feet step as it runs.

#include "../graphics/GraphicsFixture.h"
#include "../world/LevelObjectFixture.h"

#include "actors/Player.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "core/Timer.h"
#include "graphics/AnimatedMesh.h"
#include "platform/d3dx9/ID3DXAnimationController.h"
#include "support/FakeTicks.h"
#include "support/HeldActions.h"
#include "support/Triangles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The figure on a flat floor of the level fixture's level (gravity -400),
// stepped in frames of 20 ms and drawn after each, as the game does.
class PlayerDemoFigureTest : public LevelObjectFixtureOn<GraphicsFixture>
{
protected:
    static constexpr DWORD FRAME_MS = 20;
    static constexpr float START_X = 300.0f;

    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        ASSERT_TRUE(g_Timer.Init());
        ASSERT_TRUE(g_MeshesPack.Open(std::string(GAME_RUN_DIR) + "/Meshes.zip"));
        LoadScript<CAnimatedMesh>("AnimatedMesh player { asset_type game src player.x animation player_hurt.x "
                                  "animation player_attacks.x }\n");
        LoadScript<CProjectile>("projectile star { asset_type level stage { speed 100 length 0.5 } }\n");
        std::string emitters;
        for (int i = 0; i < 4; ++i)
        {
            emitters += "projectile_emitter star-" + std::to_string(i) + " { asset_type game source star }\n";
        }
        LoadScript<CProjectileEmitter>(emitters);
        LoadScript<CPlayer>("Player Zandrel { asset_type game AnimatedMesh player shuriken 0 star-0 "
                            "shuriken 1 star-1 shuriken 2 star-2 shuriken 3 star-3 }\n");
        m_pPlayer = Find<CPlayer>("Zandrel");
        ASSERT_NE(m_pPlayer, nullptr);
    }

    void TearDown() override
    {
        ReleaseActions();
        g_pPlayer = nullptr;
        g_MeshesPack.Close();
        g_Timer.Release();
        g_Timer.Clear();
        LevelObjectFixtureOn<GraphicsFixture>::TearDown();
    }

    // Standing on the floor at path distance START_X, the level's player.
    void StandOnTheFloor()
    {
        m_Level.m_Gravity.m_vForce = D3DXVECTOR3(0.0f, -400.0f, 0.0f);
        m_Level.m_pPath = &m_Path;
        AddFloor(m_Floor, 0.0f, 1000.0f, 0.0f);
        SetFloors(m_Floor);
        Place(*m_pPlayer, START_X, 0.0f, false);
        m_pPlayer->UpdateWorldMatrix();
        g_pPlayer = m_pPlayer;
        ReleaseActions();
        // Well past the clock's start: a first press is no double tap.
        m_Ticks.Advance(1000);
    }

    // A frame with these actions down; drawing it places the bones.
    void Frame(std::initializer_list<Action> down)
    {
        HoldOnly(down);
        m_Ticks.Advance(FRAME_MS);
        g_GameDelta = FRAME_MS / 1000.0f;
        m_pPlayer->Update();
        m_pPlayer->Draw();
    }

    // The length of one of the figure's sets in seconds.
    double Period(u32 u32Set) const
    {
        ID3DXAnimationSet* pSet = nullptr;
        EXPECT_EQ(m_pPlayer->m_pAnimController->GetAnimationSet(u32Set, &pSet), D3D_OK);
        const double dPeriod = pSet ? pSet->GetPeriod() : 0.0;
        if (pSet)
        {
            pSet->Release();
        }
        return dPeriod;
    }

    CFakeTicks m_Ticks{1000};
    CPlayer* m_pPlayer = nullptr;
    PolygonList m_Floor;
};

TEST_F(PlayerDemoFigureTest, TheFiguresSlashSetsGiveTheSlashesTheirLengths)
{
    ID3DXAnimationController* pController = m_pPlayer->m_pAnimController;
    ASSERT_NE(pController, nullptr);
    for (u32 i = 0; i < NUM_SLASH_LEVELS; ++i)
    {
        ID3DXAnimationSet* pSet = nullptr;
        ASSERT_EQ(pController->GetAnimationSet(10 + i, &pSet), D3D_OK);
        EXPECT_GT(m_pPlayer->m_f32SlashDurations[i], 0.0f) << i;
        EXPECT_FLOAT_EQ(m_pPlayer->m_f32SlashDurations[i], static_cast<float>(pSet->GetPeriod())) << i;
        pSet->Release();
    }
}

// The walk and the run, each held for two seconds: the feet take turns,
// each stepping once a cycle of the set, the other half a cycle later.
struct Gait
{
    const char* m_pName;
    u32 m_u32Set;
    u32 m_u32State;
};

class PlayerDemoFigureStepTest : public PlayerDemoFigureTest, public testing::WithParamInterface<Gait>
{
};

TEST_P(PlayerDemoFigureStepTest, TheFeetStepInTurnOnceACycleEach)
{
    const Gait& gait = GetParam();
    StandOnTheFloor();
    m_pPlayer->m_u32State = gait.m_u32State;
    m_pPlayer->SetAnimation(gait.m_u32Set, 0.25f);
    struct Step
    {
        char foot;
        int frame;
    };
    std::vector<Step> steps;
    const int FRAMES = 100;
    for (int i = 0; i < FRAMES; ++i)
    {
        Frame({ACTION_MOVE_RIGHT});
        ASSERT_EQ(m_pPlayer->m_u32State, gait.m_u32State) << i;
        ASSERT_FALSE(m_pPlayer->m_bAirborne) << i;
        const FootStepState& feet = m_pPlayer->m_FootSteps;
        EXPECT_FALSE(feet.m_bStepLeft && feet.m_bStepRight) << i;
        if (feet.m_bStepLeft || feet.m_bStepRight)
        {
            steps.push_back({feet.m_bStepLeft ? 'L' : 'R', i});
        }
    }
    EXPECT_GT(m_pPlayer->m_WorldPos.x, PATH_START + START_X + 50.0f) << "the player went on its way";
    // A step each half cycle, but for the first, while the set fades in.
    const double dHalfCycle = Period(gait.m_u32Set) * 1000.0 / FRAME_MS / 2;
    ASSERT_GE(steps.size(), static_cast<size_t>(FRAMES / dHalfCycle) - 1);
    for (size_t i = 1; i < steps.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NE(steps[i].foot, steps[i - 1].foot);
        EXPECT_NEAR(steps[i].frame - steps[i - 1].frame, dHalfCycle, 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(WalkAndRun, PlayerDemoFigureStepTest,
                         testing::Values(Gait{"walk", 1, PLAYER_WALK}, Gait{"run", 2, PLAYER_RUN}),
                         [](const testing::TestParamInfo<Gait>& param) { return std::string(param.param.m_pName); });
} // namespace

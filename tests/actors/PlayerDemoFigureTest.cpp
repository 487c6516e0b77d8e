// The player with the demo's own figure: its slash sets give the slashes
// their lengths.

#include "../graphics/GraphicsFixture.h"

#include "actors/Player.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "core/Timer.h"
#include "graphics/AnimatedMesh.h"
#include "platform/d3dx9/ID3DXAnimationController.h"
#include "support/FakeTicks.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class PlayerDemoFigureTest : public GraphicsFixture
{
protected:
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
        g_MeshesPack.Close();
        g_Timer.Release();
        g_Timer.Clear();
        GraphicsFixture::TearDown();
    }

    CFakeTicks m_Ticks{1000};
    CPlayer* m_pPlayer = nullptr;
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

} // namespace

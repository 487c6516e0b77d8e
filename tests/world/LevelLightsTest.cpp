// The level's lights as drawing reads them before a level is loaded: a level
// without lights of its own gets the default light and two black ones, and
// only lights with colour are switched on.

#include "../graphics/GraphicsFixture.h"

#include "platform/d3d9/IDirect3DDevice9.h"
#include "world/Level.h"

namespace
{
class LevelLightsTest : public GraphicsFixture
{
};

TEST_F(LevelLightsTest, ALevelWithoutLightsHasTheDefaultOneAndTwoBlackOnes)
{
    CLevel level;
    level.CompleteLights();
    ASSERT_EQ(level.m_Lights.size(), 3u);
    EXPECT_EQ(level.m_Lights[0].Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(level.m_Lights[0].Direction.z, 4.0f) << "the default light's direction as it stands";
    EXPECT_EQ(level.m_Lights[1].Diffuse.r + level.m_Lights[1].Diffuse.g + level.m_Lights[1].Diffuse.b, 0.0f);
    Device()->LightEnable(5, TRUE);
    level.SetupLights();
    EXPECT_EQ(LightsOn(6), "100000") << "lights beyond the level's are off";

    // A level whose one light is black has no light on.
    CLevel dark;
    D3DLIGHT9 light = g_DefaultLight;
    light.Diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
    dark.m_Lights.push_back(light);
    dark.CompleteLights();
    dark.SetupLights();
    EXPECT_EQ(LightsOn(1), "0");
}
} // namespace

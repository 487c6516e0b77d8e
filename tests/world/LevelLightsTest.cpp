// The level's lights as drawing reads them before a level is loaded: a level
// without lights of its own gets the default light and two black ones, and
// only lights with colour are switched on. The meshes a level draws see its
// lights and base colour, and only while it draws them.

#include "../graphics/GraphicsFixture.h"

#include "graphics/DisplayObject3D.h"
#include "graphics/MeshLighting.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "support/TestMesh.h"
#include "world/Level.h"

namespace
{
class LevelLightsTest : public GraphicsFixture
{
};

// Records the light handed down when it is drawn.
class LightRecordingMesh : public CTestMesh
{
public:
    void Draw() override
    {
        CTestMesh::Draw();
        m_Seen = g_MeshLighting;
    }

    MeshLighting m_Seen;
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

TEST_F(LevelLightsTest, TheMeshesALevelDrawsSeeItsLightsOnlyWhileItDraws)
{
    CLevel level;
    level.CompleteLights();
    LightRecordingMesh mesh;
    CDisplayObject3D object;
    object.m_pMesh = &mesh;
    level.AddDisplayObject(&object);

    level.Draw(LEVEL_PASS_DISPLAY_OBJECTS);
    ASSERT_EQ(mesh.m_u32Draws, 1u);
    EXPECT_EQ(mesh.m_Seen.Lights(CLevel::NUM_LEVEL_LIGHTS), level.m_Lights.data());
    EXPECT_EQ(mesh.m_Seen.m_pCelShadeBaseColor, &level.m_CelShadeBaseColor);
    EXPECT_EQ(g_MeshLighting.m_pLights, nullptr) << "taken back after the pass";

    // Drawn on its own, outside any level, the mesh sees no level lights.
    object.Draw();
    EXPECT_EQ(mesh.m_Seen.Lights(1), nullptr);
    level.m_DisplayObjects.clear();
    object.m_pMesh = nullptr;
}
} // namespace

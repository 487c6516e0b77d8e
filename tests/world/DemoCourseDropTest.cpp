// An object dropped onto the demo level's course: the contour data comes
// from the course mesh and the path of the staged demo level, and a fixed
// sequence of frame times must give the same end bit for bit, run after run.

#include "../graphics/GraphicsFixture.h"

#include "core/FrameTimer.h"
#include "graphics/AnimatedMesh.h"
#include "world/BSpline.h"
#include "world/Level.h"
#include "world/LevelObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
class DemoCourseDropTest : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        std::filesystem::copy_file(std::filesystem::path(GAME_RUN_DIR) / "Meshes.zip", "Meshes.zip");
        g_MeshesPack.Open("Meshes.zip");
        LoadScript<CAnimatedMesh>("AnimatedMesh course { asset_type game src \"course.x\" calc_polys True }");
        m_pCourse = Find<CAnimatedMesh>("course");

        CDataBuffer buffer;
        ASSERT_TRUE(buffer.Load((std::string(GAME_RUN_DIR) + "/Levels/demo/path.qs").c_str(), ":,\t ", ""));
        ASSERT_TRUE(m_Path.Init(buffer));
        // The course's single frame places it as it is: its model-space
        // triangles are the world's.
        m_Path.GenerateWallData(m_pCourse->m_Polygons);
        m_Path.GenerateHeightData(m_pCourse->m_Polygons);

        m_Level.m_Gravity.m_vForce = D3DXVECTOR3(0.0f, -400.0f, 0.0f);
        m_Level.m_Drag.m_vForce = D3DXVECTOR3(-20.0f, 0.0f, 0.0f);
        g_pCurrentLevel = &m_Level;
    }

    void TearDown() override
    {
        g_pCurrentLevel = nullptr;
        g_GameDelta = 0.0f;
        g_MeshesPack.Close();
        GraphicsFixture::TearDown();
    }

    struct End
    {
        D3DXVECTOR3 m_PathPos;
        D3DXVECTOR3 m_Velocity;
        u8 m_bAirborne;
    };

    // Dropped 40 above floor A, running towards the slope, bouncing; frame
    // times vary as a loaded machine's do.
    End Drop()
    {
        CLevelObject object;
        object.m_pPath = &m_Path;
        object.m_PathPos = D3DXVECTOR3(300.0f, 40.0f, 0.0f);
        object.m_f32Bounce = 1.0f;
        object.Reset();
        object.m_Velocity = D3DXVECTOR3(120.0f, 0.0f, 0.0f);
        const float frames[] = {1.0f / 60.0f, 0.021f, 0.0137f, 1.0f / 30.0f, 0.009f, 0.0415f, 0.016f};
        for (int i = 0; i < 240; ++i)
        {
            g_GameDelta = frames[i % 7];
            object.Update();
        }
        return End{object.m_PathPos, object.m_Velocity, object.m_bAirborne};
    }

    CAnimatedMesh* m_pCourse = nullptr;
    CBSpline m_Path;
    CLevel m_Level;
};

TEST_F(DemoCourseDropTest, AFixedFrameSequenceEndsTheSameBitForBit)
{
    const End first = Drop();
    const End second = Drop();
    EXPECT_EQ(std::memcmp(&first.m_PathPos, &second.m_PathPos, sizeof(D3DXVECTOR3)), 0);
    EXPECT_EQ(std::memcmp(&first.m_Velocity, &second.m_Velocity, sizeof(D3DXVECTOR3)), 0);
    EXPECT_EQ(first.m_bAirborne, second.m_bAirborne);

    // The object came down, ran up the slope (x 400 to 600, path distance
    // 390 to 590) and stands on it or on floor B at 60 beyond it.
    EXPECT_FALSE(first.m_bAirborne);
    EXPECT_GT(first.m_PathPos.x, 400.0f);
    const float x = first.m_PathPos.x + 10.0f;
    const float floorHeight = x < 600.0f ? (x - 400.0f) * 0.3f : 60.0f;
    EXPECT_NEAR(first.m_PathPos.y, floorHeight, 0.01f);
}
} // namespace

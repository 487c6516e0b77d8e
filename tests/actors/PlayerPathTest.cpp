// The player and its path: the mouse wheel's skip to the next ground either
// way, and a path over no floor, out of which nothing falls.

#include "PlayerFixture.h"

#include "input/StateByte.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
class PlayerPathTest : public PlayerFixture
{
protected:
    // One frame with the wheel turned up or down.
    void Wheel(u32 u32Direction)
    {
        g_Input.m_Mouse.m_u8State[u32Direction] = STATE_PRESSED;
        Frame();
        g_Input.m_Mouse.m_u8State[u32Direction] = STATE_UP;
    }
};

TEST_F(PlayerPathTest, TheWheelSkipsInStepsOf200ToTheFirstGroundAndNotPastThePathsEnds)
{
    // Ground at 0 under 0 to 100 and at 20 under 700 to 900; the path is
    // 1000 long.
    m_Floor.clear();
    AddFloor(m_Floor, 0.0f, 100.0f, 0.0f);
    AddFloor(m_Floor, 700.0f, 900.0f, 20.0f);
    m_Path.m_FloorRecords.clear();
    SetFloors(m_Floor);
    const struct
    {
        float from;
        u32 wheel;
        float to;
        float height;
    } cases[] = {
        {50.0f, MOUSE_WHEEL_UP, 850.0f, 20.0f},    // 250, 450, 650 have no ground
        {850.0f, MOUSE_WHEEL_DOWN, 50.0f, 0.0f},   // 650, 450, 250 neither
        {550.0f, MOUSE_WHEEL_UP, 750.0f, 20.0f},
        {950.0f, MOUSE_WHEEL_UP, 950.0f, -1.0f},   // none before the end
        {1000.0f, MOUSE_WHEEL_UP, 1000.0f, -1.0f}, // at the end already
        {0.0f, MOUSE_WHEEL_DOWN, 0.0f, -1.0f},     // at the start already
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.from);
        CPlayer& player = LoadPlayer("", c.from);
        Wheel(c.wheel);
        EXPECT_EQ(player.m_PathPos.x, c.to);
        if (c.height >= 0.0f)
        {
            EXPECT_EQ(player.m_PathPos.y, c.height);
        }
    }
}

TEST_F(PlayerPathTest, TheGroundIsTheHighestFloorPlaneUnderThePoint)
{
    AddFloor(m_Floor, 0.0f, 1000.0f, 35.0f);
    AddFloor(m_Floor, 400.0f, 600.0f, -10.0f);
    m_Path.m_FloorRecords.clear();
    SetFloors(m_Floor);
    const CPlayer& player = LoadPlayer();
    EXPECT_EQ(player.GetGroundHeight(500.0f, m_Path), 35.0f);
    m_Path.m_FloorRecords.clear();
    SetFloors({});
    EXPECT_EQ(player.GetGroundHeight(500.0f, m_Path), -FLT_MAX);
}

TEST_F(PlayerPathTest, APlayerFallingOnAPathOverNoFloorFallsOnAndLives)
{
    m_Path.m_FloorRecords.clear();
    SetFloors({});
    ASSERT_EQ(m_Path.m_f32FallLimit, -FLT_MAX);
    CPlayer& player = LoadPlayer();
    player.m_bAirborne = 1;
    Frames(100);
    EXPECT_LT(player.m_PathPos.y, -500.0f);
    EXPECT_FALSE(player.m_bDead);
}
} // namespace

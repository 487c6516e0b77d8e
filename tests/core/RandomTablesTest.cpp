/*
 * Tests CRandomTable, a fixed ring of precomputed values. Its cursor starts at -1, and Draw
 * advances it before each read, wrapping at SIZE. The tests also cover the global int, float and
 * direction tables, and the builders that fill a table from a generator seeded by the tick count.
 */
#include "core/RandomTables.h"

#include "platform/win32/MMSystem.h"
#include "platform/win32/RuntimeRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
DWORD FixedTicks()
{
    return 4242;
}

TEST(RandomTableTest, DrawCyclesThroughAllEntries)
{
    auto pTable = std::make_unique<CRandomTable<s32>>();
    for (s32 i = 0; i < CRandomTable<s32>::SIZE; ++i)
    {
        pTable->m_Values[i] = i * 3;
    }
    // Starting at -1 makes the first Draw land on index 0.
    EXPECT_EQ(pTable->m_s32Cursor, -1);
    EXPECT_EQ(pTable->Draw(), 0);
    for (s32 i = 1; i < CRandomTable<s32>::SIZE; ++i)
    {
        ASSERT_EQ(pTable->Draw(), i * 3);
    }
    // The 5001st draw is the first again.
    EXPECT_EQ(pTable->Draw(), 0);
    // SIZE + 1 draws wrap the cursor back to 0.
    EXPECT_EQ(pTable->m_s32Cursor, 0);
}

TEST(RandomTablesTest, GlobalTablesHaveIndependentCursors)
{
    const s32 intCursor = g_RandomIntTable.m_s32Cursor;
    const s32 floatCursor = g_RandomFloatTable.m_s32Cursor;
    const s32 directionCursor = g_RandomDirectionTable.m_s32Cursor;

    g_RandomIntTable.Draw();
    g_RandomIntTable.Draw();
    EXPECT_EQ(g_RandomIntTable.m_s32Cursor, (intCursor + 2) % CRandomTable<s32>::SIZE);
    EXPECT_EQ(g_RandomFloatTable.m_s32Cursor, floatCursor);
    EXPECT_EQ(g_RandomDirectionTable.m_s32Cursor, directionCursor);

    // The global tables are shared by every test in the program, so the cursor is put back.
    g_RandomIntTable.m_s32Cursor = intCursor;
}

TEST(RandomTablesTest, GlobalTablesHoldValuesOfTheirKind)
{
    for (s32 i = 0; i < CRandomTable<s32>::SIZE; ++i)
    {
        ASSERT_GE(g_RandomIntTable.m_Values[i], 0) << i;
        ASSERT_LE(g_RandomIntTable.m_Values[i], RUNTIME_RAND_MAX) << i;
        ASSERT_GE(g_RandomFloatTable.m_Values[i], 0.0f) << i;
        ASSERT_LE(g_RandomFloatTable.m_Values[i], 1.0f) << i;
        const D3DXVECTOR3& d = g_RandomDirectionTable.m_Values[i];
        ASSERT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.0f, 1e-5f) << i;
    }
}

struct ExpectedDirection
{
    f32 x, y, z;
};

// Built at 4242 ms, each table draws from the generator seeded with 4242:
// the integers are its values, the floats the same values over 32767, and
// each direction takes two of them as elevation and azimuth.
TEST(RandomTablesTest, BuildersDrawKnownValuesFromTheClock)
{
    auto pInts = std::make_unique<CRandomTable<s32>>();
    auto pFloats = std::make_unique<CRandomTable<f32>>();
    auto pDirections = std::make_unique<CRandomTable<D3DXVECTOR3>>();
    // A cursor of 17 shows that building resets it to -1.
    pInts->m_s32Cursor = 17;

    SetTickSource(FixedTicks);
    BuildRandomIntTable(*pInts);
    BuildRandomFloatTable(*pFloats);
    BuildRandomDirectionTable(*pDirections);
    // Cleared again so the fixed clock reaches no other test.
    SetTickSource(nullptr);

    const s32 ints[] = {13891, 22171, 8669, 6693, 17999};
    // Each float is the int at the same index over 32767: 13891 / 32767 = 0.42393.
    const f32 floats[] = {0.42393261f, 0.67662585f, 0.26456496f, 0.20426038f, 0.54930264f};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(pInts->m_Values[i], ints[i]) << i;
        EXPECT_FLOAT_EQ(pFloats->m_Values[i], floats[i]) << i;
    }
    // Elevations 2.6636 and 1.6623 rad, azimuths 4.2514 and 1.2834 rad.
    const ExpectedDirection directions[] = {{0.395014f, 0.795239f, 0.459956f}, {-0.025904f, -0.087639f, 0.995815f}};
    for (int i = 0; i < 2; ++i)
    {
        // Direction i takes floats 2i and 2i+1 times 2π as elevation e and azimuth a, giving (cos
        // e cos a, cos e sin a, sin e). For e = 0.42393 × 2π = 2.6636 that makes z = sin e =
        // 0.45996.
        const D3DXVECTOR3& d = pDirections->m_Values[i];
        EXPECT_NEAR(d.x, directions[i].x, 1e-5f) << i;
        EXPECT_NEAR(d.y, directions[i].y, 1e-5f) << i;
        EXPECT_NEAR(d.z, directions[i].z, 1e-5f) << i;
    }
    EXPECT_EQ(pInts->m_s32Cursor, -1);
    EXPECT_EQ(pFloats->m_s32Cursor, -1);
    EXPECT_EQ(pDirections->m_s32Cursor, -1);
}
} // namespace

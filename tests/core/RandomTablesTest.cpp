#include "core/RandomTables.h"

#include "core/MathHelpers.h"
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
    EXPECT_EQ(pTable->m_s32Cursor, -1);
    EXPECT_EQ(pTable->Draw(), 0);
    for (s32 i = 1; i < CRandomTable<s32>::SIZE; ++i)
    {
        ASSERT_EQ(pTable->Draw(), i * 3);
    }
    // The 5001st draw is the first again.
    EXPECT_EQ(pTable->Draw(), 0);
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

// With the same seed the three builders read the same sequence: the floats
// are the integers scaled by 1/32767, and each direction uses two of them.
TEST(RandomTablesTest, BuildersFollowTheSeededSequence)
{
    auto pInts = std::make_unique<CRandomTable<s32>>();
    auto pFloats = std::make_unique<CRandomTable<f32>>();
    auto pDirections = std::make_unique<CRandomTable<D3DXVECTOR3>>();
    pInts->m_s32Cursor = 17;

    SetTickSource(FixedTicks);
    BuildRandomIntTable(*pInts);
    BuildRandomFloatTable(*pFloats);
    BuildRandomDirectionTable(*pDirections);
    SetTickSource(nullptr);

    RuntimeSrand(4242);
    for (s32 i = 0; i < CRandomTable<s32>::SIZE; ++i)
    {
        ASSERT_EQ(pInts->m_Values[i], RuntimeRand()) << i;
        ASSERT_EQ(pFloats->m_Values[i], static_cast<f32>(pInts->m_Values[i]) * 3.0518509e-05f) << i;
    }
    EXPECT_EQ(pInts->m_s32Cursor, -1);
    EXPECT_EQ(pFloats->m_s32Cursor, -1);
    EXPECT_EQ(pDirections->m_s32Cursor, -1);

    for (s32 i = 0; i < 10; ++i)
    {
        const f32 a = static_cast<f32>(pInts->m_Values[2 * i]) * TWO_PI * (1.0f / 32767.0f);
        const f32 b = static_cast<f32>(pInts->m_Values[2 * i + 1]) * TWO_PI * (1.0f / 32767.0f);
        const D3DXVECTOR3& d = pDirections->m_Values[i];
        EXPECT_FLOAT_EQ(d.x, std::cos(a) * std::cos(b)) << i;
        EXPECT_FLOAT_EQ(d.y, std::cos(a) * std::sin(b)) << i;
        EXPECT_FLOAT_EQ(d.z, std::sin(a)) << i;
    }
}
} // namespace

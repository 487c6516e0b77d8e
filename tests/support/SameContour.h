#pragma once
// Two paths' contour data compared record by record: the same stretches over
// the same triangles, the same walls and the same fall limit, bit for bit.

#include "world/BSpline.h"

#include <gtest/gtest.h>

inline void ExpectSameContour(const CBSpline& expected, const CBSpline& actual)
{
    ASSERT_EQ(actual.m_FloorRecords.size(), expected.m_FloorRecords.size());
    for (size_t i = 0; i < expected.m_FloorRecords.size(); ++i)
    {
        const FloorRecord& want = expected.m_FloorRecords[i];
        const FloorRecord& record = actual.m_FloorRecords[i];
        ASSERT_EQ(record.m_f32Start, want.m_f32Start) << i;
        ASSERT_EQ(record.m_f32End, want.m_f32End) << i;
        ASSERT_EQ(record.m_Indices, want.m_Indices) << i;
        ASSERT_EQ(record.m_Triangles, want.m_Triangles) << i;
    }
    ASSERT_EQ(actual.m_WallRecords.size(), expected.m_WallRecords.size());
    for (size_t i = 0; i < expected.m_WallRecords.size(); ++i)
    {
        ASSERT_EQ(actual.m_WallRecords[i].m_f32Dist, expected.m_WallRecords[i].m_f32Dist) << i;
        ASSERT_EQ(actual.m_WallRecords[i].m_f32Bottom, expected.m_WallRecords[i].m_f32Bottom) << i;
        ASSERT_EQ(actual.m_WallRecords[i].m_f32Top, expected.m_WallRecords[i].m_f32Top) << i;
    }
    EXPECT_EQ(actual.m_f32FallLimit, expected.m_f32FallLimit);
}

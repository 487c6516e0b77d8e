#include "core/RandomTables.h"

#include "core/MathHelpers.h"
#include "platform/win32/MMSystem.h"
#include "platform/win32/RuntimeRandom.h"

#include <cmath>

namespace
{
// 1 / 32767 as a float (3.0518509e-05): the largest value maps to 1.
constexpr f32 RAND_SCALE = 1.0f / 32767.0f;

f32 RandomUnit()
{
    return static_cast<f32>(RuntimeRand()) * RAND_SCALE;
}

f32 RandomAngle()
{
    return static_cast<f32>(RuntimeRand()) * TWO_PI * RAND_SCALE;
}
} // namespace

CRandomTable<s32> g_RandomIntTable;
CRandomTable<f32> g_RandomFloatTable;
CRandomTable<D3DXVECTOR3> g_RandomDirectionTable;

void BuildRandomIntTable(CRandomTable<s32>& table)
{
    RuntimeSrand(timeGetTime());
    for (s32& value : table.m_Values)
    {
        value = RuntimeRand();
    }
    table.m_s32Cursor = -1;
}

void BuildRandomFloatTable(CRandomTable<f32>& table)
{
    RuntimeSrand(timeGetTime());
    for (f32& value : table.m_Values)
    {
        value = RandomUnit();
    }
    table.m_s32Cursor = -1;
}

void BuildRandomDirectionTable(CRandomTable<D3DXVECTOR3>& table)
{
    RuntimeSrand(timeGetTime());
    for (D3DXVECTOR3& direction : table.m_Values)
    {
        // Two statements, so that the elevation is drawn before the azimuth.
        const f32 f32Elevation = RandomAngle();
        const f32 f32Azimuth = RandomAngle();
        direction.x = std::cos(f32Elevation) * std::cos(f32Azimuth);
        direction.y = std::cos(f32Elevation) * std::sin(f32Azimuth);
        direction.z = std::sin(f32Elevation);
    }
    table.m_s32Cursor = -1;
}

namespace
{
// Definitions in one unit are initialised in order: the tables above exist
// before these run, integers first, then floats, then directions.
[[maybe_unused]] const bool s_bIntTableBuilt = (BuildRandomIntTable(g_RandomIntTable), true);
[[maybe_unused]] const bool s_bFloatTableBuilt = (BuildRandomFloatTable(g_RandomFloatTable), true);
[[maybe_unused]] const bool s_bDirectionTableBuilt =
    (BuildRandomDirectionTable(g_RandomDirectionTable), true);
} // namespace

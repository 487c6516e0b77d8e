#include "world/Level.h"

#include "world/LevelObject.h"

namespace
{
// How far from the player an object counts as far: along the path either
// way, above it and below it.
constexpr f32 FAR_ALONG_PATH = 700.0f;
constexpr f32 FAR_ABOVE = 500.0f;
constexpr f32 FAR_BELOW = 700.0f;
} // namespace

CLevelObject* g_pPlayer = nullptr;

bool CLevel::Clear()
{
    m_bUseBackwardsPath = 0;
    m_Gravity.Clear();
    m_f32Bounce = 0.5f;
    m_Platforms.clear();
    return CStdInterface::Clear();
}

bool IsFarFromPlayer(const CLevelObject* pObject)
{
    if (!g_pPlayer)
    {
        return false;
    }
    const f32 dx = g_pPlayer->m_PathPos.x - pObject->m_PathPos.x;
    const f32 dy = g_pPlayer->m_PathPos.y - pObject->m_PathPos.y;
    return dx <= -FAR_ALONG_PATH || dx >= FAR_ALONG_PATH || dy <= -FAR_ABOVE || dy >= FAR_BELOW;
}

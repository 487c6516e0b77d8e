/*
 * Builds keyframed animation sets and samples them. D3DXCreateKeyframedAnimationSet makes an empty
 * set. RegisterAnimationSRTKeys checks each frame's three key lists, copies them, and raises the
 * set's last tick. GetSRT turns a periodic position in seconds into ticks, finds the keys on
 * either side with a binary search, and interpolates between them. The period comes from the
 * latest key of any list, so GetPeriodicPosition wraps or clamps against the whole set, not
 * against one animation.
 */
#include "platform/d3dx9/ID3DXAnimationSet.h"

#include "platform/d3d9/D3D9Types.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The key before a tick and how far the tick lies towards the next key
// (0 .. 1); past either end, the end key alone.
template <typename TKey>
void FindKeys(const std::vector<TKey>& keys, float fTick, size_t& before, size_t& after, float& fBlend)
{
    // upper_bound finds the first key strictly later than the tick, so a tick equal to a key's
    // time lands on that key with blend 0. For keys at 0, 10 and 20, tick 15 gives after 2, before
    // 1 and blend 0.5; tick 10 gives before 1 and blend 0.
    const auto next = std::upper_bound(keys.begin(), keys.end(), fTick,
                                       [](float fValue, const TKey& key) { return fValue < key.Time; });
    // No key is at or before the tick, so the first key holds.
    if (next == keys.begin())
    {
        before = after = 0;
        fBlend = 0.0f;
        return;
    }
    // The tick is at or past the last key's time, so the last key holds.
    if (next == keys.end())
    {
        before = after = keys.size() - 1;
        fBlend = 0.0f;
        return;
    }
    after = static_cast<size_t>(next - keys.begin());
    before = after - 1;
    const float fSpan = keys[after].Time - keys[before].Time;
    // The blend is the fraction of the way from the earlier key to the later one, (tick − earlier
    // time) / span, with a guard against a zero span.
    fBlend = fSpan > 0.0f ? (fTick - keys[before].Time) / fSpan : 0.0f;
}

D3DXVECTOR3 SampleVector(const std::vector<D3DXKEY_VECTOR3>& keys, float fTick)
{
    size_t before = 0;
    size_t after = 0;
    float fBlend = 0.0f;
    FindKeys(keys, fTick, before, after, fBlend);
    D3DXVECTOR3 value;
    // Scale and translation interpolate linearly; with blend 0 the result is exactly the earlier
    // key.
    D3DXVec3Lerp(&value, &keys[before].Value, &keys[after].Value, fBlend);
    return value;
}

D3DXQUATERNION SampleRotation(const std::vector<D3DXKEY_QUATERNION>& keys, float fTick)
{
    size_t before = 0;
    size_t after = 0;
    float fBlend = 0.0f;
    FindKeys(keys, fTick, before, after, fBlend);
    D3DXQUATERNION value;
    // Rotation uses spherical interpolation between the two keys.
    D3DXQuaternionSlerp(&value, &keys[before].Value, &keys[after].Value, fBlend);
    return value;
}

template <typename TKey>
bool InTimeOrder(const TKey* pKeys, UINT u32Count)
{
    // Equal times pass; a key fails only if it is earlier than the key before it, because
    // FindKeys' binary search needs times that never decrease.
    for (UINT i = 1; i < u32Count; ++i)
    {
        if (pKeys[i].Time < pKeys[i - 1].Time)
        {
            return false;
        }
    }
    return true;
}
} // namespace

HRESULT D3DXCreateKeyframedAnimationSet(const char* pName, double dTicksPerSecond, D3DXPLAYBACK_TYPE playback,
                                        UINT u32NumAnimations, ID3DXAnimationSet** ppAnimationSet)
{
    // The negated test also rejects a NaN rate, which a plain <= 0 test would let through; the
    // rate later divides the last tick in Period().
    if (!ppAnimationSet || !(dTicksPerSecond > 0.0))
    {
        return D3DERR_INVALIDCALL;
    }
    *ppAnimationSet = new ID3DXAnimationSet(pName, dTicksPerSecond, playback, u32NumAnimations);
    return D3D_OK;
}

ID3DXAnimationSet::ID3DXAnimationSet(const char* pName, double dTicksPerSecond, D3DXPLAYBACK_TYPE playback,
                                     UINT u32Capacity)
    : m_Name(pName ? pName : ""), m_dTicksPerSecond(dTicksPerSecond), m_PlaybackType(playback),
      m_u32Capacity(u32Capacity)
{
    // Room for the declared number of animations; RegisterAnimationSRTKeys refuses any beyond it.
    m_Animations.reserve(u32Capacity);
}

double ID3DXAnimationSet::Period() const
{
    // The period runs from tick 0, not from the first key: keys from 10 to 40 ticks at 10 ticks a
    // second give 4 seconds.
    return m_fLastTick / m_dTicksPerSecond;
}

double ID3DXAnimationSet::GetPeriodicPosition(double dPosition) const
{
    const double dPeriod = Period();
    // A set whose keys all sit at tick 0, or that has no animations, has period 0 and maps every
    // position to 0; a NaN period also lands here.
    if (!(dPeriod > 0.0))
    {
        return 0.0;
    }
    if (m_PlaybackType == D3DXPLAY_ONCE)
    {
        // A set that plays once holds at its ends instead of wrapping.
        return std::clamp(dPosition, 0.0, dPeriod);
    }
    // fmod keeps the sign of the position, so a negative result is shifted up by one period: with
    // period 4, −1 becomes 3.
    const double dWrapped = std::fmod(dPosition, dPeriod);
    return dWrapped < 0.0 ? dWrapped + dPeriod : dWrapped;
}

HRESULT ID3DXAnimationSet::GetAnimationNameByIndex(UINT u32Animation, const char** ppName) const
{
    if (!ppName || u32Animation >= m_Animations.size())
    {
        return D3DERR_INVALIDCALL;
    }
    *ppName = m_Animations[u32Animation].m_Name.c_str();
    return D3D_OK;
}

HRESULT ID3DXAnimationSet::GetAnimationIndexByName(const char* pName, UINT* pIndex) const
{
    if (!pName || !pIndex)
    {
        return D3DERR_INVALIDCALL;
    }
    // Linear search by name; if two animations share a name, the first one wins.
    for (size_t i = 0; i < m_Animations.size(); ++i)
    {
        if (m_Animations[i].m_Name == pName)
        {
            *pIndex = static_cast<UINT>(i);
            return D3D_OK;
        }
    }
    return D3DERR_NOTFOUND;
}

HRESULT ID3DXAnimationSet::GetSRT(double dPeriodicPosition, UINT u32Animation, D3DXVECTOR3* pScale,
                                  D3DXQUATERNION* pRotation, D3DXVECTOR3* pTranslation) const
{
    if (u32Animation >= m_Animations.size())
    {
        return D3DERR_INVALIDCALL;
    }
    const Animation& animation = m_Animations[u32Animation];
    // Seconds become ticks, narrowed to float to match the keys' times: 1.5 s at 30 ticks a second
    // is tick 45.
    const float fTick = static_cast<float>(dPeriodicPosition * m_dTicksPerSecond);
    if (pScale)
    {
        *pScale = SampleVector(animation.m_ScaleKeys, fTick);
    }
    if (pRotation)
    {
        *pRotation = SampleRotation(animation.m_RotationKeys, fTick);
    }
    if (pTranslation)
    {
        *pTranslation = SampleVector(animation.m_TranslationKeys, fTick);
    }
    return D3D_OK;
}

HRESULT ID3DXAnimationSet::RegisterAnimationSRTKeys(const char* pName, UINT u32NumScaleKeys, UINT u32NumRotationKeys,
                                                    UINT u32NumTranslationKeys, const D3DXKEY_VECTOR3* pScaleKeys,
                                                    const D3DXKEY_QUATERNION* pRotationKeys,
                                                    const D3DXKEY_VECTOR3* pTranslationKeys, DWORD* pAnimationIndex)
{
    // Every check runs before anything changes, so a failing call leaves the set as it was.
    if (!pName || m_Animations.size() >= m_u32Capacity || u32NumScaleKeys == 0 || u32NumRotationKeys == 0 ||
        u32NumTranslationKeys == 0 || !pScaleKeys || !pRotationKeys || !pTranslationKeys ||
        !InTimeOrder(pScaleKeys, u32NumScaleKeys) || !InTimeOrder(pRotationKeys, u32NumRotationKeys) ||
        !InTimeOrder(pTranslationKeys, u32NumTranslationKeys))
    {
        return D3DERR_INVALIDCALL;
    }
    Animation& animation = m_Animations.emplace_back();
    animation.m_Name = pName;
    animation.m_ScaleKeys.assign(pScaleKeys, pScaleKeys + u32NumScaleKeys);
    animation.m_RotationKeys.assign(pRotationKeys, pRotationKeys + u32NumRotationKeys);
    animation.m_TranslationKeys.assign(pTranslationKeys, pTranslationKeys + u32NumTranslationKeys);
    // Only each list's last key is needed, because each list was checked to be in time order.
    m_fLastTick = std::max({m_fLastTick, pScaleKeys[u32NumScaleKeys - 1].Time,
                            pRotationKeys[u32NumRotationKeys - 1].Time,
                            pTranslationKeys[u32NumTranslationKeys - 1].Time});
    if (pAnimationIndex)
    {
        *pAnimationIndex = static_cast<DWORD>(m_Animations.size() - 1);
    }
    return D3D_OK;
}

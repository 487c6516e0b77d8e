#pragma once
// A keyframed animation set: for each animated frame (an "animation", named
// after the frame it moves), keys of scale, rotation and translation at times
// in ticks. Between two keys a rotation is interpolated along the shorter
// arc (slerp) and a scale or translation linearly; before the first key and
// after the last the nearest key holds. Sets are shared: several controllers
// can play one set, each at its own position.

#include "core/Types.h"
#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <string>
#include <vector>

enum D3DXPLAYBACK_TYPE
{
    D3DXPLAY_LOOP = 0,
    D3DXPLAY_ONCE = 1,
};

struct D3DXKEY_VECTOR3
{
    float Time; // ticks
    D3DXVECTOR3 Value;
};

struct D3DXKEY_QUATERNION
{
    float Time; // ticks
    D3DXQUATERNION Value;
};

class ID3DXAnimationSet : public CD3D9RefCounted
{
public:
    const char* GetName() const { return m_Name.c_str(); }
    // Seconds from the set's first tick to its last key. Virtual, so that
    // tests of what plays sets can stand in sets of their own.
    virtual double GetPeriod() { return Period(); }
    // A track position in seconds within the period: wrapped for a looping
    // set, held at the ends for one that plays once.
    double GetPeriodicPosition(double dPosition) const;
    double GetSourceTicksPerSecond() const { return m_dTicksPerSecond; }
    D3DXPLAYBACK_TYPE GetPlaybackType() const { return m_PlaybackType; }

    UINT GetNumAnimations() const { return static_cast<UINT>(m_Animations.size()); }
    HRESULT GetAnimationNameByIndex(UINT u32Animation, const char** ppName) const;
    HRESULT GetAnimationIndexByName(const char* pName, UINT* pIndex) const;
    // The pose of one animation at a periodic position in seconds. Any
    // output may be null.
    HRESULT GetSRT(double dPeriodicPosition, UINT u32Animation, D3DXVECTOR3* pScale, D3DXQUATERNION* pRotation,
                   D3DXVECTOR3* pTranslation) const;

    // Adds the keys of one frame; each list must hold at least one key, in
    // time order.
    HRESULT RegisterAnimationSRTKeys(const char* pName, UINT u32NumScaleKeys, UINT u32NumRotationKeys,
                                     UINT u32NumTranslationKeys, const D3DXKEY_VECTOR3* pScaleKeys,
                                     const D3DXKEY_QUATERNION* pRotationKeys,
                                     const D3DXKEY_VECTOR3* pTranslationKeys, DWORD* pAnimationIndex);

protected:
    // A set without animations, of one tick a second.
    ID3DXAnimationSet() = default;
    ~ID3DXAnimationSet() override = default;

private:
    friend HRESULT D3DXCreateKeyframedAnimationSet(const char* pName, double dTicksPerSecond,
                                                   D3DXPLAYBACK_TYPE playback, UINT u32NumAnimations,
                                                   ID3DXAnimationSet** ppAnimationSet);

    struct Animation
    {
        std::string m_Name;
        std::vector<D3DXKEY_VECTOR3> m_ScaleKeys;
        std::vector<D3DXKEY_QUATERNION> m_RotationKeys;
        std::vector<D3DXKEY_VECTOR3> m_TranslationKeys;
    };

    ID3DXAnimationSet(const char* pName, double dTicksPerSecond, D3DXPLAYBACK_TYPE playback, UINT u32Capacity);
    double Period() const;

    std::string m_Name;
    double m_dTicksPerSecond = 1.0;
    D3DXPLAYBACK_TYPE m_PlaybackType = D3DXPLAY_LOOP;
    UINT m_u32Capacity = 0;
    float m_fLastTick = 0.0f;
    std::vector<Animation> m_Animations;
};

// An empty set with room for the given number of animations; ticks per
// second must be above 0.
HRESULT D3DXCreateKeyframedAnimationSet(const char* pName, double dTicksPerSecond, D3DXPLAYBACK_TYPE playback,
                                        UINT u32NumAnimations, ID3DXAnimationSet** ppAnimationSet);

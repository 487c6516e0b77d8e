#pragma once
// The animation controller and its animation sets, as the game drives them:
// a set is put on a track, tracks are enabled, positioned and keyed (speed,
// weight and enable changes that start at a time and may take a while), and
// the controller is advanced by a time step. Callers hold counted
// references.
//
// Both are interfaces: the controller that poses a frame hierarchy belongs to
// the animated meshes, and every caller reaches it through these calls only.

#include "platform/d3d9/D3D9RefCounted.h"

// How a keyed change moves from the old value to the new one.
enum D3DXTRANSITION_TYPE
{
    D3DXTRANSITION_LINEAR = 0,
    D3DXTRANSITION_EASEINEASEOUT = 1,
};

// Names one keyed event.
typedef DWORD D3DXEVENTHANDLE;

class ID3DXAnimationCallbackHandler;

class ID3DXAnimationSet : public CD3D9RefCounted
{
public:
    // Length of one pass through the set, in seconds.
    virtual double GetPeriod() = 0;

protected:
    ID3DXAnimationSet() = default;
    ~ID3DXAnimationSet() override = default;
};

class ID3DXAnimationController : public CD3D9RefCounted
{
public:
    virtual UINT GetMaxNumAnimationSets() = 0;
    // A counted reference to set u32Index; fails past the sets.
    virtual HRESULT GetAnimationSet(UINT u32Index, ID3DXAnimationSet** ppAnimationSet) = 0;

    virtual HRESULT SetTrackAnimationSet(UINT u32Track, ID3DXAnimationSet* pAnimationSet) = 0;
    virtual HRESULT SetTrackEnable(UINT u32Track, BOOL bEnable) = 0;
    virtual HRESULT SetTrackPosition(UINT u32Track, double dPosition) = 0;

    // Removes every keyed event of the track that has not yet run out.
    virtual HRESULT UnkeyAllTrackEvents(UINT u32Track) = 0;
    // Each keys a change that starts at dStartTime on the controller's
    // clock; speed and weight reach their new value after dDuration.
    virtual D3DXEVENTHANDLE KeyTrackEnable(UINT u32Track, BOOL bNewEnable, double dStartTime) = 0;
    virtual D3DXEVENTHANDLE KeyTrackSpeed(UINT u32Track, float fNewSpeed, double dStartTime, double dDuration,
                                          D3DXTRANSITION_TYPE transition) = 0;
    virtual D3DXEVENTHANDLE KeyTrackWeight(UINT u32Track, float fNewWeight, double dStartTime, double dDuration,
                                           D3DXTRANSITION_TYPE transition) = 0;

    // Moves the clock, runs the keyed events it passes and poses the
    // hierarchy; the handler may be null.
    virtual HRESULT AdvanceTime(double dTimeDelta, ID3DXAnimationCallbackHandler* pCallbackHandler) = 0;
    // The clock back to 0, without posing.
    virtual HRESULT ResetTime() = 0;

protected:
    ID3DXAnimationController() = default;
    ~ID3DXAnimationController() override = default;
};

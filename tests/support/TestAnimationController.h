/*
 * Declares a fake D3DX animation controller and its sets. The sets exist only to report a period,
 * and every track call is stored in public fields for tests to read. The controller holds one
 * reference to each set it creates and hands out extra ones through GetAnimationSet. It releases
 * its own in a private destructor, so neither it nor its sets can be deleted from outside. Track
 * setters write into the two-slot m_Tracks, keying calls append CTestTrackEvent records, and
 * AdvanceTime and ResetTime only move m_dTime.
 */
#pragma once
// An animation controller that poses nothing and keeps what it was told:
// its tracks' sets, enables and positions, the keyed events of each track,
// and the time it was advanced by. Its sets have the periods the test gives.

#include "core/Types.h"
#include "platform/d3dx9/ID3DXAnimationController.h"

#include <string>
#include <vector>

class CTestAnimationSet : public ID3DXAnimationSet
{
public:
    explicit CTestAnimationSet(double dPeriod) : m_dPeriod(dPeriod) {}
    double GetPeriod() override { return m_dPeriod; }

private:
    // Private, so a set is ended through Release and never by delete.
    ~CTestAnimationSet() override = default;
    double m_dPeriod;
};

struct CTestTrackEvent
{
    std::string m_Kind; // "enable", "speed" or "weight"
    double m_dValue;
    double m_dStart;
    double m_dDuration;

    bool operator==(const CTestTrackEvent& other) const
    {
        return m_Kind == other.m_Kind && m_dValue == other.m_dValue && m_dStart == other.m_dStart &&
               m_dDuration == other.m_dDuration;
    }
};

struct CTestTrack
{
    ID3DXAnimationSet* m_pSet = nullptr; // not counted: the controller's sets outlive it
    bool m_bEnabled = false;
    // -1 until SetTrackPosition is called.
    double m_dPosition = -1.0;
    std::vector<CTestTrackEvent> m_Events;
};

class CTestAnimationController : public ID3DXAnimationController
{
public:
    // One set a period.
    explicit CTestAnimationController(const std::vector<double>& periods)
    {
        for (double dPeriod : periods)
        {
            // These references are the controller's own, released one by one in its destructor.
            m_Sets.push_back(new CTestAnimationSet(dPeriod));
        }
    }

    UINT GetMaxNumAnimationSets() override { return static_cast<UINT>(m_Sets.size()); }
    HRESULT GetAnimationSet(UINT u32Index, ID3DXAnimationSet** ppAnimationSet) override
    {
        // An out-of-range index fails without touching *ppAnimationSet.
        if (u32Index >= m_Sets.size())
        {
            return E_INVALIDARG;
        }
        // The caller gets a reference of its own and must Release it.
        m_Sets[u32Index]->AddRef();
        *ppAnimationSet = m_Sets[u32Index];
        return S_OK;
    }
    HRESULT SetTrackAnimationSet(UINT u32Track, ID3DXAnimationSet* pAnimationSet) override
    {
        // Only tracks 0 and 1 exist. The set is stored without AddRef.
        m_Tracks[u32Track].m_pSet = pAnimationSet;
        return S_OK;
    }
    HRESULT SetTrackEnable(UINT u32Track, BOOL bEnable) override
    {
        m_Tracks[u32Track].m_bEnabled = bEnable != FALSE;
        return S_OK;
    }
    HRESULT SetTrackPosition(UINT u32Track, double dPosition) override
    {
        m_Tracks[u32Track].m_dPosition = dPosition;
        return S_OK;
    }
    HRESULT UnkeyAllTrackEvents(UINT u32Track) override
    {
        m_Tracks[u32Track].m_Events.clear();
        return S_OK;
    }
    D3DXEVENTHANDLE KeyTrackEnable(UINT u32Track, BOOL bNewEnable, double dStartTime) override
    {
        // An enable key records 1 or 0 as its value and a duration of 0.
        return Key(u32Track, {"enable", bNewEnable ? 1.0 : 0.0, dStartTime, 0.0});
    }
    D3DXEVENTHANDLE KeyTrackSpeed(UINT u32Track, float fNewSpeed, double dStartTime, double dDuration,
                                  D3DXTRANSITION_TYPE transition) override
    {
        // Stays true only while every speed and weight key used ease-in-ease-out. One other
        // transition clears it for good.
        m_bAllEased = m_bAllEased && transition == D3DXTRANSITION_EASEINEASEOUT;
        return Key(u32Track, {"speed", fNewSpeed, dStartTime, dDuration});
    }
    D3DXEVENTHANDLE KeyTrackWeight(UINT u32Track, float fNewWeight, double dStartTime, double dDuration,
                                   D3DXTRANSITION_TYPE transition) override
    {
        m_bAllEased = m_bAllEased && transition == D3DXTRANSITION_EASEINEASEOUT;
        return Key(u32Track, {"weight", fNewWeight, dStartTime, dDuration});
    }
    HRESULT AdvanceTime(double dTimeDelta, ID3DXAnimationCallbackHandler* pCallbackHandler) override
    {
        // The callback handler is ignored, and the time only accumulates.
        m_dTime += dTimeDelta;
        return S_OK;
    }
    HRESULT ResetTime() override
    {
        m_dTime = 0.0;
        ++m_u32Resets;
        return S_OK;
    }

    // The references held by others: one is the test's own.
    ULONG References()
    {
        // AddRef and then Release returns the current count. E.g. the test plus one mesh holding
        // it gives 2.
        AddRef();
        return Release();
    }

    CTestTrack m_Tracks[2];
    std::vector<ID3DXAnimationSet*> m_Sets;
    double m_dTime = 0.0;
    u32 m_u32Resets = 0;
    bool m_bAllEased = true;

private:
    ~CTestAnimationController() override
    {
        for (ID3DXAnimationSet* pSet : m_Sets)
        {
            pSet->Release();
        }
    }

    D3DXEVENTHANDLE Key(UINT u32Track, const CTestTrackEvent& event)
    {
        m_Tracks[u32Track].m_Events.push_back(event);
        // Handles run 1, 2, 3… across both tracks and are never 0.
        return static_cast<D3DXEVENTHANDLE>(++m_u32Handles);
    }

    u32 m_u32Handles = 0;
};

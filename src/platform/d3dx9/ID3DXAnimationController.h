#pragma once
// Plays animation sets on tracks and writes the pose into the registered
// outputs (frame matrices, found by the frame's name).
//
// Each track plays one set at its own position, speed and weight and can be
// switched on and off. Keyed events change a track's speed or weight over a
// time (linearly or easing in and out), or its position or switch at a time;
// times are the controller's global time. AdvanceTime moves the global time
// and every enabled track's position (by the step times the track's speed),
// applies the events that are due, and poses every output that an enabled
// track of weight above 0 animates: the tracks' scales and translations
// weighted by the tracks' weights and divided by their sum, and their
// rotations likewise, each turned to the side of the first before they are
// added, then normalised. An output no track animates keeps its matrix.
//
// Nothing is allocated after creation: the events wait in a list of fixed
// capacity, in the order they were keyed, and leave it when done.
//
// The calls that display objects make are virtual, so that their tests can
// stand a recording controller of their own in its place.

#include "core/Types.h"
#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/ID3DXAnimationSet.h"

#include <string>
#include <vector>

enum D3DXTRANSITION_TYPE
{
    D3DXTRANSITION_LINEAR = 0,
    D3DXTRANSITION_EASEINEASEOUT = 1,
};

// Kept and handed back; both priorities blend alike.
enum D3DXPRIORITY_TYPE
{
    D3DXPRIORITY_LOW = 0,
    D3DXPRIORITY_HIGH = 1,
};

struct D3DXTRACK_DESC
{
    D3DXPRIORITY_TYPE Priority;
    float Weight;
    float Speed;
    double Position;
    BOOL Enable;
};

// Names a keyed event; 0 is no event.
typedef DWORD D3DXEVENTHANDLE;

// Called for the callback keys of animation sets; no set here has any, so
// the handler given to AdvanceTime is never called.
class ID3DXAnimationCallbackHandler;

class ID3DXAnimationController : public CD3D9RefCounted
{
public:
    UINT GetMaxNumAnimationOutputs() const { return m_u32MaxOutputs; }
    virtual UINT GetMaxNumAnimationSets() { return m_u32MaxSets; }
    UINT GetMaxNumTracks() const { return static_cast<UINT>(m_Tracks.size()); }
    UINT GetMaxNumEvents() const { return m_u32MaxEvents; }

    // The pose of the animations named pName goes into the matrix and, when
    // given, into the scale, rotation and translation as well.
    HRESULT RegisterAnimationOutput(const char* pName, D3DXMATRIX* pMatrix, D3DXVECTOR3* pScale,
                                    D3DXQUATERNION* pRotation, D3DXVECTOR3* pTranslation);

    // Holds a reference to each registered set. A set cannot be registered
    // twice, nor unregistered while a track plays it.
    HRESULT RegisterAnimationSet(ID3DXAnimationSet* pAnimationSet);
    HRESULT UnregisterAnimationSet(ID3DXAnimationSet* pAnimationSet);
    UINT GetNumAnimationSets() const { return static_cast<UINT>(m_Sets.size()); }
    // Both add a reference to the set handed out.
    virtual HRESULT GetAnimationSet(UINT u32Index, ID3DXAnimationSet** ppAnimationSet);
    HRESULT GetAnimationSetByName(const char* pName, ID3DXAnimationSet** ppAnimationSet);

    virtual HRESULT AdvanceTime(double dTimeDelta, ID3DXAnimationCallbackHandler* pCallbackHandler);
    // The global time goes back to 0; keyed events keep their distance from
    // it, and the tracks keep their positions.
    virtual HRESULT ResetTime();
    double GetTime() const { return m_dTime; }

    // The set must be registered (or null: the track plays nothing).
    virtual HRESULT SetTrackAnimationSet(UINT u32Track, ID3DXAnimationSet* pAnimationSet);
    // Adds a reference to the set handed out, which may be null.
    HRESULT GetTrackAnimationSet(UINT u32Track, ID3DXAnimationSet** ppAnimationSet);
    HRESULT SetTrackPriority(UINT u32Track, D3DXPRIORITY_TYPE priority);
    HRESULT SetTrackSpeed(UINT u32Track, float fSpeed);
    HRESULT SetTrackWeight(UINT u32Track, float fWeight);
    virtual HRESULT SetTrackPosition(UINT u32Track, double dPosition);
    virtual HRESULT SetTrackEnable(UINT u32Track, BOOL bEnable);
    HRESULT SetTrackDesc(UINT u32Track, const D3DXTRACK_DESC* pDesc);
    HRESULT GetTrackDesc(UINT u32Track, D3DXTRACK_DESC* pDesc) const;

    // Each returns 0 when the track does not exist or every event slot is
    // taken. A speed or weight event moves from the value the track has when
    // the event starts to the new one over the duration.
    virtual D3DXEVENTHANDLE KeyTrackSpeed(UINT u32Track, float fNewSpeed, double dStartTime, double dDuration,
                                          D3DXTRANSITION_TYPE transition);
    virtual D3DXEVENTHANDLE KeyTrackWeight(UINT u32Track, float fNewWeight, double dStartTime, double dDuration,
                                           D3DXTRANSITION_TYPE transition);
    D3DXEVENTHANDLE KeyTrackPosition(UINT u32Track, double dNewPosition, double dStartTime);
    virtual D3DXEVENTHANDLE KeyTrackEnable(UINT u32Track, BOOL bNewEnable, double dStartTime);
    HRESULT UnkeyEvent(D3DXEVENTHANDLE hEvent);
    virtual HRESULT UnkeyAllTrackEvents(UINT u32Track);

    // A controller with the new limits, the same outputs and sets, the same
    // time and the settings of the tracks both have; no events. The limits
    // must hold what this controller holds.
    HRESULT CloneAnimationController(UINT u32MaxNumAnimationOutputs, UINT u32MaxNumAnimationSets,
                                     UINT u32MaxNumTracks, UINT u32MaxNumEvents,
                                     ID3DXAnimationController** ppAnimController);

protected:
    // A controller without outputs, sets, tracks or events.
    ID3DXAnimationController() = default;
    ~ID3DXAnimationController() override;

private:
    friend HRESULT D3DXCreateAnimationController(UINT u32MaxNumAnimationOutputs, UINT u32MaxNumAnimationSets,
                                                 UINT u32MaxNumTracks, UINT u32MaxNumEvents,
                                                 ID3DXAnimationController** ppAnimController);

    struct Output
    {
        std::string m_Name;
        D3DXMATRIX* m_pMatrix;
        D3DXVECTOR3* m_pScale;
        D3DXQUATERNION* m_pRotation;
        D3DXVECTOR3* m_pTranslation;
    };

    // A registered set and, for each of its animations, the output it poses
    // (-1: none).
    struct RegisteredSet
    {
        ID3DXAnimationSet* m_pSet;
        std::vector<s32> m_Outputs;
    };

    struct Track
    {
        s32 m_s32Set = -1; // index into m_Sets
        D3DXPRIORITY_TYPE m_Priority = D3DXPRIORITY_HIGH;
        float m_fWeight = 1.0f;
        float m_fSpeed = 1.0f;
        double m_dPosition = 0.0;
        bool m_bEnable = false;
    };

    enum EEventType : u8
    {
        EVENT_SPEED,
        EVENT_WEIGHT,
        EVENT_POSITION,
        EVENT_ENABLE,
    };

    struct Event
    {
        D3DXEVENTHANDLE m_hHandle = 0;
        UINT m_u32Track = 0;
        EEventType m_Type = EVENT_SPEED;
        D3DXTRANSITION_TYPE m_Transition = D3DXTRANSITION_LINEAR;
        bool m_bStarted = false;
        double m_dStart = 0.0;
        double m_dDuration = 0.0;
        double m_dTarget = 0.0;
        double m_dFrom = 0.0; // the track's value when the event started
    };

    // What the tracks add up to for one output in one step.
    struct Blend
    {
        float m_fWeight;
        D3DXVECTOR3 m_Scale;
        D3DXQUATERNION m_Rotation;
        D3DXVECTOR3 m_Translation;
    };

    ID3DXAnimationController(UINT u32MaxOutputs, UINT u32MaxSets, UINT u32MaxTracks, UINT u32MaxEvents);

    D3DXEVENTHANDLE AddEvent(UINT u32Track, EEventType type, double dTarget, double dStart, double dDuration,
                             D3DXTRANSITION_TYPE transition);
    void MapOutputs(RegisteredSet& set) const;
    void ApplyEvents();
    void Pose();

    UINT m_u32MaxOutputs = 0;
    UINT m_u32MaxSets = 0;
    UINT m_u32MaxEvents = 0;
    double m_dTime = 0.0;
    D3DXEVENTHANDLE m_hNextHandle = 1;
    std::vector<Output> m_Outputs;
    std::vector<RegisteredSet> m_Sets;
    std::vector<Track> m_Tracks;
    std::vector<Event> m_Events; // capacity m_u32MaxEvents
    std::vector<Blend> m_Blends; // one per output slot
};

HRESULT D3DXCreateAnimationController(UINT u32MaxNumAnimationOutputs, UINT u32MaxNumAnimationSets,
                                      UINT u32MaxNumTracks, UINT u32MaxNumEvents,
                                      ID3DXAnimationController** ppAnimController);

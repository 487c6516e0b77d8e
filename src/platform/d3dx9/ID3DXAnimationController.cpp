/*
 * Blends keyframed animation sets into the matrices of named outputs over time. Each set is
 * registered with a reference held and has its animations mapped by name to outputs. Each of a
 * fixed number of tracks points at one set by index and carries its own speed, weight, position
 * and enable flag. AdvanceTime moves the global time and the enabled tracks, applies due events
 * that ramp speed or weight or set position or enable, and then Pose samples each contributing
 * track and writes a weighted average of scale, rotation and translation to every output it
 * reaches. A set cannot be unregistered while a track holds it.
 */
#include "platform/d3dx9/ID3DXAnimationController.h"

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/ID3DXAnimationSet.h"

#include <algorithm>
#include <cstring>

namespace
{
// How far an event has come, 0 .. 1, after its transition's curve.
double Progress(double dTime, double dStart, double dDuration, D3DXTRANSITION_TYPE transition)
{
    // A zero, negative or NaN duration makes the change immediate.
    if (!(dDuration > 0.0))
    {
        return 1.0;
    }
    // The result is 0 before the start and 1 after the end, and easing uses smoothstep: start 2,
    // duration 4 and time 3 give s = 0.25, or 0.15625 eased.
    const double s = std::clamp((dTime - dStart) / dDuration, 0.0, 1.0);
    return transition == D3DXTRANSITION_EASEINEASEOUT ? s * s * (3.0 - 2.0 * s) : s;
}

// Scale, then rotation, then translation, for row vectors.
void ComposeSRT(D3DXMATRIX& out, const D3DXVECTOR3& scale, const D3DXQUATERNION& rotation,
                const D3DXVECTOR3& translation)
{
    // Rows 0 to 2 of the rotation matrix are its rotated axes, so scaling row i by the i-th scale
    // component gives S × R for row vectors, and row 3 then carries the translation; for example,
    // scale (2,1,1) doubles the first row.
    D3DXMatrixRotationQuaternion(&out, &rotation);
    for (u32 u32Col = 0; u32Col < 3; ++u32Col)
    {
        out.m[0][u32Col] *= scale.x;
        out.m[1][u32Col] *= scale.y;
        out.m[2][u32Col] *= scale.z;
    }
    out.m[3][0] = translation.x;
    out.m[3][1] = translation.y;
    out.m[3][2] = translation.z;
}
} // namespace

HRESULT D3DXCreateAnimationController(UINT u32MaxNumAnimationOutputs, UINT u32MaxNumAnimationSets,
                                      UINT u32MaxNumTracks, UINT u32MaxNumEvents,
                                      ID3DXAnimationController** ppAnimController)
{
    if (!ppAnimController)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppAnimController = nullptr;
    // Tracks are sized once, at creation, and a controller without any could never pose anything.
    if (u32MaxNumTracks == 0)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppAnimController =
        new ID3DXAnimationController(u32MaxNumAnimationOutputs, u32MaxNumAnimationSets, u32MaxNumTracks, u32MaxNumEvents);
    return D3D_OK;
}

// m_Tracks is filled to its maximum at once, and m_Blends to the output maximum, so that Pose can
// index blends by output without resizing; the other vectors only reserve, and their sizes are
// checked against the limits as they fill.
ID3DXAnimationController::ID3DXAnimationController(UINT u32MaxOutputs, UINT u32MaxSets, UINT u32MaxTracks,
                                                   UINT u32MaxEvents)
    : m_u32MaxOutputs(u32MaxOutputs), m_u32MaxSets(u32MaxSets), m_u32MaxEvents(u32MaxEvents), m_Tracks(u32MaxTracks),
      m_Blends(u32MaxOutputs)
{
    m_Outputs.reserve(u32MaxOutputs);
    m_Sets.reserve(u32MaxSets);
    m_Events.reserve(u32MaxEvents);
}

ID3DXAnimationController::~ID3DXAnimationController()
{
    // Each registered set holds one reference, taken at registration.
    for (RegisteredSet& set : m_Sets)
    {
        set.m_pSet->Release();
    }
}

// --- Outputs and sets -----------------------------------------------------------

HRESULT ID3DXAnimationController::RegisterAnimationOutput(const char* pName, D3DXMATRIX* pMatrix, D3DXVECTOR3* pScale,
                                                          D3DXQUATERNION* pRotation, D3DXVECTOR3* pTranslation)
{
    // Past the maximum, registration fails rather than outgrow m_Blends, which Pose indexes by
    // output.
    if (!pName || !pMatrix || m_Outputs.size() >= m_u32MaxOutputs)
    {
        return D3DERR_INVALIDCALL;
    }
    m_Outputs.push_back({pName, pMatrix, pScale, pRotation, pTranslation});
    // Every set is remapped, since the new output may take animations that matched nothing before.
    for (RegisteredSet& set : m_Sets)
    {
        MapOutputs(set);
    }
    return D3D_OK;
}

void ID3DXAnimationController::MapOutputs(RegisteredSet& set) const
{
    // -1 marks an animation with no output of its name, and Pose skips it; the first output with a
    // matching name wins.
    set.m_Outputs.assign(set.m_pSet->GetNumAnimations(), -1);
    for (UINT u32Animation = 0; u32Animation < set.m_pSet->GetNumAnimations(); ++u32Animation)
    {
        const char* pName = nullptr;
        set.m_pSet->GetAnimationNameByIndex(u32Animation, &pName);
        for (size_t i = 0; i < m_Outputs.size(); ++i)
        {
            if (m_Outputs[i].m_Name == pName)
            {
                set.m_Outputs[u32Animation] = static_cast<s32>(i);
                break;
            }
        }
    }
}

HRESULT ID3DXAnimationController::RegisterAnimationSet(ID3DXAnimationSet* pAnimationSet)
{
    if (!pAnimationSet || m_Sets.size() >= m_u32MaxSets)
    {
        return D3DERR_INVALIDCALL;
    }
    // A set is registered at most once, so its index in m_Sets identifies it.
    for (const RegisteredSet& set : m_Sets)
    {
        if (set.m_pSet == pAnimationSet)
        {
            return D3DERR_INVALIDCALL;
        }
    }
    pAnimationSet->AddRef();
    m_Sets.push_back({pAnimationSet, {}});
    MapOutputs(m_Sets.back());
    return D3D_OK;
}

HRESULT ID3DXAnimationController::UnregisterAnimationSet(ID3DXAnimationSet* pAnimationSet)
{
    const auto found = std::find_if(m_Sets.begin(), m_Sets.end(),
                                    [&](const RegisteredSet& set) { return set.m_pSet == pAnimationSet; });
    if (found == m_Sets.end())
    {
        return D3DERR_INVALIDCALL;
    }
    const s32 s32Index = static_cast<s32>(found - m_Sets.begin());
    // Tracks refer to sets by index, so a set that a track uses cannot be removed.
    for (const Track& track : m_Tracks)
    {
        if (track.m_s32Set == s32Index)
        {
            return D3DERR_INVALIDCALL;
        }
    }
    // Erasing shifts the later sets down by one, and the tracks follow: with sets A, B and C,
    // removing B moves a track on C from index 2 to 1.
    for (Track& track : m_Tracks)
    {
        track.m_s32Set -= track.m_s32Set > s32Index ? 1 : 0;
    }
    found->m_pSet->Release();
    m_Sets.erase(found);
    return D3D_OK;
}

HRESULT ID3DXAnimationController::GetAnimationSet(UINT u32Index, ID3DXAnimationSet** ppAnimationSet)
{
    // On success, the caller gets its own reference and must release it.
    if (!ppAnimationSet || u32Index >= m_Sets.size())
    {
        return D3DERR_INVALIDCALL;
    }
    *ppAnimationSet = m_Sets[u32Index].m_pSet;
    (*ppAnimationSet)->AddRef();
    return D3D_OK;
}

HRESULT ID3DXAnimationController::GetAnimationSetByName(const char* pName, ID3DXAnimationSet** ppAnimationSet)
{
    if (!ppAnimationSet || !pName)
    {
        return D3DERR_INVALIDCALL;
    }
    for (UINT i = 0; i < m_Sets.size(); ++i)
    {
        // Takes the first set whose name matches, with a case-sensitive comparison.
        if (std::strcmp(m_Sets[i].m_pSet->GetName(), pName) == 0)
        {
            return GetAnimationSet(i, ppAnimationSet);
        }
    }
    *ppAnimationSet = nullptr;
    return D3DERR_NOTFOUND;
}

// --- Time -----------------------------------------------------------------------

HRESULT ID3DXAnimationController::AdvanceTime(double dTimeDelta, ID3DXAnimationCallbackHandler* pCallbackHandler)
{
    // Only enabled tracks move, each by its own speed: a delta of 0.5 at speed 2 moves a track by
    // 1.0.
    m_dTime += dTimeDelta;
    for (Track& track : m_Tracks)
    {
        if (track.m_bEnable)
        {
            track.m_dPosition += dTimeDelta * track.m_fSpeed;
        }
    }
    // Events see the new time and track positions, and Pose runs after them, so any speed, weight,
    // position or enable change made this frame shows at once.
    ApplyEvents();
    Pose();
    return D3D_OK;
}

HRESULT ID3DXAnimationController::ResetTime()
{
    for (Event& event : m_Events)
    {
        // Pending events keep their distance from now, so at time 10 an event at 12 moves to 2;
        // track positions are left unchanged.
        event.m_dStart -= m_dTime;
    }
    m_dTime = 0.0;
    return D3D_OK;
}

void ID3DXAnimationController::ApplyEvents()
{
    for (Event& event : m_Events)
    {
        // Events still in the future wait; due ones apply in the order they were added, so a later
        // one on the same field wins.
        if (event.m_dStart > m_dTime)
        {
            continue;
        }
        // AddEvent checked the track index against m_Tracks, whose size never changes.
        Track& track = m_Tracks[event.m_u32Track];
        switch (event.m_Type)
        {
        case EVENT_SPEED:
        case EVENT_WEIGHT:
        {
            float& fValue = event.m_Type == EVENT_SPEED ? track.m_fSpeed : track.m_fWeight;
            if (!event.m_bStarted)
            {
                // The ramp starts from the value the track has when the event first applies, not
                // when it was keyed.
                event.m_dFrom = fValue;
                event.m_bStarted = true;
            }
            const double dProgress = Progress(m_dTime, event.m_dStart, event.m_dDuration, event.m_Transition);
            fValue = static_cast<float>(event.m_dFrom + (event.m_dTarget - event.m_dFrom) * dProgress);
            // A zero handle marks a finished event; the erase below removes it, after which its
            // handle unkeys nothing.
            event.m_hHandle = dProgress >= 1.0 ? 0 : event.m_hHandle;
            break;
        }
        // For example, target 5 at start 2, with time 2.5 and speed 2, puts the track at 6.
        case EVENT_POSITION:
            // The track has moved on since the event's time.
            track.m_dPosition = event.m_dTarget + (m_dTime - event.m_dStart) * track.m_fSpeed;
            event.m_hHandle = 0;
            break;
        case EVENT_ENABLE:
            // Enable events carry 1.0 or 0.0 as their target.
            track.m_bEnable = event.m_dTarget != 0.0;
            event.m_hHandle = 0;
            break;
        }
    }
    m_Events.erase(std::remove_if(m_Events.begin(), m_Events.end(), [](const Event& event) { return event.m_hHandle == 0; }),
                   m_Events.end());
}

void ID3DXAnimationController::Pose()
{
    for (size_t i = 0; i < m_Outputs.size(); ++i)
    {
        // Every output's weight is cleared first; an output that no track reaches this frame keeps
        // the matrix it had before.
        m_Blends[i].m_fWeight = 0.0f;
    }
    for (const Track& track : m_Tracks)
    {
        // A track adds nothing when its weight is zero, negative or NaN, or when it has no set.
        if (!track.m_bEnable || track.m_s32Set < 0 || !(track.m_fWeight > 0.0f))
        {
            continue;
        }
        const RegisteredSet& set = m_Sets[static_cast<size_t>(track.m_s32Set)];
        // Each track samples its set at the position that the set's GetPeriodicPosition gives for
        // the track's position.
        const double dPosition = set.m_pSet->GetPeriodicPosition(track.m_dPosition);
        for (UINT u32Animation = 0; u32Animation < set.m_Outputs.size(); ++u32Animation)
        {
            const s32 s32Output = set.m_Outputs[u32Animation];
            if (s32Output < 0)
            {
                continue;
            }
            D3DXVECTOR3 scale;
            D3DXQUATERNION rotation;
            D3DXVECTOR3 translation;
            set.m_pSet->GetSRT(dPosition, u32Animation, &scale, &rotation, &translation);
            Blend& blend = m_Blends[static_cast<size_t>(s32Output)];
            const float w = track.m_fWeight;
            // The first contribution starts the sums, so its rotation also fixes the sign that
            // later ones are aligned to.
            if (blend.m_fWeight == 0.0f)
            {
                blend = {w, scale * w, rotation * w, translation * w};
                continue;
            }
            // q and -q are one rotation: add the one on the same side.
            const float fSide = D3DXQuaternionDot(&blend.m_Rotation, &rotation) < 0.0f ? -w : w;
            // The sums are weighted and divided by the total below: translations (0,0,0) at weight
            // 1 and (4,0,0) at weight 3 give (3,0,0).
            blend.m_fWeight += w;
            blend.m_Scale += scale * w;
            blend.m_Rotation += rotation * fSide;
            blend.m_Translation += translation * w;
        }
    }
    for (size_t i = 0; i < m_Outputs.size(); ++i)
    {
        Blend& blend = m_Blends[i];
        if (blend.m_fWeight == 0.0f)
        {
            continue;
        }
        const D3DXVECTOR3 scale = blend.m_Scale / blend.m_fWeight;
        const D3DXVECTOR3 translation = blend.m_Translation / blend.m_fWeight;
        D3DXQUATERNION rotation;
        // Normalizing the weighted quaternion sum removes the total weight, so the rotation needs
        // no division.
        D3DXQuaternionNormalize(&rotation, &blend.m_Rotation);
        const Output& output = m_Outputs[i];
        ComposeSRT(*output.m_pMatrix, scale, rotation, translation);
        // The component pointers are optional; only the matrix is required at registration.
        if (output.m_pScale)
        {
            *output.m_pScale = scale;
        }
        if (output.m_pRotation)
        {
            *output.m_pRotation = rotation;
        }
        if (output.m_pTranslation)
        {
            *output.m_pTranslation = translation;
        }
    }
}

// --- Tracks ---------------------------------------------------------------------

HRESULT ID3DXAnimationController::SetTrackAnimationSet(UINT u32Track, ID3DXAnimationSet* pAnimationSet)
{
    if (u32Track >= m_Tracks.size())
    {
        return D3DERR_INVALIDCALL;
    }
    s32 s32Index = -1;
    // A null set leaves -1 and clears the track, while any other set must already be registered.
    // The track takes no reference of its own, because the registration keeps the set alive.
    for (size_t i = 0; i < m_Sets.size() && pAnimationSet; ++i)
    {
        s32Index = m_Sets[i].m_pSet == pAnimationSet ? static_cast<s32>(i) : s32Index;
    }
    if (pAnimationSet && s32Index < 0)
    {
        return D3DERR_INVALIDCALL;
    }
    m_Tracks[u32Track].m_s32Set = s32Index;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::GetTrackAnimationSet(UINT u32Track, ID3DXAnimationSet** ppAnimationSet)
{
    if (u32Track >= m_Tracks.size() || !ppAnimationSet)
    {
        return D3DERR_INVALIDCALL;
    }
    // A track with no set yields null and no reference.
    const s32 s32Set = m_Tracks[u32Track].m_s32Set;
    *ppAnimationSet = s32Set < 0 ? nullptr : m_Sets[static_cast<size_t>(s32Set)].m_pSet;
    if (*ppAnimationSet)
    {
        (*ppAnimationSet)->AddRef();
    }
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackPriority(UINT u32Track, D3DXPRIORITY_TYPE priority)
{
    if (u32Track >= m_Tracks.size())
    {
        return D3DERR_INVALIDCALL;
    }
    m_Tracks[u32Track].m_Priority = priority;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackSpeed(UINT u32Track, float fSpeed)
{
    if (u32Track >= m_Tracks.size())
    {
        return D3DERR_INVALIDCALL;
    }
    m_Tracks[u32Track].m_fSpeed = fSpeed;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackWeight(UINT u32Track, float fWeight)
{
    if (u32Track >= m_Tracks.size())
    {
        return D3DERR_INVALIDCALL;
    }
    m_Tracks[u32Track].m_fWeight = fWeight;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackPosition(UINT u32Track, double dPosition)
{
    if (u32Track >= m_Tracks.size())
    {
        return D3DERR_INVALIDCALL;
    }
    // The new position is first sampled by the Pose inside the next AdvanceTime, after that call's
    // own advance.
    m_Tracks[u32Track].m_dPosition = dPosition;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackEnable(UINT u32Track, BOOL bEnable)
{
    if (u32Track >= m_Tracks.size())
    {
        return D3DERR_INVALIDCALL;
    }
    // Any nonzero BOOL enables the track.
    m_Tracks[u32Track].m_bEnable = bEnable != FALSE;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackDesc(UINT u32Track, const D3DXTRACK_DESC* pDesc)
{
    if (u32Track >= m_Tracks.size() || !pDesc)
    {
        return D3DERR_INVALIDCALL;
    }
    Track& track = m_Tracks[u32Track];
    track.m_Priority = pDesc->Priority;
    track.m_fWeight = pDesc->Weight;
    track.m_fSpeed = pDesc->Speed;
    track.m_dPosition = pDesc->Position;
    track.m_bEnable = pDesc->Enable != FALSE;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::GetTrackDesc(UINT u32Track, D3DXTRACK_DESC* pDesc) const
{
    if (u32Track >= m_Tracks.size() || !pDesc)
    {
        return D3DERR_INVALIDCALL;
    }
    const Track& track = m_Tracks[u32Track];
    *pDesc = {track.m_Priority, track.m_fWeight, track.m_fSpeed, track.m_dPosition, track.m_bEnable ? TRUE : FALSE};
    return D3D_OK;
}

// --- Events ---------------------------------------------------------------------

D3DXEVENTHANDLE ID3DXAnimationController::AddEvent(UINT u32Track, EEventType type, double dTarget, double dStart,
                                                   double dDuration, D3DXTRANSITION_TYPE transition)
{
    // 0 is the failure value, which UnkeyEvent rejects, and the queue never grows past the maximum
    // set at creation.
    if (u32Track >= m_Tracks.size() || m_Events.size() >= m_u32MaxEvents)
    {
        return 0;
    }
    Event event;
    event.m_hHandle = m_hNextHandle++;
    // The counter skips 0 when it wraps, so a keyed event's handle is never mistaken for a failure
    // or a finished event.
    if (m_hNextHandle == 0)
    {
        m_hNextHandle = 1;
    }
    event.m_u32Track = u32Track;
    event.m_Type = type;
    event.m_Transition = transition;
    event.m_dStart = dStart;
    event.m_dDuration = dDuration;
    event.m_dTarget = dTarget;
    m_Events.push_back(event);
    return event.m_hHandle;
}

D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackSpeed(UINT u32Track, float fNewSpeed, double dStartTime,
                                                        double dDuration, D3DXTRANSITION_TYPE transition)
{
    return AddEvent(u32Track, EVENT_SPEED, fNewSpeed, dStartTime, dDuration, transition);
}

D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackWeight(UINT u32Track, float fNewWeight, double dStartTime,
                                                         double dDuration, D3DXTRANSITION_TYPE transition)
{
    return AddEvent(u32Track, EVENT_WEIGHT, fNewWeight, dStartTime, dDuration, transition);
}

D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackPosition(UINT u32Track, double dNewPosition, double dStartTime)
{
    // Position and enable events have no ramp, so each applies whole on the first AdvanceTime at
    // or after its start.
    return AddEvent(u32Track, EVENT_POSITION, dNewPosition, dStartTime, 0.0, D3DXTRANSITION_LINEAR);
}

D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackEnable(UINT u32Track, BOOL bNewEnable, double dStartTime)
{
    return AddEvent(u32Track, EVENT_ENABLE, bNewEnable ? 1.0 : 0.0, dStartTime, 0.0, D3DXTRANSITION_LINEAR);
}

HRESULT ID3DXAnimationController::UnkeyEvent(D3DXEVENTHANDLE hEvent)
{
    const auto found = std::find_if(m_Events.begin(), m_Events.end(),
                                    [&](const Event& event) { return event.m_hHandle == hEvent; });
    // 0 is refused, since it marks either a failed key or a finished event.
    if (hEvent == 0 || found == m_Events.end())
    {
        return D3DERR_INVALIDCALL;
    }
    m_Events.erase(found);
    return D3D_OK;
}

HRESULT ID3DXAnimationController::UnkeyAllTrackEvents(UINT u32Track)
{
    if (u32Track >= m_Tracks.size())
    {
        return D3DERR_INVALIDCALL;
    }
    // Removes the track's pending events, including ramps in progress, which then stop at their
    // current value.
    m_Events.erase(std::remove_if(m_Events.begin(), m_Events.end(),
                                  [&](const Event& event) { return event.m_u32Track == u32Track; }),
                   m_Events.end());
    return D3D_OK;
}

// --- Cloning --------------------------------------------------------------------

HRESULT ID3DXAnimationController::CloneAnimationController(UINT u32MaxNumAnimationOutputs,
                                                           UINT u32MaxNumAnimationSets, UINT u32MaxNumTracks,
                                                           UINT u32MaxNumEvents,
                                                           ID3DXAnimationController** ppAnimController)
{
    if (!ppAnimController)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppAnimController = nullptr;
    // The clone must have room for all outputs and sets; with fewer tracks, the extra tracks are
    // dropped, and pending events are not carried over.
    if (u32MaxNumAnimationOutputs < m_Outputs.size() || u32MaxNumAnimationSets < m_Sets.size() ||
        u32MaxNumTracks == 0)
    {
        return D3DERR_INVALIDCALL;
    }
    ID3DXAnimationController* pClone = new ID3DXAnimationController(u32MaxNumAnimationOutputs, u32MaxNumAnimationSets,
                                                                     u32MaxNumTracks, u32MaxNumEvents);
    // Outputs keep their pointers, so both controllers write the same matrices; each set's
    // name-to-output map is copied too and stays valid, because the outputs are the same and in
    // the same order.
    pClone->m_Outputs = m_Outputs;
    pClone->m_Sets = m_Sets;
    // The clone's destructor releases every set, so it takes references of its own.
    for (RegisteredSet& set : pClone->m_Sets)
    {
        set.m_pSet->AddRef();
    }
    for (size_t i = 0; i < pClone->m_Tracks.size() && i < m_Tracks.size(); ++i)
    {
        pClone->m_Tracks[i] = m_Tracks[i];
    }
    // The clone's time continues from this controller's time, so events keyed on it use the same
    // clock.
    pClone->m_dTime = m_dTime;
    *ppAnimController = pClone;
    return D3D_OK;
}

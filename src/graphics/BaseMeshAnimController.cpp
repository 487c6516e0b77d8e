/*
 * Reads animation sets from a data buffer and steps through their frames by the application clock.
 * ParseAnimSet reads a set's options, then calls ParseFrame until the next word is not "gbox".
 * GetCurrentMesh moves m_u32Frame and m_fFrameStart on each time it is asked, and hands the end of
 * a set that does not loop to FinishSet, which may switch to the next set. SetAnimSet and
 * FinishSet both time a new set from the clock's current time. m_AnimSets must hold at least one
 * set before GetCurrentMesh runs, since it indexes m_u32Set directly.
 */
#include "graphics/BaseMeshAnimController.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/Timer.h"
#include "graphics/GBoxMesh.h"

namespace
{
constexpr float DEFAULT_FRAME_DURATION = 1.0f / 60.0f;

// Adds every frame's duration: two frames of 0.25 give 0.5, and frames all of duration 0 give 0.
float SetLength(const GBoxAnimSet& set)
{
    float fLength = 0.0f;
    for (const GBoxAnimFrame& frame : set.m_Frames)
    {
        fLength += frame.m_fDuration;
    }
    return fLength;
}
} // namespace

bool BaseMeshAnimController::ParseAnimSet(CDataBuffer& buffer)
{
    if (!buffer.IsToken("anim_set"))
    {
        return false;
    }
    GBoxAnimSet set;
    set.m_bLoop = buffer.IsToken("loop") ? buffer.ReadBool() : true;
    // By default a set's next set is its own index, the place it is about to take in m_AnimSets
    // (the third set read gets 2), so FinishSet keeps it on its last frame.
    set.m_u32NextSet = buffer.IsToken("next_set") ? buffer.GetU32() : static_cast<u32>(m_AnimSets.size());
    // ParseFrame does the reading and appends each frame, so the loop body is empty.
    while (ParseFrame(buffer, set))
    {
    }
    if (set.m_Frames.empty())
    {
        FatalError("BaseMeshAnimController: Animation set contains no frames");
    }
    m_AnimSets.push_back(std::move(set));
    m_bActive = true;
    return true;
}

bool BaseMeshAnimController::ParseFrame(CDataBuffer& buffer, GBoxAnimSet& set)
{
    if (!buffer.IsToken("gbox"))
    {
        return false;
    }
    GBoxAnimFrame frame;
    FindAsset<CGBoxMesh>(g_AssetRegistry, buffer.GetString(), frame.m_pMesh, true);
    frame.m_fDuration = buffer.IsToken("duration") ? buffer.GetFloat() : DEFAULT_FRAME_DURATION;
    set.m_Frames.push_back(frame);
    return true;
}

CGBoxMesh* BaseMeshAnimController::GetCurrentMesh()
{
    const GBoxAnimSet& set = m_AnimSets[m_u32Set];
    const float fNow = g_Timer.GetTime();
    // With every duration 0 a looping set would go round for ever.
    if (set.m_bLoop && SetLength(set) <= 0.0f)
    {
        m_u32Frame = 0;
        m_fFrameStart = fNow;
        return set.m_Frames[0].m_pMesh;
    }
    // Long steps skip frames; what a step leaves over stays in the frame
    // start, so the animation keeps its pace.
    while (fNow - m_fFrameStart >= set.m_Frames[m_u32Frame].m_fDuration)
    {
        // With two frames of 0.25 in a looping set, start 0 and now 0.6: frame 1 starts at 0.25,
        // frame 0 again at 0.5, and 0.1 < 0.25 ends the loop.
        m_fFrameStart += set.m_Frames[m_u32Frame].m_fDuration;
        if (++m_u32Frame < set.m_Frames.size())
        {
            continue;
        }
        if (set.m_bLoop)
        {
            m_u32Frame = 0;
            continue;
        }
        // The loop must end here: it still reads the old set, and m_fFrameStart lies past that
        // set's last frame.
        FinishSet(fNow);
        break;
    }
    // m_AnimSets is indexed again because FinishSet may have changed m_u32Set, and `set` still
    // names the old set.
    return m_AnimSets[m_u32Set].m_Frames[m_u32Frame].m_pMesh;
}

void BaseMeshAnimController::FinishSet(float fNow)
{
    const GBoxAnimSet& set = m_AnimSets[m_u32Set];
    m_u32Frame = static_cast<u32>(set.m_Frames.size()) - 1;
    m_bFinished = true;
    // A next set past the sets is refused like any other: this one stays.
    if (set.m_u32NextSet != m_u32Set && set.m_u32NextSet < m_AnimSets.size())
    {
        m_u32Set = set.m_u32NextSet;
        // The new set starts at the current time, not at the time left over from the old one.
        m_fFrameStart = fNow;
        m_u32Frame = 0;
        m_bFinished = false;
    }
}

void BaseMeshAnimController::SetAnimSet(u32 u32Set)
{
    // Asking again for the set already playing does not restart it, so a caller may ask every
    // update.
    if (u32Set == m_u32Set || u32Set >= m_AnimSets.size())
    {
        return;
    }
    m_u32Set = u32Set;
    m_fFrameStart = g_Timer.GetTime();
    m_u32Frame = 0;
    m_bFinished = false;
}

#pragma once
// The flip-book animation of G-box figures, embedded in every 3D display
// object: sets of frames, each frame a G-box mesh shown for a time. Every
// animation update of the display object asks for the current frame's mesh
// and draws that one. Read inside a display object's block:
//
//     BaseMeshAnimController
//         anim_set loop True
//             gbox walk_0 duration 0.25
//             gbox walk_1 duration 0.25
//         anim_set loop False next_set 0
//             gbox jump duration 0.5
//
// "loop" defaults to true, "next_set" to the set itself, "duration" to
// 1/60 s. The first word that is not "anim_set" ends the sets.
//
// Time is the application clock, which runs on while the game is paused: the
// first step after a pause skips the frames the pause covered.

#include "core/Types.h"

#include <vector>

class CDataBuffer;
class CGBoxMesh;

struct GBoxAnimFrame
{
    CGBoxMesh* m_pMesh = nullptr; // not owned
    float m_fDuration = 0.0f;     // seconds
};

struct GBoxAnimSet
{
    std::vector<GBoxAnimFrame> m_Frames;
    u32 m_u32NextSet = 0;
    bool m_bLoop = true;
};

class BaseMeshAnimController
{
public:
    BaseMeshAnimController() = default;

    // One set; false, with nothing read, when the word is not "anim_set". A
    // set without frames ends the program.
    bool ParseAnimSet(CDataBuffer& buffer);
    // One frame of the set; false when the word is not "gbox". A G-box mesh
    // that is not registered ends the program.
    bool ParseFrame(CDataBuffer& buffer, GBoxAnimSet& set);

    // Moves on by the clock and returns the mesh to draw. A looping set of
    // no length at all shows its first frame.
    CGBoxMesh* GetCurrentMesh();
    // Starts set u32Set at its first frame. The set playing keeps its frame
    // and timing; a set that does not exist is refused.
    void SetAnimSet(u32 u32Set);

    std::vector<GBoxAnimSet> m_AnimSets;
    float m_fFrameStart = 0.0f; // clock seconds at which the current frame began
    u32 m_u32Set = 0;
    u32 m_u32Frame = 0;
    bool m_bActive = false;   // sets were read: the display object swaps meshes
    bool m_bFinished = false; // a set that does not loop stopped on its last frame

private:
    // At the end of a set that does not loop: the last frame stays, and the
    // next set, when it is another one that exists, starts at its first.
    void FinishSet(float fNow);
};

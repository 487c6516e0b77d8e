#pragma once
// A recording of keys for a whole run of the game, as a text file of timed
// steps, one a line:
//
//     # comment
//     120 down Right      the key goes down before frame 120
//     +30 up Right        30 frames after the step before
//     +0 tap Return       down, and up again TAP_FRAMES later
//     +10 mark main-menu  a named moment, after that frame
//
// Keys are SDL's key names ("Right", "Left Shift", "Return", "D"). The steps
// are pushed as SDL key events, so the game reads them through its own input
// path, as it reads a player's keys.

#include "core/Types.h"

#include <string>
#include <vector>

struct KeyStep
{
    enum Kind
    {
        KEY_DOWN,
        KEY_UP,
        MARK,
    };
    u32 m_u32Frame = 0;
    Kind m_Kind = MARK;
    // The SDL scan code of a key step; the moment's name of a mark.
    int m_nScancode = 0;
    std::string m_Name;
};

class CKeyRecording
{
public:
    // Frames between the down and the up of a tap.
    static constexpr u32 TAP_FRAMES = 2;

    // False, with the line and what is wrong with it in Error(), when the
    // file is missing or a line does not read.
    bool Load(const std::string& path);
    bool Parse(const std::string& text);
    const std::string& Error() const { return m_Error; }

    // In frame order; a key's up at the frame of its down comes after it.
    const std::vector<KeyStep>& Steps() const { return m_Steps; }
    u32 LastFrame() const { return m_Steps.empty() ? 0 : m_Steps.back().m_u32Frame; }

private:
    bool ParseLine(const std::string& line, u32* pFrame);

    std::vector<KeyStep> m_Steps;
    std::string m_Error;
};

// The key step as the window system would report it.
void PushKeyStep(const KeyStep& step);

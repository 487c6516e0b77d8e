/*
 * Turns a key-recording text into a frame-ordered list of steps, and single steps into SDL
 * keyboard events. Load reads the whole file and hands it to Parse. Parse clears earlier steps and
 * errors, then feeds each line, minus its comment, to ParseLine along with one running frame
 * counter. It sorts the result by frame at the end. PushKeyStep queues one step at a time as an
 * SDL key event.
 */
#include "support/KeyRecording.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <sstream>

bool CKeyRecording::Load(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
    {
        m_Error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str());
}

bool CKeyRecording::Parse(const std::string& text)
{
    m_Steps.clear();
    m_Error.clear();
    std::istringstream lines(text);
    std::string line;
    // Frame of the last step read. Relative frames count from it, and absolute frames may not fall
    // below it.
    u32 u32Frame = 0;
    for (u32 u32Line = 1; std::getline(lines, line); ++u32Line)
    {
        // find returns npos on a line without '#', and substr(0, npos) keeps the whole line.
        if (!ParseLine(line.substr(0, line.find('#')), &u32Frame))
        {
            m_Error = "line " + std::to_string(u32Line) + ": " + m_Error;
            return false;
        }
    }
    // A tap's up may fall after steps written below it.
    std::stable_sort(m_Steps.begin(), m_Steps.end(),
                     [](const KeyStep& a, const KeyStep& b) { return a.m_u32Frame < b.m_u32Frame; });
    return true;
}

bool CKeyRecording::ParseLine(const std::string& line, u32* pFrame)
{
    std::istringstream words(line);
    std::string frame;
    std::string action;
    if (!(words >> frame))
    {
        // A blank or comment-only line has no words and is accepted without a step.
        return true;
    }
    std::string name;
    words >> action >> std::ws;
    std::getline(words, name);
    // Drops trailing blanks and a CR from Windows line ends. A name that is all blanks ends up
    // empty, because npos + 1 is 0.
    name.erase(name.find_last_not_of(" \t\r") + 1);

    const bool bRelative = frame[0] == '+';
    const std::string digits = bRelative ? frame.substr(1) : frame;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
    {
        m_Error = "no frame in \"" + frame + "\"";
        return false;
    }
    const u32 u32Number = static_cast<u32>(std::stoul(digits));
    // Equal frames are allowed, so several steps can share a frame. Only going backward is
    // refused.
    if (!bRelative && u32Number < *pFrame)
    {
        m_Error = "frame " + frame + " comes before the step above it";
        return false;
    }
    *pFrame = bRelative ? *pFrame + u32Number : u32Number;
    if (name.empty())
    {
        m_Error = "\"" + action + "\" names nothing";
        return false;
    }

    KeyStep step;
    step.m_u32Frame = *pFrame;
    step.m_Name = name;
    if (action == "mark")
    {
        m_Steps.push_back(step);
        return true;
    }
    step.m_nScancode = SDL_GetScancodeFromName(name.c_str());
    if (step.m_nScancode == SDL_SCANCODE_UNKNOWN)
    {
        m_Error = "no key is called \"" + name + "\"";
        return false;
    }
    if (action == "down" || action == "up")
    {
        step.m_Kind = action == "down" ? KeyStep::KEY_DOWN : KeyStep::KEY_UP;
        m_Steps.push_back(step);
        return true;
    }
    if (action == "tap")
    {
        step.m_Kind = KeyStep::KEY_DOWN;
        m_Steps.push_back(step);
        step.m_Kind = KeyStep::KEY_UP;
        // A tap at frame 150 gives a down at 150 and an up at 152. The sort in Parse moves that up
        // past any steps written later for 150 or 151.
        step.m_u32Frame += TAP_FRAMES;
        m_Steps.push_back(step);
        return true;
    }
    m_Error = "no action \"" + action + "\"";
    return false;
}

void PushKeyStep(const KeyStep& step)
{
    const bool bDown = step.m_Kind == KeyStep::KEY_DOWN;
    const SDL_Scancode scancode = static_cast<SDL_Scancode>(step.m_nScancode);
    // Zeroed first, so every field not set below, such as modifiers and repeat, reads as 0.
    SDL_Event event = {};
    event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

#include "core/Config.h"

#include "core/DataBuffer.h"
#include "core/Log.h"
#include "core/StringHelpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// g_Config is built with the other engine globals, in their order (app/EngineGlobals.cpp).

namespace
{
// Tab is no separator here, and no character is a token of its own.
constexpr const char* CONFIG_SEPARATORS = ": ,";

constexpr DisplayMode DEFAULT_FULL_SCREEN_MODE = {800, 600, 1, 0, 32, 0};
constexpr DisplayMode DEFAULT_WINDOWED_MODE = {640, 480, 0, 0, 32, 0};
constexpr float DEFAULT_SOUND_VOLUME = 1.0f;
constexpr float DEFAULT_MUSIC_VOLUME = 0.65f;
constexpr float DEFAULT_DIFFICULTY = 0.5f;
constexpr float MIN_READ_VOLUME = 0.001f;

// In action order: the arrows, D, A and S; the stick, buttons 2, 0 and 1.
constexpr u16 DEFAULT_KEYBOARD_BINDINGS[CConfig::NUM_BINDINGS] = {0x1C8, 0x1CB, 0x1D0, 0x1CD, 0x120, 0x11E, 0x11F};
constexpr u16 DEFAULT_JOYPAD_BINDINGS[CConfig::NUM_BINDINGS] = {0x323, 0x321, 0x322, 0x320, 0x302, 0x300, 0x301};

// Constant-initialised, so that the input layer may install its names from
// a static initialiser, whatever order the units run them in.
const CConfig::BindingNames* s_pBindingNames = nullptr;

void InitBindingNames()
{
    if (s_pBindingNames)
    {
        s_pBindingNames->pfnInit();
    }
}

// The action a token names, or NUM_BINDINGS.
u32 FindAction(const std::string& token)
{
    if (!s_pBindingNames)
    {
        return CConfig::NUM_BINDINGS;
    }
    for (u32 i = 0; i < CConfig::NUM_BINDINGS; ++i)
    {
        if (CDataBuffer::CompareToken(token.c_str(), s_pBindingNames->pActionNames[i].c_str()))
        {
            return i;
        }
    }
    return CConfig::NUM_BINDINGS;
}

// The player's own file, not a script: a value that is no number, or none
// that a float holds, is kept as strtod reads it, for the limits to deal
// with; it never ends the game.
float ReadSettingNumber(CDataBuffer& buffer)
{
    return static_cast<float>(std::strtod(buffer.GetString().c_str(), nullptr));
}

// A volume read from the file: anything that is no number at or above the
// least volume (NaN included) is the least volume.
float LimitReadVolume(float fVolume)
{
    if (!(fVolume >= MIN_READ_VOLUME))
    {
        return MIN_READ_VOLUME;
    }
    return fVolume > 1.0f ? 1.0f : fVolume;
}

float LimitWrittenVolume(float fVolume)
{
    if (!(fVolume >= 0.0f))
    {
        return 0.0f;
    }
    return fVolume > 1.0f ? 1.0f : fVolume;
}

void Append(std::string& text, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

void Append(std::string& text, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    text += line;
}

void AppendMode(std::string& text, const char* header, const DisplayMode& mode)
{
    Append(text, "\n%s\n", header);
    Append(text, "VSync: %d\n", mode.VSync ? 1 : 0);
    Append(text, "Width: %u\n", static_cast<unsigned>(mode.Width));
    Append(text, "Height: %u\n", static_cast<unsigned>(mode.Height));
    Append(text, "Bits_Per_Pixel: %u\n", static_cast<unsigned>(mode.BitsPerPixel));
    Append(text, "Refresh_Rate: %u\n", static_cast<unsigned>(mode.RefreshRate));
}

void AppendVolume(std::string& text, const char* header, float fVolume)
{
    // %g prints as a stream prints a float by default: six significant
    // digits, no trailing zeros.
    Append(text, "\n%s\nVolume: %g\n", header, static_cast<double>(LimitWrittenVolume(fVolume)));
}

void AppendBindings(std::string& text, const char* header, const u16* pBindings)
{
    Append(text, "\n%s\n", header);
    if (!s_pBindingNames)
    {
        return;
    }
    for (u32 i = 0; i < CConfig::NUM_BINDINGS; ++i)
    {
        const std::string* pName = s_pBindingNames->pfnInputName(pBindings[i]);
        // A name the reader cannot take back would cost the bindings after
        // it as well: without its line the action comes back at its default.
        if (pName && CConfig::CanKeepInputName(*pName))
        {
            text += s_pBindingNames->pActionNames[i] + ": \"" + *pName + "\"\n";
        }
    }
}
} // namespace

CConfig::CConfig()
    : m_bStartWindowed(false), m_fSoundVolume(0.0f), m_fDefaultSoundVolume(0.0f), m_fMusicVolume(0.0f),
      m_fDefaultMusicVolume(0.0f), m_fGamma(0.0f), m_fDifficulty(0.0f)
{
    CStdInterface::Clear();
    SetDefaults();
}

CConfig::~CConfig()
{
    // The game's exit-time release runs after this and must not write the
    // file again from the devices' torn-down state.
    CStdInterface::Clear();
}

bool CConfig::Clear()
{
    CStdInterface::Clear();
    SetDefaults();
    return false;
}

void CConfig::SetDefaults()
{
    m_DefaultFullScreenMode = DEFAULT_FULL_SCREEN_MODE;
    m_DefaultWindowedMode = DEFAULT_WINDOWED_MODE;
    m_FullScreenMode = m_DefaultFullScreenMode;
    m_WindowedMode = m_DefaultWindowedMode;
    m_bStartWindowed = false;
    m_fDefaultSoundVolume = m_fSoundVolume = DEFAULT_SOUND_VOLUME;
    m_fDefaultMusicVolume = m_fMusicVolume = DEFAULT_MUSIC_VOLUME;
    m_fDifficulty = DEFAULT_DIFFICULTY;
    SetDefaultBindings();
}

void CConfig::SetDefaultBindings()
{
    for (u32 i = 0; i < NUM_BINDINGS; ++i)
    {
        m_u16DefaultKeyboardBindings[i] = m_u16KeyboardBindings[i] = DEFAULT_KEYBOARD_BINDINGS[i];
        m_u16DefaultJoypadBindings[i] = m_u16JoypadBindings[i] = DEFAULT_JOYPAD_BINDINGS[i];
    }
}

void CConfig::SetBindingNames(const BindingNames* pNames)
{
    s_pBindingNames = pNames;
}

bool CConfig::CanKeepInputName(const std::string& name)
{
    return name.find(';') == std::string::npos;
}

DisplayMode* CConfig::GetDisplayMode(bool bFullScreen, int which)
{
    if (bFullScreen)
    {
        return which == 1 ? &m_FullScreenMode : &m_DefaultFullScreenMode;
    }
    return which == 1 ? &m_WindowedMode : &m_DefaultWindowedMode;
}

bool CConfig::Load(const char* fileName)
{
    if (m_bInit)
    {
        return false;
    }
    m_bReady = true;
    m_FileName = fileName ? fileName : "";
    // Binding names mean nothing without the name lists.
    InitBindingNames();
    CDataBuffer buffer;
    if (!buffer.Load(m_FileName.c_str(), CONFIG_SEPARATORS, nullptr))
    {
        return true;
    }
    Read(buffer);
    m_bInit = true;
    return true;
}

void CConfig::Read(CDataBuffer& buffer)
{
    while (!buffer.m_bEnd)
    {
        if (buffer.IsToken("[Display_Full]"))
        {
            ReadMode(buffer, m_FullScreenMode);
        }
        else if (buffer.IsToken("[Display_Windowed]"))
        {
            ReadMode(buffer, m_WindowedMode);
        }
        else if (buffer.IsToken("[Startup_Mode]"))
        {
            ReadStartup(buffer);
        }
        else if (buffer.IsToken("[Input_Keyboard]"))
        {
            ReadBindings(buffer, m_u16KeyboardBindings, KEYBOARD_DEVICE, false);
        }
        else if (buffer.IsToken("[Input_Joypad]"))
        {
            ReadBindings(buffer, m_u16JoypadBindings, JOYPAD_DEVICE, true);
        }
        else if (buffer.IsToken("[Music_Volume]"))
        {
            ReadVolume(buffer, m_fMusicVolume);
        }
        else if (buffer.IsToken("[Sound_Volume]"))
        {
            ReadVolume(buffer, m_fSoundVolume);
        }
        else if (buffer.IsToken("[Game_Settings]"))
        {
            // No keys: its lines are skipped like any stray token.
        }
        else if (buffer.IsToken("[General_Settings]"))
        {
            ReadGeneral(buffer);
        }
        else
        {
            buffer.NextToken();
        }
    }
}

void CConfig::ReadMode(CDataBuffer& buffer, DisplayMode& mode)
{
    for (;;)
    {
        if (buffer.IsToken("VSync"))
        {
            mode.VSync = buffer.ReadBool() ? 1 : 0;
        }
        else if (buffer.IsToken("Width"))
        {
            mode.Width = buffer.GetU16();
        }
        else if (buffer.IsToken("Height"))
        {
            mode.Height = buffer.GetU16();
        }
        else if (buffer.IsToken("Bits_Per_Pixel"))
        {
            mode.BitsPerPixel = buffer.GetU8();
        }
        else if (buffer.IsToken("Refresh_Rate"))
        {
            mode.RefreshRate = buffer.GetU8();
        }
        else
        {
            return;
        }
    }
}

void CConfig::ReadStartup(CDataBuffer& buffer)
{
    while (buffer.IsToken("Start_Full_Screen"))
    {
        m_bStartWindowed = !buffer.ReadBool();
    }
}

void CConfig::ReadBindings(CDataBuffer& buffer, u16* pBindings, u16 u16Device, bool bUnknownBindsNothing)
{
    for (;;)
    {
        const u32 u32Action = buffer.m_bEnd ? NUM_BINDINGS : FindAction(buffer.GetToken());
        if (u32Action == NUM_BINDINGS)
        {
            return;
        }
        buffer.NextToken();
        u8 u8Index = 0;
        const bool bKnown = s_pBindingNames->pfnFindInputCode(buffer.GetString(), &u8Index);
        // An unknown name under the joypad would otherwise be index 0, the
        // first button: it binds nothing.
        if (bKnown || !bUnknownBindsNothing)
        {
            pBindings[u32Action] = static_cast<u16>(u16Device + u8Index);
        }
    }
}

void CConfig::ReadVolume(CDataBuffer& buffer, float& fVolume)
{
    while (buffer.IsToken("Volume"))
    {
        fVolume = LimitReadVolume(ReadSettingNumber(buffer));
    }
}

void CConfig::ReadGeneral(CDataBuffer& buffer)
{
    for (;;)
    {
        if (buffer.IsToken("Difficulty"))
        {
            m_fDifficulty = ReadSettingNumber(buffer);
        }
        else if (buffer.IsToken("Gamma"))
        {
            m_fGamma = ReadSettingNumber(buffer);
        }
        else if (buffer.IsToken("InputDevice"))
        {
            m_InputDevice = buffer.GetString();
        }
        else
        {
            return;
        }
    }
}

std::string CConfig::Write() const
{
    DisplayMode live = {};
    const bool bLive = m_pfnLiveDisplayMode && m_pfnLiveDisplayMode(&live);
    const bool bFullScreen = bLive ? live.FullScreen != 0 : !m_bStartWindowed;

    std::string text;
    Append(text, "\n[Startup_Mode]\nStart_Full_Screen: %d\n", bFullScreen ? 1 : 0);
    AppendMode(text, "[Display_Full]", bLive && bFullScreen ? live : m_FullScreenMode);
    AppendMode(text, "[Display_Windowed]", bLive && !bFullScreen ? live : m_WindowedMode);
    AppendVolume(text, "[Music_Volume]", m_fMusicVolume);
    AppendVolume(text, "[Sound_Volume]", m_fSoundVolume);
    text += "\n[General_Settings]\n";
    // A pair of quotes with nothing between reads as no token at all, and
    // the next header would be taken for the device: no name, no line.
    if (!m_InputDevice.empty())
    {
        text += "InputDevice: \"" + m_InputDevice + "\"\n";
    }
    AppendBindings(text, "[Input_Keyboard]", m_u16KeyboardBindings);
    AppendBindings(text, "[Input_Joypad]", m_u16JoypadBindings);
    return text;
}

bool CConfig::Save()
{
    if (!m_bReady)
    {
        return false;
    }
    InitBindingNames();
    std::string failure;
    if (!WriteFileReplacing(m_FileName, Write(), failure))
    {
        g_Log.Write("CConfig::Save", failure.c_str(), 0);
        return false;
    }
    return true;
}

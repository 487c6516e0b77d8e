#pragma once
// The user's settings, kept in "config.ini": the full-screen and windowed
// display modes, whether the game starts windowed, the volumes, the input
// device and the key and joypad bindings of the seven actions. Read once at
// start-up with defaults for whatever the file does not say, and written back
// whole, in one fixed form, at exit.

#include "core/DisplayMode.h"
#include "core/StdInterface.h"
#include "core/Types.h"

#include <string>

class CDataBuffer;

class CConfig : public CStdInterface
{
public:
    static constexpr u32 NUM_BINDINGS = 7;
    // The device bytes of the keyboard's and the joypad's input codes.
    static constexpr u16 KEYBOARD_DEVICE = 0x100;
    static constexpr u16 JOYPAD_DEVICE = 0x300;

    // How bindings are worded in the file: the names of the actions and of
    // the inputs, which are the input layer's. It installs them before the
    // entry point runs (input/ConfigBindingNames.cpp); without them no
    // binding is read or written.
    struct BindingNames
    {
        // Builds the input names on its first call; called before any name
        // is looked up.
        void (*pfnInit)();
        // NUM_BINDINGS names, in action order.
        const std::string* pActionNames;
        // The name of an input code; null when it has none.
        const std::string* (*pfnInputName)(u16 u16Code);
        // The index byte of the named input; false when no list holds it.
        bool (*pfnFindInputCode)(const std::string& name, u8* pIndex);
    };

    // The display as it is now: false while there is none; otherwise its
    // mode, whose FullScreen flag tells whether it fills the screen.
    typedef bool (*PFN_LIVE_DISPLAY_MODE)(DisplayMode* pMode);

    CConfig();
    ~CConfig();
    CConfig(const CConfig&) = delete;
    CConfig& operator=(const CConfig&) = delete;

    // Both flags false, then the defaults.
    bool Clear() override;

    // False, doing nothing, once a file was read. Otherwise the name is kept
    // for Save and the file read; a file that cannot be read leaves the
    // defaults and is no error. A "VSync" or "Start_Full_Screen" value that
    // is no boolean is fatal.
    bool Load(const char* fileName);
    // Rewrites the whole file through a temporary one renamed over it: false
    // when the configuration is not in use or the file cannot be written, and
    // then the old file is left as it was and the failure logged.
    bool Save();
    void SetDefaults();
    void SetDefaultBindings();
    // The full-screen or windowed mode: the live one when which is 1, the
    // default otherwise.
    DisplayMode* GetDisplayMode(bool bFullScreen, int which);

    // Save writes the display's current mode where there is a display: the
    // display sets this once it exists. Without it, Save writes the stored
    // modes and starts full screen unless m_bStartWindowed is set.
    void SetLiveDisplayModeSource(PFN_LIVE_DISPLAY_MODE pfnSource) { m_pfnLiveDisplayMode = pfnSource; }

    // For every configuration alike; null: none.
    static void SetBindingNames(const BindingNames* pNames);

    // Whether the file can hold a binding to the input of that name: the
    // reader takes a ';' for the start of a comment even between quotes, and
    // loses the rest of the line and the lines after it with it.
    static bool CanKeepInputName(const std::string& name);

    DisplayMode m_FullScreenMode;
    DisplayMode m_DefaultFullScreenMode;
    DisplayMode m_WindowedMode;
    DisplayMode m_DefaultWindowedMode;
    bool m_bStartWindowed;
    u16 m_u16KeyboardBindings[NUM_BINDINGS];
    u16 m_u16DefaultKeyboardBindings[NUM_BINDINGS];
    u16 m_u16JoypadBindings[NUM_BINDINGS];
    u16 m_u16DefaultJoypadBindings[NUM_BINDINGS];
    // The volumes are kept as read and written back as they are: the sound
    // system and the music player start at their own volumes.
    float m_fSoundVolume;
    float m_fDefaultSoundVolume;
    float m_fMusicVolume;
    float m_fDefaultMusicVolume;
    std::string m_InputDevice;
    float m_fGamma;
    float m_fDifficulty;
    std::string m_FileName;

private:
    void Read(CDataBuffer& buffer);
    void ReadMode(CDataBuffer& buffer, DisplayMode& mode);
    void ReadStartup(CDataBuffer& buffer);
    // bUnknownBindsNothing: a name no list holds leaves the binding alone.
    void ReadBindings(CDataBuffer& buffer, u16* pBindings, u16 u16Device, bool bUnknownBindsNothing);
    void ReadVolume(CDataBuffer& buffer, float& fVolume);
    void ReadGeneral(CDataBuffer& buffer);
    std::string Write() const;

    PFN_LIVE_DISPLAY_MODE m_pfnLiveDisplayMode = nullptr;
};

extern CConfig g_Config;

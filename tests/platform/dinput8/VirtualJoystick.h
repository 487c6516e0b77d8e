#pragma once
// An SDL virtual joystick for the tests: attached for the object's lifetime,
// with its axes and buttons set by the test.

#include <SDL.h>

class CVirtualJoystick
{
public:
    explicit CVirtualJoystick(const char* name, int nAxes = 4, int nButtons = 32)
    {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = static_cast<Uint16>(nAxes);
        desc.nbuttons = static_cast<Uint16>(nButtons);
        desc.name = name;
        const int nIndex = SDL_JoystickAttachVirtualEx(&desc);
        m_pJoystick = nIndex >= 0 ? SDL_JoystickOpen(nIndex) : nullptr;
    }

    ~CVirtualJoystick()
    {
        if (m_pJoystick)
        {
            const SDL_JoystickID id = SDL_JoystickInstanceID(m_pJoystick);
            SDL_JoystickClose(m_pJoystick);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
            {
                if (SDL_JoystickGetDeviceInstanceID(i) == id)
                {
                    SDL_JoystickDetachVirtual(i);
                    break;
                }
            }
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    CVirtualJoystick(const CVirtualJoystick&) = delete;
    CVirtualJoystick& operator=(const CVirtualJoystick&) = delete;

    bool IsAttached() const { return m_pJoystick != nullptr; }
    // SDL takes the new value at once, not at the layer's next gathering of
    // events, which may come a millisecond later.
    void SetAxis(int nAxis, Sint16 s16Value) const
    {
        SDL_JoystickSetVirtualAxis(m_pJoystick, nAxis, s16Value);
        SDL_JoystickUpdate();
    }
    void SetButton(int nButton, bool bDown) const
    {
        SDL_JoystickSetVirtualButton(m_pJoystick, nButton, bDown ? SDL_PRESSED : SDL_RELEASED);
        SDL_JoystickUpdate();
    }

private:
    SDL_Joystick* m_pJoystick = nullptr;
};

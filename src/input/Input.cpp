/*
 * Owns the DirectInput interface, the keyboard, the mouse and up to MAX_JOYSTICKS joysticks, and
 * turns their state bytes into one byte per action. Init makes the interface first, then the
 * keyboard and mouse, then enumerates attached game controllers and names them. Each Update polls
 * the devices, reads every action's binding through ReadBinding into m_u8Actions, and applies the
 * hold-off. GetPressedCode reports the first freshly pressed input as a code of the same form as a
 * binding.
 */
#include "input/Input.h"

#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "input/StateByte.h"
#include "platform/win32/Window.h"

#include <cstring>

const std::string g_ActionNames[NUM_ACTIONS + 1] = {
    "MOVE_UP", "MOVE_LEFT", "MOVE_DOWN", "MOVE_RIGHT", "JUMP", "ATTACK_SWORD", "ATTACK_SHURIKEN", "",
};

// g_Input is built with the other engine globals, in their order (app/EngineGlobals.cpp).

BOOL EnumJoysticks(LPCDIDEVICEINSTANCEA pDIDI, LPVOID pContext)
{
    // The context is the CInput that Init passes to EnumDevices.
    CInput* pInput = static_cast<CInput*>(pContext);
    if (pInput->m_u32JoystickCount >= MAX_JOYSTICKS)
    {
        return DIENUM_STOP;
    }
    // A controller that fails leaves its slot to the next one.
    if (pInput->m_Joysticks[pInput->m_u32JoystickCount].Init(pDIDI))
    {
        ++pInput->m_u32JoystickCount;
    }
    // Enumeration stops once every slot is filled, so no controller is offered past the last slot.
    return pInput->m_u32JoystickCount < MAX_JOYSTICKS ? DIENUM_CONTINUE : DIENUM_STOP;
}

CInput::CInput()
{
    CInput::Clear();
}

CInput::~CInput()
{
    CInput::Release();
}

bool CInput::Clear()
{
    m_pDI = nullptr;
    std::memset(m_u16Bindings, 0, sizeof(m_u16Bindings));
    // The devices' last states too: Init clears first, and a device that
    // then fails to start must not leave a wheel notch or key of an earlier
    // run reading as held.
    ClearState();
    m_bHoldOff = false;
    m_u32JoystickCount = 0;
    m_s32SelectedJoystick = -1;
    return CStdInterface::Clear();
}

// Only an initialised input is released, and the bindings stay.
bool CInput::Release()
{
    if (!m_bInit)
    {
        return false;
    }
    ReleaseDevices();
    return CStdInterface::Clear();
}

void CInput::ReleaseDevices()
{
    m_Keyboard.Release();
    m_Mouse.Release();
    for (CJoystick& joystick : m_Joysticks)
    {
        joystick.Release();
    }
    ReleaseAndForget(m_pDI);
}

bool CInput::Init()
{
    if (m_bInit)
    {
        return false;
    }
    Clear();
    HRESULT hr = DirectInput8Create(g_hInst, DIRECTINPUT_VERSION, IID_IDirectInput8,
                                    reinterpret_cast<void**>(&m_pDI), nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CInput::Init",
                    "Error in DirectInput8Create( g_hInst, DIRECTINPUT_VERSION, IID_IDirectInput8, (void **)&m_pDI, "
                    "NULL )",
                    hr);
        m_pDI = nullptr;
        return false;
    }
    // If either device fails, every device and the interface are released and m_bInit stays false,
    // so Init can run again.
    if (!m_Keyboard.Init() || !m_Mouse.Init())
    {
        ReleaseDevices();
        return false;
    }
    hr = m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumJoysticks, this, DIEDFL_ATTACHEDONLY);
    if (FAILED(hr))
    {
        g_Log.Write("CInput::Init",
                    "Error in m_pDI->EnumDevices( DI8DEVCLASS_GAMECTRL, EnumJoysticks, this, DIEDFL_ATTACHEDONLY )",
                    hr);
        ReleaseDevices();
        // The joysticks made before the failure have been released, so none may stay counted.
        m_u32JoystickCount = 0;
        return false;
    }
    NameJoysticks();
    m_bInit = m_bReady = true;
    return true;
}

void CInput::NameJoysticks()
{
    for (u32 i = 0; i < m_u32JoystickCount; ++i)
    {
        // The number counts earlier controllers of the same product, so "Pad", "Stick", "Pad" are
        // named "Pad 1", "Stick 1", "Pad 2".
        u32 u32Number = 1;
        for (u32 j = 0; j < i; ++j)
        {
            u32Number += m_Joysticks[j].m_ProductName == m_Joysticks[i].m_ProductName ? 1 : 0;
        }
        m_Joysticks[i].m_DisplayName = m_Joysticks[i].m_ProductName + " " + std::to_string(u32Number);
    }
}

CJoystick* CInput::SelectedJoystick()
{
    // Only the slot range is checked, not m_u32JoystickCount, so a selected slot past the count is
    // returned; Update passes it on only when it is ready.
    const bool bSelected = m_s32SelectedJoystick >= 0 && m_s32SelectedJoystick < static_cast<s32>(MAX_JOYSTICKS);
    return bSelected ? &m_Joysticks[m_s32SelectedJoystick] : nullptr;
}

bool CInput::ReadBinding(u16 u16Code, const CJoystick* pJoystick, u8* pState) const
{
    // The high byte names the device and the low byte the input, so INPUT_DEVICE_MOUSE | 2 reads
    // mouse state 2.
    const u16 u16Device = u16Code & 0xFF00u;
    const u8 u8Index = static_cast<u8>(u16Code & 0xFFu);
    // An index past the device's state bytes (a hand-written binding can
    // name one) is never pressed.
    switch (u16Device)
    {
    case INPUT_DEVICE_KEYBOARD:
        *pState = m_Keyboard.m_u8State[u8Index];
        return true;
    case INPUT_DEVICE_MOUSE:
        *pState = u8Index < NUM_MOUSE_STATES ? m_Mouse.m_u8State[u8Index] : STATE_UP;
        return true;
    case INPUT_DEVICE_JOYSTICK:
        // A joystick binding with no usable joystick returns false, as an unknown device does, and
        // leaves *pState as it was.
        if (!pJoystick)
        {
            return false;
        }
        *pState = u8Index < NUM_JOYSTICK_STATES ? pJoystick->m_u8State[u8Index] : STATE_UP;
        return true;
    default:
        return false;
    }
}

bool CInput::Update()
{
    if (!m_bReady)
    {
        return false;
    }
    m_Keyboard.Poll();
    m_Mouse.Poll();
    CJoystick* pJoystick = SelectedJoystick();
    if (pJoystick && !pJoystick->m_bReady)
    {
        pJoystick = nullptr;
    }
    if (pJoystick)
    {
        pJoystick->Poll();
    }
    for (u32 i = 0; i < NUM_ACTIONS; ++i)
    {
        // A false result leaves the action's byte as it was after the frame before.
        ReadBinding(m_u16Bindings[i], pJoystick, &m_u8Actions[i]);
    }
    ApplyHoldOff();
    return true;
}

void CInput::ApplyHoldOff()
{
    if (!m_bHoldOff)
    {
        return;
    }
    // While holding off, every action reads released until one is freshly pressed. That press ends
    // the hold-off and passes through in this same frame.
    for (u8 u8Action : m_u8Actions)
    {
        if (IsFreshPress(u8Action))
        {
            m_bHoldOff = false;
            return;
        }
    }
    std::memset(m_u8Actions, 0, sizeof(m_u8Actions));
}

u16 CInput::GetPressedCode(bool bPoll)
{
    CJoystick* pJoystick = SelectedJoystick();
    if (bPoll)
    {
        // Every device is polled even when an earlier one fails, since each Poll runs before its
        // result meets the &&.
        bool bPolled = m_Keyboard.Poll();
        bPolled = m_Mouse.Poll() && bPolled;
        bPolled = (!pJoystick || pJoystick->Poll()) && bPolled;
        if (!bPolled)
        {
            return 0;
        }
    }
    // The keyboard comes first, then the mouse, then the joystick; the first fresh press found
    // wins, and 0 means none.
    for (u32 i = 0; i < NUM_KEYBOARD_KEYS; ++i)
    {
        if (IsFreshPress(m_Keyboard.m_u8State[i]))
        {
            return static_cast<u16>(INPUT_DEVICE_KEYBOARD | i);
        }
    }
    for (u32 i = 0; i < NUM_MOUSE_STATES; ++i)
    {
        if (IsFreshPress(m_Mouse.m_u8State[i]))
        {
            return static_cast<u16>(INPUT_DEVICE_MOUSE | i);
        }
    }
    for (u32 i = 0; pJoystick && i < NUM_JOYSTICK_STATES; ++i)
    {
        if (IsFreshPress(pJoystick->m_u8State[i]))
        {
            return static_cast<u16>(INPUT_DEVICE_JOYSTICK | i);
        }
    }
    return 0;
}

void CInput::PlayFeedbackEffect(float fDuration, float fGain)
{
    CJoystick* pJoystick = SelectedJoystick();
    if (pJoystick)
    {
        pJoystick->PlayFeedbackEffect(fDuration, fGain);
    }
}

void CInput::ClearState()
{
    std::memset(m_u8Actions, 0, sizeof(m_u8Actions));
    std::memset(m_Keyboard.m_u8State, 0, sizeof(m_Keyboard.m_u8State));
    m_Mouse.ClearState();
    // Only the slots below m_u32JoystickCount are cleared.
    for (u32 i = 0; i < m_u32JoystickCount; ++i)
    {
        std::memset(m_Joysticks[i].m_u8State, 0, sizeof(m_Joysticks[i].m_u8State));
    }
}

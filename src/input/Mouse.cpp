/*
 * Reads the system mouse through DirectInput into a DIMOUSESTATE2. Its eight buttons and the
 * direction of the wheel become state bytes, and the raw X, Y and wheel values of the last read
 * are kept. Init creates the device through CreateSystemDevice, and Poll goes through PollDevice
 * before it reads.
 */
#include "input/Mouse.h"

#include "core/Log.h"
#include "input/DevicePoll.h"
#include "input/StateByte.h"

#include <cstring>

namespace
{
constexpr const char* INIT = "CMouse::Init";
} // namespace

CMouse::CMouse()
{
    CMouse::Clear();
}

CMouse::~CMouse()
{
    CMouse::Release();
}

bool CMouse::Clear()
{
    m_pDID = nullptr;
    std::memset(&m_MS, 0, sizeof(m_MS));
    ClearState();
    return CStdInterface::Clear();
}

// Clears the button, wheel and motion values without touching the device. A button still held
// after this reads as a fresh press on the next poll.
void CMouse::ClearState()
{
    std::memset(m_u8State, 0, sizeof(m_u8State));
    m_s32X = m_s32Y = m_s32Z = 0;
}

bool CMouse::Release()
{
    if (!m_bInit)
    {
        return false;
    }
    ReleaseDevice(m_pDID);
    return CStdInterface::Clear();
}

bool CMouse::Init()
{
    if (m_bInit)
    {
        return false;
    }
    // Nothing of an earlier device (states, axes) may carry over.
    Clear();
    static const SystemDeviceTexts s_Texts = {
        INIT, "Error in g_Input.GetInterface( )->CreateDevice( GUID_SysMouse, &m_pDID, NULL )",
        "Error in m_pDID->SetDataFormat( &c_dfDIMouse2 )"};
    if (!CreateSystemDevice(GUID_SysMouse, &c_dfDIMouse2, s_Texts, m_pDID))
    {
        return false;
    }
    m_bInit = m_bReady = true;
    return true;
}

bool CMouse::Poll()
{
    if (!m_bReady || !PollDevice(m_pDID, "CMouse::Poll"))
    {
        return false;
    }
    const HRESULT hr = m_pDID->GetDeviceState(sizeof(DIMOUSESTATE2), &m_MS);
    if (FAILED(hr))
    {
        g_Log.Write("CMouse::Poll", "Error in m_pDID->GetDeviceState(sizeof(DIMOUSESTATE2), &m_MS)", hr);
        return false;
    }
    for (u32 i = 0; i < NUM_MOUSE_BUTTONS; ++i)
    {
        AdvanceState(m_u8State[i], (m_MS.rgbButtons[i] & 0x80) != 0);
    }
    m_s32X = m_MS.lX;
    m_s32Y = m_MS.lY;
    m_s32Z = m_MS.lZ;
    // The wheel acts as two buttons. A read with lZ = 120 sets up to pressed, and a following read
    // with lZ = 0 sets it back to 0, so each separate turn of the wheel is a fresh press.
    AdvanceState(m_u8State[MOUSE_WHEEL_UP], m_MS.lZ > 0);
    AdvanceState(m_u8State[MOUSE_WHEEL_DOWN], m_MS.lZ < 0);
    return true;
}

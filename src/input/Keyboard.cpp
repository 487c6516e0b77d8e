/*
 * Reads the system keyboard through DirectInput into 256 raw bytes and turns each byte into a
 * state byte with AdvanceState. Init creates the device through CreateSystemDevice. Poll reads
 * first and tries to acquire the device only when that read fails.
 */
#include "input/Keyboard.h"

#include "core/Log.h"
#include "input/DevicePoll.h"
#include "input/StateByte.h"

#include <cstring>

namespace
{
constexpr const char* INIT = "CKeyboard::Init";
} // namespace

CKeyboard::CKeyboard()
{
    CKeyboard::Clear();
}

CKeyboard::~CKeyboard()
{
    CKeyboard::Release();
}

bool CKeyboard::Clear()
{
    m_pDID = nullptr;
    std::memset(m_u8RawState, 0, sizeof(m_u8RawState));
    std::memset(m_u8State, 0, sizeof(m_u8State));
    return CStdInterface::Clear();
}

bool CKeyboard::Release()
{
    if (!m_bInit)
    {
        return false;
    }
    // The base Clear leaves the state bytes as they are until the next Init clears them.
    ReleaseDevice(m_pDID);
    return CStdInterface::Clear();
}

bool CKeyboard::Init()
{
    if (m_bInit)
    {
        return false;
    }
    // Nothing of an earlier device (states, axes) may carry over.
    Clear();
    static const SystemDeviceTexts s_Texts = {
        INIT, "Error in g_Input.GetInterface( )->CreateDevice( GUID_SysKeyboard, &m_pDID, NULL )",
        "Error in m_pDID->SetDataFormat(&c_dfDIKeyboard)"};
    if (!CreateSystemDevice(GUID_SysKeyboard, &c_dfDIKeyboard, s_Texts, m_pDID))
    {
        return false;
    }
    m_bInit = m_bReady = true;
    return true;
}

bool CKeyboard::Poll()
{
    if (!m_bReady)
    {
        return false;
    }
    HRESULT hr = m_pDID->GetDeviceState(NUM_KEYBOARD_KEYS, m_u8RawState);
    if (FAILED(hr))
    {
        // Only a failure that NeedsAcquire accepts leads to one Acquire and one more read. Any
        // other failure, or a failed Acquire, returns false without writing to the log.
        if (!NeedsAcquire(hr) || FAILED(m_pDID->Acquire()))
        {
            return false;
        }
        hr = m_pDID->GetDeviceState(NUM_KEYBOARD_KEYS, m_u8RawState);
        if (FAILED(hr))
        {
            g_Log.Write("CKeyboard::Poll", "Error in m_pDID->GetDeviceState(NUM_KEYBOARD_KEYS, m_u8State)", hr);
            return false;
        }
    }
    // A set high bit in a raw byte means down. The state bytes advance only after a successful
    // read.
    for (u32 i = 0; i < NUM_KEYBOARD_KEYS; ++i)
    {
        AdvanceState(m_u8State[i], (m_u8RawState[i] & 0x80) != 0);
    }
    return true;
}

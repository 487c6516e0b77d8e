/*
 * Wraps one DirectInput game controller. Init creates the device from an enumerated instance, sets
 * the joystick data format, takes the device exclusively in the foreground, and walks its objects
 * through EnumObjectsCallback, which gives every axis the shared range and dead zone and records
 * which axes exist. Poll reads a DIJOYSTATE and feeds the buttons and the X and Y axes into the
 * state bytes through AdvanceState. On a force-feedback controller, InitFeedbackEffect creates one
 * constant-force effect, and PlayFeedbackEffect changes its settings and restarts it.
 */
#include "input/Joystick.h"

#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "input/DevicePoll.h"
#include "input/Input.h"
#include "input/StateByte.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr const char* INIT = "CJoystick::Init";
constexpr const char* PLAY = "CJoystick::PlayFeedbackEffect";
constexpr DWORD EFFECT_DURATION_US = 200000;

// Truncates towards zero; what has no place in a DWORD (negative, NaN,
// too large) becomes its nearest end.
DWORD ToDword(float fValue)
{
    // The negated test also catches NaN, which compares false with everything; -3.5 and NaN both
    // give 0, and 2.9 gives 2.
    if (!(fValue > 0.0f))
    {
        return 0;
    }
    // The bound is checked in double, where 4294967295 is exact, so 1e10 gives 0xFFFFFFFF rather
    // than going through an out-of-range cast.
    const double dValue = std::trunc(static_cast<double>(fValue));
    return dValue >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(dValue);
}

bool SetAxisProperties(IDirectInputDevice8A* pDID, DWORD dwType)
{
    DIPROPRANGE range = {};
    range.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), dwType, DIPH_BYID};
    range.lMin = -JOYSTICK_AXIS_RANGE;
    range.lMax = JOYSTICK_AXIS_RANGE;
    if (FAILED(pDID->SetProperty(DIPROP_RANGE, &range.diph)))
    {
        return false;
    }
    DIPROPDWORD deadZone = {};
    deadZone.diph = {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), dwType, DIPH_BYID};
    // 3000 ten-thousandths means any position within 30 percent of centre reads 0, so a stick at
    // rest sets no direction.
    deadZone.dwData = JOYSTICK_DEAD_ZONE;
    return SUCCEEDED(pDID->SetProperty(DIPROP_DEADZONE, &deadZone.diph));
}
} // namespace

BOOL EnumObjectsCallback(LPCDIDEVICEOBJECTINSTANCEA pdidoi, LPVOID pContext)
{
    CJoystick* pJoystick = static_cast<CJoystick*>(pContext);
    // An axis whose range or dead zone cannot be set ends the enumeration. Objects that are not
    // axes only pass through the flag checks below.
    if ((pdidoi->dwType & DIDFT_AXIS) && !SetAxisProperties(pJoystick->m_pDID, pdidoi->dwType))
    {
        return DIENUM_STOP;
    }
    // The flags are OR-ed in, so during one enumeration they can only turn on. Init's Clear turns
    // them off beforehand.
    pJoystick->m_bXAxis |= IsEqualGUID(pdidoi->guidType, GUID_XAxis);
    pJoystick->m_bYAxis |= IsEqualGUID(pdidoi->guidType, GUID_YAxis);
    pJoystick->m_bZAxis |= IsEqualGUID(pdidoi->guidType, GUID_ZAxis);
    pJoystick->m_bRzAxis |= IsEqualGUID(pdidoi->guidType, GUID_RzAxis);
    return DIENUM_CONTINUE;
}

CJoystick::CJoystick()
{
    CJoystick::Clear();
}

CJoystick::~CJoystick()
{
    CJoystick::Release();
}

bool CJoystick::Clear()
{
    m_pDID = nullptr;
    m_pDIEffect = nullptr;
    m_bForceFeedback = false;
    m_bInUse = false;
    m_ProductName.clear();
    m_DisplayName.clear();
    std::memset(&m_JS, 0, sizeof(m_JS));
    std::memset(m_u8State, 0, sizeof(m_u8State));
    m_bXAxis = m_bYAxis = m_bZAxis = m_bRzAxis = false;
    return CStdInterface::Clear();
}

bool CJoystick::Release()
{
    if (!m_bInit)
    {
        return false;
    }
    // The effect plays on the device: it goes first.
    ReleaseAndForget(m_pDIEffect);
    ReleaseDevice(m_pDID);
    // Only the base flags are reset here; the names and state bytes stay until the next Init
    // clears them.
    return CStdInterface::Clear();
}

bool CJoystick::FailInit()
{
    if (m_pDID)
    {
        m_pDID->Release();
    }
    Clear();
    return false;
}

bool CJoystick::Init(const DIDEVICEINSTANCEA* pDIDI)
{
    if (m_bInit)
    {
        return false;
    }
    // Nothing of an earlier device (states, axes) may carry over.
    Clear();
    IDirectInput8A* pDI = g_Input.GetInterface();
    // A missing interface or instance is reported as DIERR_NOTINITIALIZED rather than calling
    // through null.
    HRESULT hr = pDI && pDIDI ? pDI->CreateDevice(pDIDI->guidInstance, &m_pDID, nullptr) : DIERR_NOTINITIALIZED;
    if (FAILED(hr))
    {
        g_Log.Write(INIT, "Error in g_Input.GetInterface( )->CreateDevice( pDIDI->guidInstance, &m_pDID, NULL )", hr);
        // Set to null so that FailInit does not release whatever the failed call left in the
        // pointer.
        m_pDID = nullptr;
        return FailInit();
    }
    m_ProductName = pDIDI->tszProductName;

    DIDEVCAPS ddcaps = {};
    ddcaps.dwSize = sizeof(ddcaps);
    if (FAILED(hr = m_pDID->GetCapabilities(&ddcaps)))
    {
        g_Log.Write(INIT, "Error in m_pDID->GetCapabilities( &ddcaps )", hr);
        return FailInit();
    }
    m_bForceFeedback = (ddcaps.dwFlags & DIDC_FORCEFEEDBACK) != 0;
    if (FAILED(hr = m_pDID->SetDataFormat(&c_dfDIJoystick)))
    {
        g_Log.Write(INIT, "Error in m_pDID->SetDataFormat(&c_dfDIJoystick)", hr);
        return FailInit();
    }
    // DirectInput plays force-feedback effects only under exclusive access. Foreground means the
    // device is lost whenever the window is not active.
    if (FAILED(hr = m_pDID->SetCooperativeLevel(g_hWnd, DISCL_FOREGROUND | DISCL_EXCLUSIVE)))
    {
        g_Log.Write(INIT, "Error in m_pDID->SetCooperativeLevel(g_hWnd, DISCL_FOREGROUND | DISCL_EXCLUSIVE)", hr);
        return FailInit();
    }
    if (FAILED(hr = m_pDID->EnumObjects(EnumObjectsCallback, this, DIDFT_ALL)))
    {
        g_Log.Write(INIT, "Error in m_pDID->EnumObjects( EnumObjectsCallback, (VOID*)this, DIDFT_ALL )", hr);
        return FailInit();
    }
    if (m_bForceFeedback)
    {
        // A failed effect does not fail Init. m_pDIEffect stays null, and PlayFeedbackEffect then
        // refuses to play.
        InitFeedbackEffect();
    }
    m_bInit = m_bReady = true;
    return true;
}

bool CJoystick::InitFeedbackEffect()
{
    // Builds one constant force on the Y axis at full magnitude and gain, lasting 200000
    // microseconds (0.2 s). With a single Cartesian axis, the one direction value is 0.
    DWORD rgdwAxes[1] = {DIJOFS_Y};
    LONG rglDirection[1] = {0};
    DICONSTANTFORCE constantForce = {static_cast<LONG>(DI_FFNOMINALMAX)};
    DIEFFECT diEffect = {};
    diEffect.dwSize = sizeof(DIEFFECT);
    diEffect.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
    diEffect.dwDuration = EFFECT_DURATION_US;
    diEffect.dwSamplePeriod = 0;
    diEffect.dwGain = DI_FFNOMINALMAX;
    diEffect.dwTriggerButton = DIEB_NOTRIGGER;
    diEffect.dwTriggerRepeatInterval = 0;
    diEffect.cAxes = 1;
    diEffect.rgdwAxes = rgdwAxes;
    diEffect.rglDirection = rglDirection;
    diEffect.lpEnvelope = nullptr;
    diEffect.cbTypeSpecificParams = sizeof(DICONSTANTFORCE);
    diEffect.lpvTypeSpecificParams = &constantForce;
    diEffect.dwStartDelay = 0;
    const HRESULT hr = m_pDID->CreateEffect(GUID_ConstantForce, &diEffect, &m_pDIEffect, nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CJoystick::InitFeedbackEffect",
                    "Error in m_pDID->CreateEffect( GUID_ConstantForce, &diEffect, &m_pDIEffect, NULL )", hr);
        m_pDIEffect = nullptr;
        return false;
    }
    return true;
}

bool CJoystick::Poll()
{
    if (!m_bReady || !PollDevice(m_pDID, "CJoystick::Poll"))
    {
        return false;
    }
    const HRESULT hr = m_pDID->GetDeviceState(sizeof(DIJOYSTATE), &m_JS);
    if (FAILED(hr))
    {
        g_Log.Write("CJoystick::Poll", "Error in m_pDID->GetDeviceState(sizeof(DIJOYSTATE), &m_JS)", hr);
        return false;
    }
    for (u32 i = 0; i < NUM_JOYSTICK_BUTTONS; ++i)
    {
        // Bit 0x80 of a button byte means down. A button that reads 0x80 on two polls in a row
        // goes 0, then 0x10, then 0x11.
        AdvanceState(m_u8State[i], (m_JS.rgbButtons[i] & 0x80) != 0);
    }
    if (m_bXAxis)
    {
        // Only a nonzero position counts, and the dead zone turns positions near centre into 0. So
        // lX = 400 sets right to pressed, and lX = 0 sets both right and left to up.
        AdvanceState(m_u8State[JOYSTICK_RIGHT], m_JS.lX > 0);
        AdvanceState(m_u8State[JOYSTICK_LEFT], m_JS.lX < 0);
    }
    if (m_bYAxis)
    {
        AdvanceState(m_u8State[JOYSTICK_DOWN], m_JS.lY > 0);
        AdvanceState(m_u8State[JOYSTICK_UP], m_JS.lY < 0);
    }
    return true;
}

bool CJoystick::PlayFeedbackEffect(float fDuration, float fGain)
{
    if (!m_bInUse || !m_bForceFeedback || !m_pDIEffect)
    {
        return false;
    }
    DIEFFECT diEffect = {};
    diEffect.dwSize = sizeof(DIEFFECT);
    // For example, fDuration 2.0 gives 200000 microseconds; fGain 0.5 gives a gain of 5000, and
    // fGain 1.5 gives 15000, which is cut down to 10000.
    diEffect.dwDuration = ToDword(fDuration * 100000.0f);
    diEffect.dwGain = std::min<DWORD>(ToDword(fGain * 10000.0f), DI_FFNOMINALMAX);

    HRESULT hr = m_pDID->Acquire();
    if (FAILED(hr))
    {
        g_Log.Write(PLAY, "Error in m_pDID->Acquire( )", hr);
        return false;
    }
    // Only gain and duration change. The other fields of the zeroed DIEFFECT are ignored because
    // their DIEP flags are not passed.
    if (FAILED(hr = m_pDIEffect->SetParameters(&diEffect, DIEP_GAIN | DIEP_DURATION)))
    {
        g_Log.Write(PLAY, "Error in m_pDIEffect->SetParameters( &diEffect, DIEP_GAIN | DIEP_DURATION )", hr);
        return false;
    }
    // Stopping first ends any run still playing, so the new run starts from the beginning with the
    // new settings; Start(1, 0) then plays it once.
    if (FAILED(hr = m_pDIEffect->Stop()))
    {
        g_Log.Write(PLAY, "Error in m_pDIEffect->Stop( )", hr);
        return false;
    }
    if (FAILED(hr = m_pDIEffect->Start(1, 0)))
    {
        g_Log.Write(PLAY, "Error in m_pDIEffect->Start( 1, 0 )", hr);
        return false;
    }
    return true;
}

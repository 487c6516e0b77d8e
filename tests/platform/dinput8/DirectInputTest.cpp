/*
 * Exercises the DirectInput 8 layer: creating the interface, the order of calls a device needs,
 * keyboard, mouse and joystick state, and the helpers that scale joystick axes and turn
 * constant-force effects into SDL effects. The DirectInputTest fixture creates the interface in
 * SetUp and keeps every device a test creates in m_Devices, so TearDown can release them before
 * the interface. Input reaches the devices through the CTestWindow Push methods, and each read
 * checks what the device reports at that moment. Plain TEST cases call the joystick and
 * force-feedback helpers directly, with no window or device.
 */
#include "platform/dinput8/DInput.h"

#include "VirtualJoystick.h"
#include "platform/dinput8/private/ConstantForceEffect.h"
#include "platform/dinput8/private/JoystickDevice.h"
#include "platform/win32/TestWindow.h"
#include "platform/win32/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Copies each reported instance into the vector passed as context and asks for more, so the vector
// ends up in the order EnumDevices reports the devices.
BOOL CollectJoysticks(LPCDIDEVICEINSTANCEA pInstance, LPVOID pContext)
{
    static_cast<std::vector<DIDEVICEINSTANCEA>*>(pContext)->push_back(*pInstance);
    return DIENUM_CONTINUE;
}

// A window to bind to and a DirectInput object, released in order.
class DirectInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here stops the test before its body runs, and m_pDI stays null, which
        // TearDown checks before releasing it.
        ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8,
                                     reinterpret_cast<void**>(&m_pDI), nullptr),
                  DI_OK);
    }

    void TearDown() override
    {
        // A device gets released here only if the test pushed it into m_Devices, so a test that
        // creates a device by hand must push it itself.
        for (IDirectInputDevice8A* pDevice : m_Devices)
        {
            pDevice->Release();
        }
        if (m_pDI)
        {
            m_pDI->Release();
        }
    }

    // A device set up as the game sets up its devices, and acquired.
    IDirectInputDevice8A* Open(REFGUID guid, const DIDATAFORMAT& format, DWORD dwLevel)
    {
        // Uses EXPECT rather than ASSERT, because ASSERT only works in functions returning void.
        // On failure it returns nullptr, so the caller's ASSERT_NE ends the test.
        IDirectInputDevice8A* pDevice = nullptr;
        EXPECT_EQ(m_pDI->CreateDevice(guid, &pDevice, nullptr), DI_OK);
        if (!pDevice)
        {
            return nullptr;
        }
        // The device is recorded before the setup calls, so it is still released if any of them
        // fails.
        m_Devices.push_back(pDevice);
        EXPECT_EQ(pDevice->SetDataFormat(&format), DI_OK);
        EXPECT_EQ(pDevice->SetCooperativeLevel(m_Window.Get(), dwLevel), DI_OK);
        EXPECT_EQ(pDevice->Acquire(), DI_OK);
        return pDevice;
    }

    std::vector<u8> ReadKeys(IDirectInputDevice8A* pKeyboard) const
    {
        // The 0xEE fill shows any byte the device leaves unwritten, since a written key is either
        // 0 or 0x80. 256 bytes is the size the keyboard data format needs.
        std::vector<u8> keys(256, 0xEE);
        EXPECT_EQ(pKeyboard->GetDeviceState(256, keys.data()), DI_OK);
        return keys;
    }

    // The device of the one attached joystick, created but not set up.
    void CreateOnlyJoystick(IDirectInputDevice8A** ppPad)
    {
        // Returns void so it can use ASSERT, and callers wrap it in ASSERT_NO_FATAL_FAILURE. It
        // needs exactly one attached game controller.
        std::vector<DIDEVICEINSTANCEA> found;
        m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, CollectJoysticks, &found, DIEDFL_ATTACHEDONLY);
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(m_pDI->CreateDevice(found[0].guidInstance, ppPad, nullptr), DI_OK);
        m_Devices.push_back(*ppPad);
    }

    // As a member, the window is destroyed after TearDown has released the devices bound to it.
    CTestWindow m_Window;
    IDirectInput8A* m_pDI = nullptr;
    std::vector<IDirectInputDevice8A*> m_Devices;
};

// The keyboard and mouse tests use the shared level, and the joystick tests use the exclusive one.
constexpr DWORD FOREGROUND_SHARED = DISCL_FOREGROUND | DISCL_NONEXCLUSIVE;
constexpr DWORD FOREGROUND_EXCLUSIVE = DISCL_FOREGROUND | DISCL_EXCLUSIVE;

BOOL CollectObjects(LPCDIDEVICEOBJECTINSTANCEA pObject, LPVOID pContext)
{
    static_cast<std::vector<DIDEVICEOBJECTINSTANCEA>*>(pContext)->push_back(*pObject);
    return DIENUM_CONTINUE;
}

TEST(DirectInputCreateTest, AsksForVersion8AndItsInterface)
{
    // pOut is set to a non-null value first, so the check that a failed call clears it means
    // something.
    void* pOut = reinterpret_cast<void*>(1);
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8, &pOut, nullptr), DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(pOut, nullptr);
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, GUID_SysMouse, &pOut, nullptr), DIERR_NOINTERFACE);
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8, nullptr, nullptr),
              DIERR_INVALIDPARAM);
}

TEST_F(DirectInputTest, DevicesFollowTheAcquireProtocol)
{
    // Created without Open, so each setup step can be checked one at a time.
    IDirectInputDevice8A* pKeyboard = nullptr;
    ASSERT_EQ(m_pDI->CreateDevice(GUID_SysKeyboard, &pKeyboard, nullptr), DI_OK);
    m_Devices.push_back(pKeyboard);
    u8 keys[256];

    EXPECT_EQ(pKeyboard->Acquire(), DIERR_INVALIDPARAM); // no data format yet
    // A keyboard rejects the mouse data format.
    EXPECT_EQ(pKeyboard->SetDataFormat(&c_dfDIMouse2), DIERR_INVALIDPARAM);
    EXPECT_EQ(pKeyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    EXPECT_EQ(pKeyboard->SetCooperativeLevel(nullptr, FOREGROUND_SHARED), DIERR_INVALIDPARAM);
    // Asking for exclusive and non-exclusive at once is rejected.
    EXPECT_EQ(pKeyboard->SetCooperativeLevel(m_Window.Get(), DISCL_FOREGROUND | DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE),
              DIERR_INVALIDPARAM);
    EXPECT_EQ(pKeyboard->SetCooperativeLevel(m_Window.Get(), FOREGROUND_SHARED), DI_OK);

    EXPECT_EQ(pKeyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(pKeyboard->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(pKeyboard->Acquire(), DI_OK);
    // Acquiring again reports S_FALSE, because the device is already acquired.
    EXPECT_EQ(pKeyboard->Acquire(), S_FALSE);
    // Once acquired, polling a keyboard succeeds with DI_NOEFFECT, since a keyboard needs no
    // polling.
    EXPECT_EQ(pKeyboard->Poll(), DI_NOEFFECT);
    EXPECT_EQ(pKeyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
    // 100 bytes is not the 256 that the keyboard format needs.
    EXPECT_EQ(pKeyboard->GetDeviceState(100, keys), DIERR_INVALIDPARAM);
    EXPECT_EQ(pKeyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(pKeyboard->Unacquire(), DI_OK);
    EXPECT_EQ(pKeyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);

    // GUID_XAxis names an object type, not a device, so creation fails and the out pointer must be
    // cleared.
    IDirectInputDevice8A* pNone = reinterpret_cast<IDirectInputDevice8A*>(1);
    EXPECT_EQ(m_pDI->CreateDevice(GUID_XAxis, &pNone, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(pNone, nullptr);
}

TEST_F(DirectInputTest, KeyboardReportsKeysByPositionWhateverTheLayout)
{
    IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard, c_dfDIKeyboard, FOREGROUND_SHARED);
    ASSERT_NE(pKeyboard, nullptr);
    m_Window.PushKey(SDL_SCANCODE_UP, SDLK_UP, true);
    m_Window.PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
    m_Window.PushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
    m_Window.PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
    m_Window.PushKey(SDL_SCANCODE_Q, SDLK_a, true); // 'a' on a French layout

    std::vector<u8> keys = ReadKeys(pKeyboard);
    // These are the codes for the positions of Up, Left, Right, Down and Q. The key sent with the
    // Q scancode and the 'a' keycode must read at Q's position.
    for (u32 u32Code : {0xC8u, 0xCBu, 0xCDu, 0xD0u, 0x10u})
    {
        EXPECT_EQ(keys[u32Code], 0x80) << u32Code;
    }
    EXPECT_EQ(keys[0x1E], 0); // the A key's place is not pressed
    // Counting nonzero bytes also counts any untouched 0xEE, so a total of five proves every other
    // byte was written as 0.
    u32 u32Down = 0;
    for (u8 u8Key : keys)
    {
        u32Down += u8Key ? 1 : 0;
    }
    EXPECT_EQ(u32Down, 5u);

    m_Window.PushKey(SDL_SCANCODE_UP, SDLK_UP, false);
    EXPECT_EQ(ReadKeys(pKeyboard)[0xC8], 0);
}

TEST_F(DirectInputTest, KeyboardReadsWithoutAnyMessageBeingTaken)
{
    IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard, c_dfDIKeyboard, FOREGROUND_SHARED);
    ASSERT_NE(pKeyboard, nullptr);
    m_Window.PushKey(SDL_SCANCODE_D, SDLK_d, true);
    // 0x20 is D's position, and it reads down without any dispatch.
    EXPECT_EQ(ReadKeys(pKeyboard)[0x20], 0x80);

    // The messages are still there for the window, in order.
    MSG msg;
    // The read did not remove the window's messages, so the first one is still the key-down for D.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('D'));

    // A press and release between two reads is never seen.
    m_Window.PushKey(SDL_SCANCODE_S, SDLK_s, true);
    m_Window.PushKey(SDL_SCANCODE_S, SDLK_s, false);
    // A read reports the current state and no latched press, so S at 0x1F is released.
    EXPECT_EQ(ReadKeys(pKeyboard)[0x1F], 0);
}

TEST_F(DirectInputTest, LosingTheFocusReleasesEveryKeyAndButton)
{
    IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard, c_dfDIKeyboard, FOREGROUND_SHARED);
    IDirectInputDevice8A* pMouse = Open(GUID_SysMouse, c_dfDIMouse2, FOREGROUND_SHARED);
    ASSERT_TRUE(pKeyboard && pMouse);
    m_Window.PushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
    m_Window.PushMouseButton(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(ReadKeys(pKeyboard)[0xCD], 0x80);

    // The release itself never arrives: another program has the keyboard.
    m_Window.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The key reads released even though no release event came.
    EXPECT_EQ(ReadKeys(pKeyboard)[0xCD], 0);
    DIMOUSESTATE2 mouse = {};
    ASSERT_EQ(pMouse->GetDeviceState(sizeof(mouse), &mouse), DI_OK);
    EXPECT_EQ(mouse.rgbButtons[0], 0);

    m_Window.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    m_Window.PushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
    // After focus returns, a fresh press reads down again.
    EXPECT_EQ(ReadKeys(pKeyboard)[0xCD], 0x80);
}

// A key pressed while Alt is held reads released until the window procedure
// has passed its messages on; one that the window took as a combination
// (here Alt+Enter on its key message and Alt+S on its character, as the
// game's window takes them) stays released until it is let go.
TEST_F(DirectInputTest, AKeyTheWindowTakesWithAltNeverReadsDown)
{
    IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard, c_dfDIKeyboard, FOREGROUND_SHARED);
    ASSERT_NE(pKeyboard, nullptr);
    // A predicate that says which dispatched messages the test window takes as handled.
    CTestWindow::Handles() = [](const MSG& msg) {
        return (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_RETURN) ||
               (msg.message == WM_SYSCHAR && msg.wParam == 's');
    };
    struct Case
    {
        SDL_Scancode m_Scancode;
        SDL_Keycode m_Keycode;
        u8 m_u8Code;
        bool m_bTaken;
    };
    // Each case gives the key's scancode, its keycode, its DirectInput position and whether the
    // window takes it.
    const Case cases[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x1C, true}, // taken on its key message
        {SDL_SCANCODE_S, SDLK_s, 0x1F, true},           // on its character
        {SDL_SCANCODE_A, SDLK_a, 0x1E, false},          // its character passed on
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0xCD, false},  // no character to wait for
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_u8Code));
        m_Window.PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
        m_Window.PushKey(c.m_Scancode, c.m_Keycode, true);
        std::vector<u8> keys = ReadKeys(pKeyboard);
        // 0x38 is the left Alt position, and Alt itself reads down at once.
        EXPECT_EQ(keys[0x38], 0x80) << "Alt itself";
        EXPECT_EQ(keys[c.m_u8Code], 0) << "before the window has seen it";
        // After the key and character messages reach the window, only the keys it did not take
        // read down.
        CTestWindow::DispatchAll();
        EXPECT_EQ(ReadKeys(pKeyboard)[c.m_u8Code], c.m_bTaken ? 0 : 0x80);
        // The second read must match, so the result holds once no message is left queued.
        CTestWindow::DispatchAll(); // and again, once every message is out
        EXPECT_EQ(ReadKeys(pKeyboard)[c.m_u8Code], c.m_bTaken ? 0 : 0x80);
        // Both keys are released and dispatched, so the next case starts with nothing held.
        m_Window.PushKey(c.m_Scancode, c.m_Keycode, false);
        m_Window.PushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
        CTestWindow::DispatchAll();

        // Without Alt the same key reads down at once.
        m_Window.PushKey(c.m_Scancode, c.m_Keycode, true);
        EXPECT_EQ(ReadKeys(pKeyboard)[c.m_u8Code], 0x80);
        m_Window.PushKey(c.m_Scancode, c.m_Keycode, false);
        CTestWindow::DispatchAll();
    }

    // A key held before Alt came is not the window's.
    m_Window.PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    m_Window.PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    CTestWindow::DispatchAll();
    EXPECT_EQ(ReadKeys(pKeyboard)[0x1C], 0x80);
}

TEST_F(DirectInputTest, MouseSumsMotionAndWheelBetweenReads)
{
    IDirectInputDevice8A* pMouse = nullptr;
    // This mouse never gets a cooperative level, so Acquire works with only a data format set.
    ASSERT_EQ(m_pDI->CreateDevice(GUID_SysMouse, &pMouse, nullptr), DI_OK);
    m_Devices.push_back(pMouse);
    ASSERT_EQ(pMouse->SetDataFormat(&c_dfDIMouse2), DI_OK);

    m_Window.PushMouseMotion(100, 100); // before the device is acquired: not reported
    ASSERT_EQ(pMouse->Acquire(), DI_OK);

    // The motion adds up to 3+2 = 5 and -4+1 = -3. One wheel notch reads as 120. The middle button
    // is pressed and let go before the read, so it reads 0.
    m_Window.PushMouseMotion(3, -4);
    m_Window.PushMouseMotion(2, 1);
    m_Window.PushWheel(1, SDL_MOUSEWHEEL_NORMAL);
    m_Window.PushMouseButton(SDL_BUTTON_LEFT, true);
    m_Window.PushMouseButton(SDL_BUTTON_RIGHT, true);
    m_Window.PushMouseButton(SDL_BUTTON_MIDDLE, true);
    m_Window.PushMouseButton(SDL_BUTTON_MIDDLE, false);
    DIMOUSESTATE2 state = {};
    ASSERT_EQ(pMouse->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 5);
    EXPECT_EQ(state.lY, -3);
    EXPECT_EQ(state.lZ, 120);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
    EXPECT_EQ(state.rgbButtons[2], 0);

    // The motion sums restart after each read, so X and Y read 0. Two flipped notches read as
    // -2*120 = -240. The left button is still held.
    m_Window.PushWheel(2, SDL_MOUSEWHEEL_FLIPPED);
    ASSERT_EQ(pMouse->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, -240);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
}

TEST_F(DirectInputTest, JoysticksAreEnumeratedInOrderWithTheirNames)
{
    CVirtualJoystick first("Test Pad");
    // The pad made with 2 and 4 reports 2 axes and 4 buttons in its capabilities below.
    CVirtualJoystick second("Other Pad", 2, 4);
    ASSERT_TRUE(first.IsAttached() && second.IsAttached());

    std::vector<DIDEVICEINSTANCEA> found;
    ASSERT_EQ(m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, CollectJoysticks, &found, DIEDFL_ATTACHEDONLY), DI_OK);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_STREQ(found[0].tszProductName, "Test Pad");
    EXPECT_STREQ(found[1].tszProductName, "Other Pad");
    // Each pad gets its own instance GUID, so CreateDevice can tell them apart.
    EXPECT_NE(std::memcmp(&found[0].guidInstance, &found[1].guidInstance, sizeof(GUID)), 0);

    IDirectInputDevice8A* pPad = Open(found[1].guidInstance, c_dfDIJoystick, FOREGROUND_EXCLUSIVE);
    ASSERT_NE(pPad, nullptr);
    DIDEVCAPS caps = {};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(pPad->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwAxes, 2u);
    EXPECT_EQ(caps.dwButtons, 4u);
    EXPECT_TRUE(caps.dwFlags & DIDC_ATTACHED);
    EXPECT_FALSE(caps.dwFlags & DIDC_FORCEFEEDBACK); // SDL's virtual pads have no haptic device
}

TEST_F(DirectInputTest, JoystickObjectsAreTheAxesThenTheButtons)
{
    // The pad has more axes and buttons than get listed. The test expects only X, Y, Z and Rz, in
    // that order, then 32 buttons.
    CVirtualJoystick pad("Test Pad", 6, 40);
    IDirectInputDevice8A* pPad = nullptr;
    ASSERT_NO_FATAL_FAILURE(CreateOnlyJoystick(&pPad));

    std::vector<DIDEVICEOBJECTINSTANCEA> objects;
    ASSERT_EQ(pPad->EnumObjects(CollectObjects, &objects, DIDFT_ALL), DI_OK);
    ASSERT_EQ(objects.size(), 4u + 32u);
    const GUID* axisTypes[] = {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis, &GUID_RzAxis};
    const DWORD axisOffsets[] = {DIJOFS_X, DIJOFS_Y, DIJOFS_Z, DIJOFS_RZ};
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(std::memcmp(&objects[i].guidType, axisTypes[i], sizeof(GUID)), 0) << i;
        EXPECT_EQ(objects[i].dwOfs, axisOffsets[i]);
        EXPECT_TRUE(objects[i].dwType & DIDFT_AXIS);
    }
    EXPECT_EQ(std::memcmp(&objects[4].guidType, &GUID_Button, sizeof(GUID)), 0);
    EXPECT_EQ(objects[4].dwOfs, DIJOFS_BUTTON(0));
    EXPECT_EQ(objects.back().dwOfs, DIJOFS_BUTTON(31));

    objects.clear();
    // Filtering on DIDFT_BUTTON lists only the buttons. The return value is not checked here.
    pPad->EnumObjects(CollectObjects, &objects, DIDFT_BUTTON);
    EXPECT_EQ(objects.size(), 32u);
}

TEST_F(DirectInputTest, JoystickAxesTakeTheirRangeAndDeadZone)
{
    CVirtualJoystick pad("Test Pad");
    IDirectInputDevice8A* pPad = nullptr;
    ASSERT_NO_FATAL_FAILURE(CreateOnlyJoystick(&pPad));
    ASSERT_EQ(pPad->SetDataFormat(&c_dfDIJoystick), DI_OK);
    ASSERT_EQ(pPad->SetCooperativeLevel(m_Window.Get(), FOREGROUND_EXCLUSIVE), DI_OK);

    // Sets the range of axis instance 0, which is X, by id to -1000 .. 1000.
    DIPROPRANGE range = {{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0),
                          DIPH_BYID},
                         -1000,
                         1000};
    EXPECT_EQ(pPad->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    // The dead zone is in hundredths of a percent, so 3000 is 30 % of the travel.
    DIPROPDWORD deadZone = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0),
                             DIPH_BYID},
                            3000};
    EXPECT_EQ(pPad->SetProperty(DIPROP_DEADZONE, &deadZone.diph), DI_OK);

    // The pad has no axis instance 7.
    range.diph.dwObj = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(7);
    EXPECT_EQ(pPad->SetProperty(DIPROP_RANGE, &range.diph), DIERR_OBJECTNOTFOUND);
    range.diph.dwObj = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(1);
    // A range with min equal to max is rejected.
    range.lMin = range.lMax;
    EXPECT_EQ(pPad->SetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);
    // Dead zones above 10000, the whole travel, are rejected.
    deadZone.dwData = 10001;
    EXPECT_EQ(pPad->SetProperty(DIPROP_DEADZONE, &deadZone.diph), DIERR_INVALIDPARAM);

    ASSERT_EQ(pPad->Acquire(), DI_OK);
    // Polling an acquired joystick returns DI_OK, not the keyboard's DI_NOEFFECT.
    EXPECT_EQ(pPad->Poll(), DI_OK);
    // Full deflection on axis 0 reads as the top of its set range, 1000.
    pad.SetAxis(0, 32767);
    pad.SetAxis(1, -32768);
    pad.SetButton(3, true);
    DIJOYSTATE state = {};
    ASSERT_EQ(pPad->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 1000);
    EXPECT_EQ(state.lY, 0); // the untouched axis keeps the range 0 .. 65535
    EXPECT_EQ(state.rgbButtons[3], 0x80);
    EXPECT_EQ(state.rgbButtons[2], 0);
    // The point-of-view hat reads as centred.
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);

    // In the background the controller reads centred and released.
    m_Window.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(pPad->GetDeviceState(sizeof(state), &state), DI_OK);
    // Centred on the -1000 .. 1000 range is 0.
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.rgbButtons[3], 0);
    m_Window.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_EQ(pPad->GetDeviceState(sizeof(state), &state), DI_OK);
    // The pad still holds its values, so they read again once focus returns.
    EXPECT_EQ(state.lX, 1000);

    // Without a haptic device, creating an effect fails and the out pointer is cleared.
    LPDIRECTINPUTEFFECT pEffect = reinterpret_cast<LPDIRECTINPUTEFFECT>(1);
    DICONSTANTFORCE force = {10000};
    DIEFFECT effect = {};
    effect.dwSize = sizeof(effect);
    effect.cbTypeSpecificParams = sizeof(force);
    effect.lpvTypeSpecificParams = &force;
    EXPECT_EQ(pPad->CreateEffect(GUID_ConstantForce, &effect, &pEffect, nullptr), DIERR_UNSUPPORTED);
    EXPECT_EQ(pEffect, nullptr);
}

TEST(JoystickAxisTest, ScalesIntoTheRangeOutsideTheDeadZone)
{
    // The fields are the range minimum, maximum and dead zone. The all-zero axis is expected to
    // map onto 0 .. 65535 with no dead zone.
    const JoystickAxis stick = {-1000, 1000, 3000};
    const JoystickAxis raw = {};
    struct Case
    {
        const JoystickAxis* m_pAxis;
        Sint16 m_s16Value;
        LONG m_lExpected;
    };
    // 30 % of 32767 is about 9830, so plus or minus 9830 reads 0. 21298 is 65 % of full travel,
    // and (65 - 30) / (100 - 30) = 0.5 of the range beyond the dead zone gives 500. -32768 and
    // -32767 both read -1000. The raw axis reads value + 32768.
    const Case cases[] = {
        {&stick, 0, 0},           {&stick, 9830, 0},         {&stick, -9830, 0}, // inside 30 %
        {&stick, 32767, 1000},    {&stick, -32768, -1000},   {&stick, -32767, -1000},
        {&stick, 21298, 500},     {&stick, -21298, -500}, // 65 %: half way beyond the dead zone
        {&raw, 0, 32768},         {&raw, 32767, 65535},      {&raw, -32768, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ScaleAxis(c.m_s16Value, *c.m_pAxis), c.m_lExpected) << c.m_s16Value;
    }
    const JoystickAxis allDead = {-1000, 1000, 10000};
    // A dead zone of 10000 covers the whole travel, so even full deflection reads 0.
    EXPECT_EQ(ScaleAxis(32767, allDead), 0);
}

TEST(ConstantForceTest, BecomesAnSdlConstantEffect)
{
    struct Case
    {
        ConstantForce m_Force;
        Uint32 m_u32Length;
        Sint16 m_s16Level;
    };
    // Duration comes first, in microseconds, so 200000 becomes 200 ms. The level is gain times
    // magnitude over 10000, scaled to 32767: 5000 gives 16383, and -10000 gives -32767, not
    // -32768. A duration of 0xFFFFFFFF becomes SDL_HAPTIC_INFINITY, and magnitudes past 10000 stop
    // at 32767.
    const Case cases[] = {
        {{200000, 10000, 10000, 0}, 200, 32767},
        {{200000, 5000, 10000, 0}, 200, 16383},
        {{1000000, 10000, -10000, 0}, 1000, -32767},
        {{0xFFFFFFFFu, 10000, 10000, 0}, SDL_HAPTIC_INFINITY, 32767},
        {{200000, 10000, 99999, 0}, 200, 32767}, // beyond the nominal maximum
    };
    for (const Case& c : cases)
    {
        const SDL_HapticEffect effect = ToSdlConstantEffect(c.m_Force);
        EXPECT_EQ(effect.type, SDL_HAPTIC_CONSTANT);
        EXPECT_EQ(effect.constant.direction.type, SDL_HAPTIC_CARTESIAN);
        EXPECT_EQ(effect.constant.length, c.m_u32Length);
        EXPECT_EQ(effect.constant.level, c.m_s16Level);
        EXPECT_EQ(effect.constant.button, 0);
    }
}

TEST(ConstantForceTest, NeedsTheConstantForceParameters)
{
    DICONSTANTFORCE force = {-5000};
    DIEFFECT effect = {};
    effect.dwSize = sizeof(effect);
    effect.dwDuration = 200000;
    // A gain of 20000 is read back as the 10000 maximum, while the negative magnitude is kept as
    // it is.
    effect.dwGain = 20000;
    effect.cbTypeSpecificParams = sizeof(force);
    effect.lpvTypeSpecificParams = &force;
    ConstantForce read = {};
    ASSERT_TRUE(ReadConstantForce(effect, &read));
    EXPECT_EQ(read.m_u32DurationUs, 200000u);
    EXPECT_EQ(read.m_u32Gain, 10000u);
    EXPECT_EQ(read.m_lMagnitude, -5000);

    // Without the type-specific parameters, the effect cannot be read.
    effect.lpvTypeSpecificParams = nullptr;
    EXPECT_FALSE(ReadConstantForce(effect, &read));
    effect.lpvTypeSpecificParams = &force;
    // A dwSize that is not sizeof(DIEFFECT) is refused.
    effect.dwSize = 12;
    EXPECT_FALSE(ReadConstantForce(effect, &read));
}
} // namespace

/*
 * Checks the message layer that turns SDL events into Win32 messages. Tests push key, window and
 * mouse events through CTestWindow or post messages directly, then take them with PeekMessageA,
 * usually through Next, and through TranslateMessage where characters are wanted. SDL events enter
 * the queue only when the queue is looked at, so the order of peeks and pushes decides arrival
 * order. Key repeat runs off the tick source, which CFakeTicks drives, and repeats of a key whose
 * message still waits are added to that message's count.
 */
#include "platform/win32/Messages.h"

#include "TestWindow.h"
#include "platform/win32/KeyMap.h"
#include "platform/win32/VirtualKeys.h"
#include "support/FakeTicks.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Removes the next message. An empty queue counts as a test failure and yields a zeroed MSG.
MSG Next()
{
    MSG msg = {};
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    return msg;
}

// Takes the next message, translates it as the main loop does and returns it.
MSG NextTranslated()
{
    MSG msg = Next();
    // For a key-down, this queues the WM_CHAR or WM_SYSCHAR that the caller takes next.
    TranslateMessage(&msg);
    return msg;
}

bool NothingWaits()
{
    MSG msg;
    // PM_NOREMOVE leaves the messages where they are, but the look still takes in waiting SDL
    // events, which OneMessageIsTakenPerCallInArrivalOrder relies on.
    return !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

void ExpectKey(const MSG& msg, UINT uMsg, WPARAM vk, u8 u8ScanCode)
{
    EXPECT_EQ(msg.message, uMsg);
    EXPECT_EQ(msg.wParam, vk);
    // Bits 16 to 23 hold the scan code without its top bit. That top bit of u8ScanCode says
    // instead whether the extended flag is set, so 0xC8 checks for 0x48 plus the flag.
    EXPECT_EQ((msg.lParam >> 16) & 0xFF, u8ScanCode & 0x7F);
    EXPECT_EQ((msg.lParam & KF_EXTENDED_BIT) != 0, (u8ScanCode & 0x80) != 0);
}

TEST(KeyMapTest, MapsKeysByPositionToScanCodesAndVirtualKeys)
{
    struct Case
    {
        SDL_Scancode m_Scancode;
        u8 m_u8ScanCode;
        WPARAM m_VirtualKey;
    };
    // Left and right Shift, Ctrl and Alt, and the two Enter keys, share a virtual key and differ
    // only by scan code. Keypad and function keys are checked as offsets from VK_NUMPAD0 and
    // VK_F1.
    const Case cases[] = {
        {SDL_SCANCODE_UP, 0xC8, VK_UP},        {SDL_SCANCODE_LEFT, 0xCB, VK_LEFT},
        {SDL_SCANCODE_RIGHT, 0xCD, VK_RIGHT},  {SDL_SCANCODE_DOWN, 0xD0, VK_DOWN},
        {SDL_SCANCODE_A, 0x1E, 'A'},           {SDL_SCANCODE_S, 0x1F, 'S'},
        {SDL_SCANCODE_D, 0x20, 'D'},           {SDL_SCANCODE_Q, 0x10, 'Q'},
        {SDL_SCANCODE_0, 0x0B, '0'},           {SDL_SCANCODE_GRAVE, 0x29, VK_OEM_3},
        {SDL_SCANCODE_BACKSLASH, 0x2B, VK_OEM_5}, {SDL_SCANCODE_RETURN, 0x1C, VK_RETURN},
        {SDL_SCANCODE_KP_ENTER, 0x9C, VK_RETURN}, {SDL_SCANCODE_LSHIFT, 0x2A, VK_SHIFT},
        {SDL_SCANCODE_RSHIFT, 0x36, VK_SHIFT}, {SDL_SCANCODE_LCTRL, 0x1D, VK_CONTROL},
        {SDL_SCANCODE_RCTRL, 0x9D, VK_CONTROL}, {SDL_SCANCODE_LALT, 0x38, VK_MENU},
        {SDL_SCANCODE_RALT, 0xB8, VK_MENU},    {SDL_SCANCODE_PAUSE, 0xC5, VK_PAUSE},
        {SDL_SCANCODE_KP_0, 0x52, VK_NUMPAD0}, {SDL_SCANCODE_KP_7, 0x47, VK_NUMPAD0 + 7},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5, VK_DIVIDE}, {SDL_SCANCODE_KP_MULTIPLY, 0x37, VK_MULTIPLY},
        {SDL_SCANCODE_F1, 0x3B, VK_F1},        {SDL_SCANCODE_F11, 0x57, VK_F1 + 10},
        {SDL_SCANCODE_F15, 0x66, VK_F1 + 14},  {SDL_SCANCODE_INSERT, 0xD2, VK_INSERT},
        {SDL_SCANCODE_PAGEDOWN, 0xD1, VK_NEXT}, {SDL_SCANCODE_ESCAPE, 0x01, VK_ESCAPE},
    };
    for (const Case& c : cases)
    {
        KeyMapping mapping;
        ASSERT_TRUE(LookUpKey(c.m_Scancode, &mapping)) << SDL_GetScancodeName(c.m_Scancode);
        EXPECT_EQ(mapping.m_u8ScanCode, c.m_u8ScanCode) << SDL_GetScancodeName(c.m_Scancode);
        EXPECT_EQ(mapping.m_u8VirtualKey, c.m_VirtualKey) << SDL_GetScancodeName(c.m_Scancode);
    }
    KeyMapping mapping;
    // An unmapped code and codes outside 0 to SDL_NUM_SCANCODES - 1 are refused.
    EXPECT_FALSE(LookUpKey(SDL_SCANCODE_AUDIONEXT, &mapping));
    EXPECT_FALSE(LookUpKey(-1, &mapping));
    EXPECT_FALSE(LookUpKey(SDL_NUM_SCANCODES, &mapping));
}

TEST(MessagesTest, AKeyGivesKeyDownItsCharacterAndKeyUp)
{
    CTestWindow window;
    window.PushKey(SDL_SCANCODE_C, SDLK_c, true);
    window.PushKey(SDL_SCANCODE_C, SDLK_c, false);

    const MSG down = NextTranslated();
    ExpectKey(down, WM_KEYDOWN, 'C', 0x2E);
    EXPECT_EQ(down.hwnd, window.Get());
    // A single press counts 1 in the low 16 bits and has no repeat, up or Alt bits set.
    EXPECT_EQ(down.lParam & 0xFFFF, 1);
    EXPECT_EQ(down.lParam & (KF_REPEAT_BIT | KF_UP_BIT | KF_ALTDOWN_BIT), 0);

    const MSG character = Next();
    EXPECT_EQ(character.message, WM_CHAR);
    // The character follows case, a lower-case c without Shift, while the virtual key is the
    // upper-case 'C'.
    EXPECT_EQ(character.wParam, static_cast<WPARAM>('c'));

    const MSG up = NextTranslated();
    ExpectKey(up, WM_KEYUP, 'C', 0x2E);
    // A key-up carries both the previous-state bit and the transition bit.
    EXPECT_EQ(up.lParam & (KF_REPEAT_BIT | KF_UP_BIT), KF_REPEAT_BIT | KF_UP_BIT);
    EXPECT_TRUE(NothingWaits());
}

TEST(MessagesTest, LettersFollowTheLayoutAndScanCodesThePosition)
{
    CTestWindow window;
    // The key in the place of Q types 'a' on a French layout.
    window.PushKey(SDL_SCANCODE_Q, SDLK_a, true);
    const MSG down = NextTranslated();
    // The virtual key follows the keycode SDLK_a, while the scan code follows the physical Q
    // position.
    ExpectKey(down, WM_KEYDOWN, 'A', 0x10);
    EXPECT_EQ(Next().wParam, static_cast<WPARAM>('a'));
}

TEST(MessagesTest, ShiftAndCtrlChangeTheCharacter)
{
    CTestWindow window;
    window.PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    window.PushKey(SDL_SCANCODE_C, SDLK_c, true);
    window.PushKey(SDL_SCANCODE_1, SDLK_1, true);
    window.PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    window.PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    window.PushKey(SDL_SCANCODE_C, SDLK_c, true);

    ExpectKey(NextTranslated(), WM_KEYDOWN, VK_SHIFT, 0x2A);
    ExpectKey(NextTranslated(), WM_KEYDOWN, 'C', 0x2E);
    // Shift makes the character upper case.
    EXPECT_EQ(Next().wParam, static_cast<WPARAM>('C'));
    ExpectKey(NextTranslated(), WM_KEYDOWN, '1', 0x02); // no character for a shifted digit
    ExpectKey(NextTranslated(), WM_KEYUP, VK_SHIFT, 0x2A);
    ExpectKey(NextTranslated(), WM_KEYDOWN, VK_CONTROL, 0x1D);
    ExpectKey(NextTranslated(), WM_KEYDOWN, 'C', 0x2E);
    // Ctrl+C gives 3, which is the letter's code 0x43 minus 0x40.
    EXPECT_EQ(Next().wParam, 3u);
    EXPECT_TRUE(NothingWaits());
}

TEST(MessagesTest, AltMakesTheSystemFormsOfKeysAndCharacters)
{
    CTestWindow window;
    window.PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    window.PushKey(SDL_SCANCODE_N, SDLK_n, true);
    window.PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    window.PushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
    window.PushKey(SDL_SCANCODE_F10, SDLK_F10, true);

    ExpectKey(NextTranslated(), WM_SYSKEYDOWN, VK_MENU, 0x38);
    const MSG n = NextTranslated();
    ExpectKey(n, WM_SYSKEYDOWN, 'N', 0x31);
    // A key pressed while Alt is held carries the Alt-down bit, and its character comes as
    // WM_SYSCHAR.
    EXPECT_TRUE(n.lParam & KF_ALTDOWN_BIT);
    const MSG character = Next();
    EXPECT_EQ(character.message, WM_SYSCHAR);
    EXPECT_EQ(character.wParam, static_cast<WPARAM>('n'));
    ExpectKey(NextTranslated(), WM_SYSKEYDOWN, VK_RETURN, 0x1C);
    EXPECT_EQ(Next().message, WM_SYSCHAR);
    ExpectKey(NextTranslated(), WM_SYSKEYUP, VK_MENU, 0x38);
    // F10 is a system key even without Alt held; VK_F1 + 9 is F10.
    ExpectKey(NextTranslated(), WM_SYSKEYDOWN, VK_F1 + 9, 0x44);
    EXPECT_TRUE(NothingWaits());
}

TEST(MessagesTest, PauseAndExtendedKeysCarryTheExtendedFlag)
{
    CTestWindow window;
    window.PushKey(SDL_SCANCODE_PAUSE, SDLK_PAUSE, true);
    window.PushKey(SDL_SCANCODE_PAUSE, SDLK_PAUSE, false);
    window.PushKey(SDL_SCANCODE_RCTRL, SDLK_RCTRL, true);
    // Pause carries the extended flag on both press and release.
    ExpectKey(NextTranslated(), WM_KEYDOWN, VK_PAUSE, 0xC5);
    ExpectKey(NextTranslated(), WM_KEYUP, VK_PAUSE, 0xC5);
    ExpectKey(NextTranslated(), WM_KEYDOWN, VK_CONTROL, 0x9D);
}

TEST(MessagesTest, OneMessageIsTakenPerCallInArrivalOrder)
{
    CTestWindow window;
    // An event arrives when the layer takes it from SDL: a look at the queue
    // does that.
    PostMessageA(window.Get(), WM_APP, 1, 0);
    window.PushKey(SDL_SCANCODE_X, SDLK_x, true);
    // This look takes the key in after the WM_APP post, so the thread post below lands after the
    // key.
    EXPECT_FALSE(NothingWaits());
    PostMessageA(nullptr, WM_APP + 2, 3, 0); // a message for the thread
    // Not taken in until the next look, so it arrives last.
    window.PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);

    MSG msg = Next();
    EXPECT_EQ(msg.message, WM_APP);
    EXPECT_EQ(msg.wParam, 1u);
    msg = Next();
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    msg = Next();
    EXPECT_EQ(msg.message, WM_APP + 2);
    // A thread message has no window.
    EXPECT_EQ(msg.hwnd, nullptr);
    msg = Next();
    EXPECT_EQ(msg.message, WM_SYSCOMMAND);
    EXPECT_EQ(msg.wParam, SC_MINIMIZE);
    EXPECT_TRUE(NothingWaits());
}

TEST(MessagesTest, FiltersSelectByWindowAndNumber)
{
    CTestWindow window;
    PostMessageA(nullptr, WM_APP, 0, 0);
    PostMessageA(window.Get(), WM_APP + 1, 0, 0);
    PostMessageA(window.Get(), WM_APP + 2, 0, 0);

    MSG msg;
    // The window filter skips the earlier thread message.
    ASSERT_TRUE(PeekMessageA(&msg, window.Get(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP + 1);
    // A range filter finds WM_APP + 2 and, with PM_NOREMOVE, leaves it in place. The unfiltered
    // calls below then take the rest in post order.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_APP + 2, WM_APP + 5, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_APP + 2);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP + 2);
    // Returns false here, with a null MSG pointer and a queue that is now empty.
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessagesTest, AFullQueueRefusesPosts)
{
    CTestWindow window;
    for (UINT i = 0; i < MESSAGE_QUEUE_CAPACITY; ++i)
    {
        ASSERT_TRUE(PostMessageA(window.Get(), WM_APP, i, 0));
    }
    // MESSAGE_QUEUE_CAPACITY posts fill the queue, so one more is refused.
    EXPECT_FALSE(PostMessageA(window.Get(), WM_APP, 0, 0));
    EXPECT_EQ(Next().wParam, 0u);
    // Taking the oldest message, wParam 0, frees one slot.
    EXPECT_TRUE(PostMessageA(window.Get(), WM_APP, 0, 0));
}

TEST(MessagesTest, PostsFromAnotherThreadArriveInOrderAndDieWithTheirWindow)
{
    CTestWindow window;
    const HWND hOther = CreateWindowExA(0, CTestWindow::CLASS_NAME, "Other", CTestWindow::MAIN_STYLE, CW_USEDEFAULT,
                                        CW_USEDEFAULT, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(hOther));
    // The other thread posts three messages to the main window and one to hOther, and each post is
    // accepted at once.
    std::thread poster([&] {
        for (WPARAM i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(PostMessageA(window.Get(), WM_APP + 1, i, 7));
        }
        EXPECT_TRUE(PostMessageA(hOther, WM_APP + 2, 0, 0));
    });
    poster.join();
    // Taken in when the main thread next looks, not when posted: the other
    // window has gone by then, and its post with it.
    DestroyWindow(hOther);
    for (WPARAM i = 0; i < 3; ++i)
    {
        const MSG msg = Next();
        EXPECT_EQ(msg.hwnd, window.Get());
        EXPECT_EQ(msg.message, WM_APP + 1);
        EXPECT_EQ(msg.wParam, i);
        EXPECT_EQ(msg.lParam, 7);
    }
    MSG msg;
    // Drains whatever else waits and checks that none of it was addressed to the destroyed window.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        EXPECT_NE(msg.message, WM_APP + 2);
    }
}

TEST(MessagesTest, HeldKeysRepeatShiftAndCtrlIncluded)
{
    // Ticks start at 1000 and move only when the test sets or advances them.
    CFakeTicks clock(1000);
    CTestWindow window;
    window.PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    MSG msg = Next();
    ExpectKey(msg, WM_KEYDOWN, VK_SHIFT, 0x2A);
    // The press itself has no repeat bit.
    EXPECT_FALSE(msg.lParam & KF_REPEAT_BIT);

    clock.Set(1000 + REPEAT_DELAY_MS - 1);
    // One tick before the delay, no repeat is due yet.
    EXPECT_TRUE(NothingWaits());
    clock.Set(1000 + REPEAT_DELAY_MS);
    msg = Next();
    ExpectKey(msg, WM_KEYDOWN, VK_SHIFT, 0x2A);
    // The first repeat sets the repeat bit and counts 1.
    EXPECT_TRUE(msg.lParam & KF_REPEAT_BIT);
    EXPECT_EQ(msg.lParam & 0xFFFF, 1);

    // Three intervals late: one message that counts them.
    clock.Advance(4 * REPEAT_INTERVAL_MS);
    msg = Next();
    // The four repeats due by then arrive as one key-down with a count of 4, and nothing more
    // waits.
    EXPECT_EQ(msg.lParam & 0xFFFF, 4);
    EXPECT_TRUE(NothingWaits());

    // Ctrl pressed over Shift takes the repeat over; its release ends it.
    window.PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    // The later press takes over the repeat; Shift, though still held, stops repeating.
    EXPECT_EQ(Next().wParam, VK_CONTROL);
    clock.Advance(REPEAT_DELAY_MS);
    msg = Next();
    EXPECT_EQ(msg.wParam, VK_CONTROL);
    EXPECT_TRUE(msg.lParam & KF_REPEAT_BIT);
    window.PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    EXPECT_EQ(Next().message, WM_KEYUP);
    clock.Advance(10 * REPEAT_DELAY_MS);
    // Ten delays after Ctrl's release nothing comes, even though Shift is still held.
    EXPECT_TRUE(NothingWaits());
}

// A game slower than the keyboard's repeat, here one that takes no message
// for three seconds, finds one key-down that counts the repeats, not a queue
// full of them.
TEST(MessagesTest, RepeatsOfAKeyWhoseMessageWaitsAddToItsCount)
{
    CFakeTicks clock(1000);
    CTestWindow window;
    window.PushKey(SDL_SCANCODE_A, SDLK_a, true);
    // Takes the press in. The peeks below do not remove it, so it keeps waiting and each due
    // repeat is added to it.
    EXPECT_FALSE(NothingWaits());
    MSG msg;
    // 90 intervals of 33 ms reach 2970 ms. Repeats at 500 + 33k ms for k from 0 to 74 fit in that
    // time, 75 of them.
    for (int i = 0; i < 90; ++i)
    {
        clock.Advance(REPEAT_INTERVAL_MS);
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
    window.PushKey(SDL_SCANCODE_A, SDLK_a, false);
    msg = Next();
    ExpectKey(msg, WM_KEYDOWN, 'A', 0x1E);
    // The press and the 75 repeats due from 500 ms on, one per 33 ms.
    EXPECT_EQ(msg.lParam & 0xFFFF, 76);
    // The merged message began as the press, so it carries no repeat bit.
    EXPECT_FALSE(msg.lParam & KF_REPEAT_BIT);
    EXPECT_EQ(Next().message, WM_KEYUP);
    EXPECT_TRUE(NothingWaits());

    // Shift let go while A is held: the repeat comes after the Shift key-up,
    // as a message of its own.
    window.PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    window.PushKey(SDL_SCANCODE_A, SDLK_a, true);
    window.PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    // Takes in the Shift press, the A press and the Shift release before any repeat is due.
    EXPECT_FALSE(NothingWaits());
    clock.Advance(REPEAT_DELAY_MS);
    EXPECT_EQ(Next().wParam, VK_SHIFT);
    msg = Next();
    EXPECT_EQ(msg.wParam, 'A');
    EXPECT_EQ(msg.lParam & 0xFFFF, 1);
    EXPECT_EQ(Next().message, WM_KEYUP);
    msg = Next();
    EXPECT_EQ(msg.wParam, 'A');
    // The repeat is not added to A's key-down, which no longer comes last. It follows the Shift
    // key-up as a message of its own, with a count of 1.
    EXPECT_EQ(msg.lParam & 0xFFFF, 1);
    EXPECT_TRUE(msg.lParam & KF_REPEAT_BIT);
    EXPECT_TRUE(NothingWaits());
}

TEST(MessagesTest, LosingTheFocusStopsTheRepeat)
{
    CFakeTicks clock(1000);
    CTestWindow window;
    window.PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    window.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The key-down stays queued, but no repeat of it comes later.
    EXPECT_EQ(Next().message, WM_KEYDOWN);
    clock.Advance(10 * REPEAT_DELAY_MS);
    EXPECT_TRUE(NothingWaits());
}

TEST(MessagesTest, ClosingTheWindowEndsInQuit)
{
    CTestWindow window;
    window.PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    MSG msg = Next();
    EXPECT_EQ(msg.message, WM_CLOSE);
    // Dispatching WM_CLOSE destroys the window.
    DispatchMessageA(&msg);
    EXPECT_FALSE(IsWindow(window.Get()));
    // The window saw two messages, and the second was WM_DESTROY.
    ASSERT_EQ(CTestWindow::Received().size(), 2u);
    EXPECT_EQ(CTestWindow::Received()[1].message, WM_DESTROY);

    msg = Next();
    EXPECT_EQ(msg.message, WM_QUIT);
    // WM_QUIT comes next with code 0, and nothing is left after it.
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_TRUE(NothingWaits());
}

// However much input waits, even a full queue, closing the window is taken
// next, and its waiting messages go with it.
TEST(MessagesTest, ACloseRequestComesBeforeWaitingInput)
{
    CTestWindow window;
    // Fills the queue to capacity, then pushes a key press and a close request on top.
    for (UINT i = 0; i < MESSAGE_QUEUE_CAPACITY; ++i)
    {
        ASSERT_TRUE(PostMessageA(window.Get(), WM_APP, i, 0));
    }
    window.PushKey(SDL_SCANCODE_A, SDLK_a, true);
    window.PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    MSG msg = Next();
    EXPECT_EQ(msg.message, WM_CLOSE);
    DispatchMessageA(&msg);
    EXPECT_FALSE(IsWindow(window.Get()));
    // WM_QUIT follows even though no SDL_QUIT was pushed here.
    EXPECT_EQ(Next().message, WM_QUIT);
    EXPECT_TRUE(NothingWaits());
}

TEST(MessagesTest, MinimiseAndRestoreBecomeSystemCommands)
{
    CTestWindow window;
    ShowWindow(window.Get(), SW_SHOW);
    // Validated so that no WM_PAINT for the shown window comes between the two system commands.
    ValidateRect(window.Get(), nullptr);
    window.PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window.PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    MSG msg = Next();
    EXPECT_EQ(msg.message, WM_SYSCOMMAND);
    EXPECT_EQ(msg.wParam, SC_MINIMIZE);
    msg = Next();
    EXPECT_EQ(msg.message, WM_SYSCOMMAND);
    EXPECT_EQ(msg.wParam, SC_RESTORE);
}

TEST(MessagesTest, MovesAreCoalescedAndTheRectangleFollows)
{
    CTestWindow window;
    // Two moves pushed before any look are merged into one WM_MOVE for the last position.
    window.PushWindowEvent(SDL_WINDOWEVENT_MOVED, 100, 200);
    window.PushWindowEvent(SDL_WINDOWEVENT_MOVED, 110, 210);
    window.PushKey(SDL_SCANCODE_A, SDLK_a, true);

    MSG msg = Next();
    EXPECT_EQ(msg.message, WM_MOVE);
    EXPECT_EQ(LOWORD(msg.lParam), 110);
    EXPECT_EQ(HIWORD(msg.lParam), 210);
    EXPECT_EQ(Next().message, WM_KEYDOWN);
    EXPECT_TRUE(NothingWaits());

    RECT rect;
    GetWindowRect(window.Get(), &rect);
    // WM_MOVE gives the client origin. The window rectangle starts FRAME_WIDTH to its left and
    // FRAME_WIDTH plus CAPTION_HEIGHT above it.
    EXPECT_EQ(rect.left, 110 - FRAME_WIDTH);
    EXPECT_EQ(rect.top, 210 - FRAME_WIDTH - CAPTION_HEIGHT);

    // A report of the place the window already has is no move.
    window.PushWindowEvent(SDL_WINDOWEVENT_MOVED, 110, 210);
    EXPECT_TRUE(NothingWaits());
}

TEST(MessagesTest, PaintComesWhenNothingElseWaitsUntilValidated)
{
    CTestWindow window;
    // A hidden window gets no WM_PAINT.
    EXPECT_TRUE(NothingWaits());
    ShowWindow(window.Get(), SW_SHOW);
    PostMessageA(window.Get(), WM_APP, 0, 0);

    EXPECT_EQ(Next().message, WM_APP);
    MSG msg = Next();
    // WM_PAINT comes only once the posted message has been taken.
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, window.Get());
    // Taking WM_PAINT does not validate the window, so it keeps coming until the window is
    // validated.
    EXPECT_EQ(Next().message, WM_PAINT);
    DispatchMessageA(&msg); // the default procedure validates
    EXPECT_TRUE(NothingWaits());

    window.PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    // An expose makes the window invalid again.
    EXPECT_EQ(Next().message, WM_PAINT);
    ValidateRect(window.Get(), nullptr);
    EXPECT_TRUE(NothingWaits());
}

TEST(MessagesTest, MouseMotionAsksForTheCursorOnce)
{
    CTestWindow window;
    for (int i = 0; i < 3; ++i)
    {
        // Each motion moves the mouse 1 along x.
        window.PushMouseMotion(1, 0);
    }
    const MSG msg = Next();
    // Three motions give one WM_SETCURSOR for the client area, with WM_MOUSEMOVE in the high word.
    EXPECT_EQ(msg.message, WM_SETCURSOR);
    EXPECT_EQ(msg.wParam, reinterpret_cast<WPARAM>(window.Get()));
    EXPECT_EQ(LOWORD(msg.lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(msg.lParam), WM_MOUSEMOVE);
    EXPECT_TRUE(NothingWaits());
}

TEST(MessagesTest, QuitComesLastWithItsCode)
{
    CTestWindow window;
    PostQuitMessage(7);
    PostMessageA(window.Get(), WM_APP, 0, 0);
    // The quit request is held back until the later post has been taken.
    EXPECT_EQ(Next().message, WM_APP);
    const MSG msg = Next();
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_TRUE(NothingWaits());
}
} // namespace

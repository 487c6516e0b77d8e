#pragma once
// Layer-private: the queue of posted messages, a ring of fixed capacity so
// that posting never allocates once the queue exists.

#include "core/Types.h"
#include "platform/win32/Messages.h"

#include <vector>

class CMessageQueue
{
public:
    explicit CMessageQueue(u32 u32Capacity);

    bool Post(const MSG& msg);
    // Puts the message first, to be taken next (a translated character).
    bool PostFront(const MSG& msg);
    // Updates the parameters of a waiting message with the same window and
    // number; posts the message when none waits.
    bool PostCoalesced(const MSG& msg);
    // An auto-repeat of a key whose key-down message (of the same number and
    // key) is still the window's last waiting key message adds its count to
    // that message's repeat count instead of queueing another; false when
    // there is no such message.
    bool FoldKeyRepeat(const MSG& msg);
    // The first message that matches the filter (see PeekMessageA).
    bool Take(MSG* pMsg, HWND hWnd, UINT uMin, UINT uMax, bool bRemove);
    void RemoveWindow(HWND hWnd);
    void Clear();
    u32 GetCount() const { return m_u32Count; }

private:
    MSG& At(u32 u32Index) { return m_Ring[(m_u32Head + u32Index) % m_Ring.size()]; }
    void RemoveAt(u32 u32Index);

    std::vector<MSG> m_Ring;
    u32 m_u32Head = 0;
    u32 m_u32Count = 0;
};

CMessageQueue& GetMessageQueue();

// Whether the number passes PeekMessageA's filter (both bounds 0: any).
bool IsInFilter(UINT uMsg, UINT uMin, UINT uMax);

// With PeekMessageA, in Messages.cpp:

// A copy of a message with the time and cursor position of now.
MSG MakeMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Resets what the queue remembers of the keys (the focus was lost).
void ReleaseMessageKeys();

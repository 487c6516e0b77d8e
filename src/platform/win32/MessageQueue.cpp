/*
 * Holds posted messages in a fixed ring, where m_u32Head marks the oldest, m_u32Count says how
 * many wait, and At maps a position counted from the oldest onto the ring. Post appends at the
 * tail and PostFront steps the head back; both fail when the ring is full. PostCoalesced and
 * FoldKeyRepeat rewrite a waiting message in place, Take hands out the oldest match, and RemoveAt
 * keeps the rest in order.
 */
#include "platform/win32/MessageQueue.h"

CMessageQueue::CMessageQueue(u32 u32Capacity) : m_Ring(u32Capacity)
{
}

bool CMessageQueue::Post(const MSG& msg)
{
    if (m_u32Count == m_Ring.size())
    {
        return false;
    }
    ++m_u32Count;
    At(m_u32Count - 1) = msg;
    return true;
}

bool CMessageQueue::PostFront(const MSG& msg)
{
    if (m_u32Count == m_Ring.size())
    {
        return false;
    }
    // Steps back with wrap: with head 0 and 10000 slots the head becomes 9999, so the message
    // lands just before the oldest.
    m_u32Head = static_cast<u32>((m_u32Head + m_Ring.size() - 1) % m_Ring.size());
    ++m_u32Count;
    At(0) = msg;
    return true;
}

bool CMessageQueue::PostCoalesced(const MSG& msg)
{
    // Scans oldest first; the matched message keeps its place, time and cursor, and only its
    // parameters change.
    for (u32 i = 0; i < m_u32Count; ++i)
    {
        MSG& waiting = At(i);
        if (waiting.hwnd == msg.hwnd && waiting.message == msg.message)
        {
            waiting.wParam = msg.wParam;
            waiting.lParam = msg.lParam;
            return true;
        }
    }
    return Post(msg);
}

bool CMessageQueue::FoldKeyRepeat(const MSG& msg)
{
    // Scans newest first, so only the window's last key message decides, and a repeat never folds
    // past another key's message.
    for (u32 i = m_u32Count; i-- > 0;)
    {
        MSG& waiting = At(i);
        const bool bKey = waiting.message == WM_KEYDOWN || waiting.message == WM_KEYUP ||
                          waiting.message == WM_SYSKEYDOWN || waiting.message == WM_SYSKEYUP;
        if (waiting.hwnd != msg.hwnd || !bKey)
        {
            continue;
        }
        if (waiting.message != msg.message || waiting.wParam != msg.wParam)
        {
            return false;
        }
        // The repeat count is the low word of lParam; it stops at its
        // largest value rather than wrap.
        const u32 u32Count = static_cast<u32>(LOWORD(waiting.lParam)) + LOWORD(msg.lParam);
        // For example, 0xFFF0 plus 0x20 gives 0x10010, which stops at 0xFFFF; the upper bits of
        // lParam stay as they were.
        const WORD u16Count = static_cast<WORD>(u32Count > 0xFFFFu ? 0xFFFFu : u32Count);
        waiting.lParam = (waiting.lParam & ~static_cast<LPARAM>(0xFFFF)) | u16Count;
        return true;
    }
    return false;
}

bool IsInFilter(UINT uMsg, UINT uMin, UINT uMax)
{
    return (uMin == 0 && uMax == 0) || (uMsg >= uMin && uMsg <= uMax);
}

bool CMessageQueue::Take(MSG* pMsg, HWND hWnd, UINT uMin, UINT uMax, bool bRemove)
{
    for (u32 i = 0; i < m_u32Count; ++i)
    {
        const MSG& waiting = At(i);
        if ((hWnd && waiting.hwnd != hWnd) || !IsInFilter(waiting.message, uMin, uMax))
        {
            continue;
        }
        *pMsg = waiting;
        if (bRemove)
        {
            RemoveAt(i);
        }
        return true;
    }
    return false;
}

void CMessageQueue::RemoveWindow(HWND hWnd)
{
    u32 i = 0;
    // The index advances only when nothing was removed, because the next message shifts into
    // position i.
    while (i < m_u32Count)
    {
        if (At(i).hwnd == hWnd)
        {
            RemoveAt(i);
        }
        else
        {
            ++i;
        }
    }
}

void CMessageQueue::Clear()
{
    m_u32Head = 0;
    m_u32Count = 0;
}

void CMessageQueue::RemoveAt(u32 u32Index)
{
    // The oldest goes by advancing the head alone; any other position shifts the later messages
    // down one, so their order holds.
    if (u32Index == 0)
    {
        m_u32Head = static_cast<u32>((m_u32Head + 1) % m_Ring.size());
        --m_u32Count;
        return;
    }
    for (u32 i = u32Index; i + 1 < m_u32Count; ++i)
    {
        At(i) = At(i + 1);
    }
    --m_u32Count;
}

CMessageQueue& GetMessageQueue()
{
    // Never destroyed, so that windows can still go away during exit.
    static CMessageQueue& s_Queue = *new CMessageQueue(MESSAGE_QUEUE_CAPACITY);
    return s_Queue;
}

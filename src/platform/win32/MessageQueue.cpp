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
    m_u32Head = static_cast<u32>((m_u32Head + m_Ring.size() - 1) % m_Ring.size());
    ++m_u32Count;
    At(0) = msg;
    return true;
}

bool CMessageQueue::PostCoalesced(const MSG& msg)
{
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

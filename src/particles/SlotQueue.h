#pragma once
// The free slots of a particle system's array: taken from the front,
// returned at the back, so that the slot freed longest ago is reused first.
// A ring over storage sized once for the array, so that emission and death
// allocate nothing.

#include "core/Types.h"

#include <vector>

class CSlotQueue
{
public:
    // Empty, with room for u32Capacity slots.
    void Reset(u32 u32Capacity)
    {
        m_Slots.resize(u32Capacity);
        m_u32Head = 0;
        m_u32Count = 0;
    }
    // Empty, with the storage given back.
    void Release()
    {
        std::vector<u32>().swap(m_Slots);
        m_u32Head = 0;
        m_u32Count = 0;
    }

    bool Empty() const { return m_u32Count == 0; }
    u32 Size() const { return m_u32Count; }
    // The i-th slot from the front.
    u32 At(u32 i) const { return m_Slots[(m_u32Head + i) % m_Slots.size()]; }

    // Ignored when full: a slot can only be free once.
    void PushBack(u32 u32Slot)
    {
        if (m_u32Count < m_Slots.size())
        {
            m_Slots[(m_u32Head + m_u32Count) % m_Slots.size()] = u32Slot;
            ++m_u32Count;
        }
    }
    u32 PopFront()
    {
        const u32 u32Slot = m_Slots[m_u32Head];
        m_u32Head = (m_u32Head + 1) % static_cast<u32>(m_Slots.size());
        --m_u32Count;
        return u32Slot;
    }

private:
    std::vector<u32> m_Slots;
    u32 m_u32Head = 0;
    u32 m_u32Count = 0;
};

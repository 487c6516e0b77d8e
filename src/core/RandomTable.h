#pragma once
// A table of precomputed random values drawn in a fixed cycle. Drawing is an
// increment, a compare and a load, so play never calls the random generator.

#include "core/Types.h"

template <typename T>
class CRandomTable
{
public:
    static constexpr s32 SIZE = 5000;

    // Advances the cursor, wrapping to the first entry after the last, and
    // returns the entry there; the first draw returns entry 0.
    const T& Draw()
    {
        if (++m_s32Cursor == SIZE)
        {
            m_s32Cursor = 0;
        }
        return m_Values[m_s32Cursor];
    }

    T m_Values[SIZE];
    s32 m_s32Cursor = -1;
};

#pragma once
// The game fills its random tables once at start-up, seeded from the real
// clock, so two runs of the same keys would draw different numbers. A test
// that plays the game on its own clock fills them again from that clock and
// starts every table from its first entry: each run then draws the same.

#include "core/RandomTables.h"

inline void SeedRandomTablesFromClock()
{
    BuildRandomIntTable(g_RandomIntTable);
    BuildRandomFloatTable(g_RandomFloatTable);
    BuildRandomDirectionTable(g_RandomDirectionTable);
}

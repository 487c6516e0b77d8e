#pragma once
// The three random tables every unit draws from. They are filled once by
// static initialisers, in the order integers, floats, directions, each after
// seeding the runtime generator with the system millisecond counter.

#include "core/RandomTable.h"
#include "platform/d3dx9/D3DX9Math.h"

// Values of the runtime generator, 0..32767.
extern CRandomTable<s32> g_RandomIntTable;
// The generator's values scaled into 0..1.
extern CRandomTable<f32> g_RandomFloatTable;
// Unit vectors.
extern CRandomTable<D3DXVECTOR3> g_RandomDirectionTable;

// The builders: each seeds the generator with timeGetTime, fills every entry
// in order and puts the cursor before the first entry.
void BuildRandomIntTable(CRandomTable<s32>& table);
void BuildRandomFloatTable(CRandomTable<f32>& table);
void BuildRandomDirectionTable(CRandomTable<D3DXVECTOR3>& table);

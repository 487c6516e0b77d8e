#pragma once
// The value grammar that particle initializers and effectors share, and
// their random draws from the precomputed tables.
//
// A range is "Rand" a b (min and max, swapped when b < a) or one plain
// number v (min = max = v). Colour ranges read r, g, b, a and vector ranges
// x, y, z, each channel on its own, so "Rand" and plain numbers may mix.

#include "platform/d3dx9/D3DX9Math.h"

class CDataBuffer;

void ParseRange(CDataBuffer& buffer, float& fMin, float& fMax);
void ParseColorRange(CDataBuffer& buffer, D3DXCOLOR& min, D3DXCOLOR& max);
void ParseVectorRange(CDataBuffer& buffer, D3DXVECTOR3& min, D3DXVECTOR3& max);

// The helix of CPIPosHelical and CPEVelocityHelix: "Velocity" V (three
// numbers), then "Speed" a b (radians per second), each when present.
void ParseHelix(CDataBuffer& buffer, D3DXVECTOR3& velocity, float& fSpeedA, float& fSpeedB);

// min when the range is empty, without touching the table; otherwise
// min + (max - min) x the next value of g_RandomFloatTable.
float DrawRange(float fMin, float fMax);
// One draw per channel, in the order r, g, b, a or x, y, z.
D3DXCOLOR DrawColor(const D3DXCOLOR& min, const D3DXCOLOR& max);
D3DXVECTOR3 DrawVector(const D3DXVECTOR3& min, const D3DXVECTOR3& max);

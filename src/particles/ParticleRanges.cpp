/*
 * Reads the shared range grammar into min and max pairs, and draws values between them one channel
 * at a time from the shared random float table.
 */
#include "particles/ParticleRanges.h"

#include "core/DataBuffer.h"
#include "core/RandomTables.h"

void ParseRange(CDataBuffer& buffer, float& fMin, float& fMax)
{
    // With no "Rand", the single number becomes both bounds, so DrawRange later returns it as it
    // is.
    if (!buffer.IsToken("Rand"))
    {
        fMin = buffer.GetFloat();
        fMax = fMin;
        return;
    }
    const float fA = buffer.GetFloat();
    const float fB = buffer.GetFloat();
    // Ordered so that fMin <= fMax: "Rand 5 2" gives min 2 and max 5.
    fMin = fB < fA ? fB : fA;
    fMax = fB < fA ? fA : fB;
}

void ParseColorRange(CDataBuffer& buffer, D3DXCOLOR& min, D3DXCOLOR& max)
{
    ParseRange(buffer, min.r, max.r);
    ParseRange(buffer, min.g, max.g);
    ParseRange(buffer, min.b, max.b);
    ParseRange(buffer, min.a, max.a);
}

void ParseVectorRange(CDataBuffer& buffer, D3DXVECTOR3& min, D3DXVECTOR3& max)
{
    ParseRange(buffer, min.x, max.x);
    ParseRange(buffer, min.y, max.y);
    ParseRange(buffer, min.z, max.z);
}

void ParseHelix(CDataBuffer& buffer, D3DXVECTOR3& velocity, float& fSpeedA, float& fSpeedB)
{
    // Zeroed first, so a keyword that is absent leaves 0 and not whatever the caller held before.
    velocity = D3DXVECTOR3();
    fSpeedA = 0.0f;
    fSpeedB = 0.0f;
    if (buffer.IsToken("Velocity"))
    {
        buffer.GetVector3(velocity);
    }
    if (buffer.IsToken("Speed"))
    {
        fSpeedA = buffer.GetFloat();
        fSpeedB = buffer.GetFloat();
    }
}

float DrawRange(float fMin, float fMax)
{
    const float fSpan = fMax - fMin;
    // A fixed channel takes no table entry, so it does not shift the random sequence that later
    // draws see.
    if (fSpan <= 0.0f)
    {
        return fMin;
    }
    // For example, min 2 and max 5 with a table value of 0.5 give 2 + 3 x 0.5 = 3.5.
    return fMin + fSpan * g_RandomFloatTable.Draw();
}

D3DXCOLOR DrawColor(const D3DXCOLOR& min, const D3DXCOLOR& max)
{
    D3DXCOLOR color;
    color.r = DrawRange(min.r, max.r);
    color.g = DrawRange(min.g, max.g);
    color.b = DrawRange(min.b, max.b);
    color.a = DrawRange(min.a, max.a);
    return color;
}

D3DXVECTOR3 DrawVector(const D3DXVECTOR3& min, const D3DXVECTOR3& max)
{
    D3DXVECTOR3 vector;
    vector.x = DrawRange(min.x, max.x);
    vector.y = DrawRange(min.y, max.y);
    vector.z = DrawRange(min.z, max.z);
    return vector;
}

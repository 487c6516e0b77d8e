#pragma once
// An interpolator without acceleration or requirements: t moves at a
// constant speed, and the value is the end once t has passed 1.

#include "Interpolators/Interpolator.h"

class CLinearInterpolator : public CInterpolator
{
public:
    CLinearInterpolator() = default;

    float GetValue(float fT) const { return Line(fT); }
    // Advances t by the frame's "app" delta at the set speed; the new value.
    float Step();
    // Start and end; a default name and every lifetime class, so that any
    // release takes it. Ready afterwards, to be started.
    void Setup(float fStart, float fEnd);
};

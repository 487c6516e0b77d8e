#pragma once
// Turns the animation sets of a ".x" file into keyframed animation sets.
//
// A rotation key holds w, x, y, z of the conjugate of the rotation it means
// (the format keeps its quaternions that way round); the set holds the
// rotation itself. A matrix key is split into a scale, a rotation and a
// translation at its time. A frame whose animation keys some of the three
// and not the others keeps its own matrix's value for the rest. An
// animation set plays once when every animation in it is open, and loops
// otherwise.

#include "platform/d3dx9/XFileData.h"
#include "platform/win32/WinTypes.h"

class ID3DXAnimationSet;

// The set's keys, or a failed call's result.
HRESULT BuildAnimationSet(const XFileData& data, const XAnimationSet& source, ID3DXAnimationSet** ppSet);

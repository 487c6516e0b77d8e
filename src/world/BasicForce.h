#pragma once
// A force that level objects feel: a vector in path space (units per second
// squared for a mass of 1). A level keeps two, its gravity and its drag, and
// the physics reads their vectors from the current level.

#include "core/StdInterface.h"
#include "platform/d3dx9/D3DX9Math.h"

class CBasicForce : public CStdInterface
{
public:
    CBasicForce() { CBasicForce::Clear(); }
    CBasicForce(const CBasicForce&) = default;
    CBasicForce& operator=(const CBasicForce&) = default;
    ~CBasicForce() { CBasicForce::Clear(); }

    // The vector to (0, 0, 0).
    bool Clear() override
    {
        m_vForce = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        return false;
    }
    bool Release() override { return Clear(); }

    D3DXVECTOR3 m_vForce;
};

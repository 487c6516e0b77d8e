#pragma once
// Sets the velocity of each particle within the window (both ends included)
// to (sin(a x age) x V.x, cos(b x age) x V.y, V.z): a helix about the z axis.
// Keywords: "Velocity" V (three numbers), "Speed" a b (radians per second).

#include "particles/PEffector.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPEVelocityHelix : public CPEffector
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Apply() override;

    D3DXVECTOR3 m_Velocity;
    float m_fSpeedA = 0.0f;
    float m_fSpeedB = 0.0f;
};

class CPEVelocityHelixMaker : public CClassMaker<CPEffector, CPEVelocityHelix>
{
public:
    CPEVelocityHelixMaker() : CClassMaker<CPEffector, CPEVelocityHelix>("CPEVelocityHelix") {}
};

extern CPEVelocityHelixMaker g_PEVelocityHelixMaker;

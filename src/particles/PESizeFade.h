#pragma once
// Runs each particle's size towards a random target within the window
// ("Size" range), then holds it.

#include "particles/PEffector.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPESizeFade : public CPEffector
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Apply() override;

    float m_fMinSize = 0.0f;
    float m_fMaxSize = 0.0f;
};

class CPESizeFadeMaker : public CClassMaker<CPEffector, CPESizeFade>
{
public:
    CPESizeFadeMaker() : CClassMaker<CPEffector, CPESizeFade>("CPESizeFade") {}
};

extern CPESizeFadeMaker g_PESizeFadeMaker;

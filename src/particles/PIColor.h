#pragma once
// A new particle's colour, drawn per channel: "Color" colour range.

#include "particles/PInitializer.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPIColor : public CPInitializer
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Initialize(Particle& particle) override;

    D3DXCOLOR m_MinColor;
    D3DXCOLOR m_MaxColor;
};

class CPIColorMaker : public CClassMaker<CPInitializer, CPIColor>
{
public:
    CPIColorMaker() : CClassMaker<CPInitializer, CPIColor>("CPIColor") {}
};

extern CPIColorMaker g_PIColorMaker;

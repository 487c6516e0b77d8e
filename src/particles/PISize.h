/*
 * Declares the size initializer and its maker, a global built with the name "CPISize", by which a
 * system's definition file makes this initializer.
 */
#pragma once
// A new particle's point size, one draw: "Size" range.

#include "particles/PInitializer.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPISize : public CPInitializer
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Initialize(Particle& particle) override;

    float m_fMinSize = 0.0f;
    float m_fMaxSize = 0.0f;
};

class CPISizeMaker : public CClassMaker<CPInitializer, CPISize>
{
public:
    CPISizeMaker() : CClassMaker<CPInitializer, CPISize>("CPISize") {}
};

extern CPISizeMaker g_PISizeMaker;

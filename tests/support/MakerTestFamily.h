#pragma once
// A made family for the factory tests, with classes registered in two units.

#include "core/Maker.h"
#include "core/Types.h"

class CTestMade : public CMakeableObject<CTestMade>
{
public:
    virtual ~CTestMade() = default;
    virtual int Kind() const = 0;
    s32 m_s32Value = 0;
};

class CTMadeOne : public CTestMade
{
public:
    int Kind() const override { return 1; }
};

class CTMadeTwo : public CTestMade
{
public:
    int Kind() const override { return 2; }
};

#pragma once
// A small script-defined class for the tests of the block grammar and the
// registry: "TestAsset <name> { value <n> }" plus the keywords every asset
// knows.

#include "core/Asset.h"
#include "core/DataBuffer.h"
#include "core/StdInterface.h"

class CTestAsset : public CStdInterface, public CAsset
{
public:
    CTestAsset() { CTestAsset::Clear(); }
    ~CTestAsset() override { ++s_Destroyed; }

    bool Clear() override
    {
        m_s32Value = 0;
        return CStdInterface::Clear();
    }

    bool Init(CDataBuffer& buffer) override
    {
        if (m_bInit)
        {
            return false;
        }
        Clear();
        if (!ReadBlock(buffer, "TestAsset"))
        {
            return false;
        }
        m_bInit = m_bReady = true;
        return true;
    }

    bool ParseKeywords(CDataBuffer& buffer) override
    {
        if (buffer.IsToken("value"))
        {
            m_s32Value = buffer.GetS32();
            return true;
        }
        return CAsset::ParseKeywords(buffer);
    }

    s32 m_s32Value;
    static inline int s_Destroyed = 0;
};

// A second class, so that buckets by class can be told apart.
class COtherTestAsset : public CTestAsset
{
};

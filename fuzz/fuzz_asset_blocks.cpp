// Any bytes as an asset script: blocks, the common keywords, "#include" and
// the registry that files what they make.
#include "FuzzSupport.h"

#include "core/AssetRegistry.h"
#include "core/StdInterface.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Keywords and a closing brace with no opening one: an input that opens a block and includes
// inc.qs gets them as the rest of its block.
const char INCLUDED[] = "value 3 position 1 2 3 visible True }";

// Knows one keyword for each kind of read (a number, a vector and a flag) and leaves any other
// word to CAsset.
class CFuzzAsset : public CStdInterface, public CAsset
{
public:
    bool Init(CDataBuffer& buffer) override
    {
        // A second Init on the same object fails.
        if (m_bInit)
        {
            return false;
        }
        Clear();
        if (!ReadBlock(buffer, "Fuzz"))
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
            m_u32Value = buffer.GetU32();
            return true;
        }
        if (buffer.IsToken("position"))
        {
            buffer.GetVector3(m_Position);
            return true;
        }
        if (buffer.IsToken("visible"))
        {
            m_bVisible = buffer.ReadBool();
            return true;
        }
        return CAsset::ParseKeywords(buffer);
    }

    u32 m_u32Value = 0;
    D3DXVECTOR3 m_Position;
    bool m_bVisible = false;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    EnterFuzzFolder(pArgc, pArgv);
    // Written once per process, since it never changes; the size leaves out the terminating null.
    WriteFuzzFile("inc.qs", reinterpret_cast<const unsigned char*>(INCLUDED), sizeof(INCLUDED) - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    WriteFuzzFile("input.qs", pData, size);

    // A fresh registry for each run, so nothing one input files reaches the next.
    CAssetRegistry registry;
    try
    {
        LoadAssetFile<CFuzzAsset>("input.qs", registry);
        CFuzzAsset* pFound = nullptr;
        FindAsset<CFuzzAsset>(registry, "a", pFound, false);
        registry.ReleaseAssets(ASSET_TYPE_LEVEL);
    }
    catch (const FuzzFatal&)
    {
    }
    return 0;
}

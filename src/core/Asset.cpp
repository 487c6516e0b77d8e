#include "core/Asset.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"

namespace
{
// A file that includes itself, directly or through others, would otherwise
// recurse until the stack runs out.
constexpr int MAX_INCLUDE_DEPTH = 32;
int s_IncludeDepth = 0;

struct IncludeLevel
{
    IncludeLevel() { ++s_IncludeDepth; }
    ~IncludeLevel() { --s_IncludeDepth; }
};
} // namespace

bool CAsset::ReadBlock(CDataBuffer& buffer, const char* typeKeyword)
{
    if (!buffer.IsToken(typeKeyword))
    {
        return false;
    }
    m_Name = buffer.GetString();
    while (!buffer.m_bEnd && ParseKeywords(buffer))
    {
    }
    return VerifyParsedData();
}

bool CAsset::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("*break"))
    {
        return true;
    }
    if (buffer.IsToken("name"))
    {
        m_Name = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("asset_type"))
    {
        ReadAssetType(buffer);
        return true;
    }
    if (buffer.IsToken("#include"))
    {
        ReadIncludedFile(buffer);
        return true;
    }
    // "}" is consumed and ends the block; any other word ends it unread.
    buffer.IsToken("}");
    return false;
}

void CAsset::ReadAssetType(CDataBuffer& buffer)
{
    if (buffer.IsToken("game"))
    {
        m_eAssetType = ASSET_TYPE_GAME;
    }
    else if (buffer.IsToken("level"))
    {
        m_eAssetType = ASSET_TYPE_LEVEL;
    }
    else if (buffer.IsToken("menu"))
    {
        m_eAssetType = ASSET_TYPE_MENU;
    }
    else
    {
        FatalError("CAsset::ParseKeywords - Unknown Asset Type.\n%s", buffer.GetErrorInfo());
    }
}

void CAsset::ReadIncludedFile(CDataBuffer& buffer)
{
    const std::string name = buffer.GetString();
    const std::string path = buffer.m_Directory.empty() ? name : buffer.m_Directory + "/" + name;

    // An included file holds bare keywords of this object, read by its own
    // (most derived) keyword reader; it must be read to its very end.
    if (s_IncludeDepth >= MAX_INCLUDE_DEPTH)
    {
        FatalError("CAsset::ParseKeywords - Included files nest too deeply.\n%s", buffer.GetErrorInfo());
    }
    CDataBuffer included;
    if (!included.Load(path.c_str(), g_ScriptSeparators, g_ScriptSingleCharTokens))
    {
        FatalError("Unable to initialize data buffer '%s'", path.c_str());
    }
    {
        IncludeLevel level;
        while (!included.m_bEnd && ParseKeywords(included))
        {
        }
    }
    if (!included.m_bEnd)
    {
        FatalError("Error in %s's Included file \n%s", buffer.m_FileName.c_str(), included.GetErrorInfo());
    }
    included.Release();
}

bool CAsset::VerifyParsedData()
{
    if (m_Name.empty())
    {
        FatalError("CAsset::VerifyParsedData - An asset was created without a name");
    }
    if (m_eAssetType == 0)
    {
        FatalError("CAsset::VerifyParsedData - Asset %s was not assigned an asset type", m_Name.c_str());
    }
    return true;
}

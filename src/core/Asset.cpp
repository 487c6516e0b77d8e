#include "core/Asset.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/ScriptInclude.h"

namespace
{
// One for every asset: an asset's included file cannot start reading another
// asset's block.
CScriptInclude s_Include("CAsset::ParseKeywords", CScriptInclude::END_AT_LAST_WORD);
} // namespace

bool CAsset::ReadBlock(CDataBuffer& buffer, const char* typeKeyword)
{
    return ReadUncheckedBlock(buffer, typeKeyword) && VerifyParsedData();
}

bool CAsset::ReadUncheckedBlock(CDataBuffer& buffer, const char* typeKeyword)
{
    if (!buffer.IsToken(typeKeyword))
    {
        return false;
    }
    m_Name = buffer.GetString();
    buffer.ReadKeywords(*this);
    return true;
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
    // An included file holds bare keywords of this object, read by its own
    // (most derived) keyword reader.
    s_Include.Read(buffer, CScriptInclude::PathOfName(buffer),
                   [this](CDataBuffer& included) { return ParseKeywords(included); });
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

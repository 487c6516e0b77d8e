/*
 * Reads one block of a particle or effect list: the keyword, the asset's name, and its definition
 * file. The file is loaded from "Scripts/Particles/" with these separators, parsed with the
 * asset's own keywords and then checked by the asset's verification.
 */
#include "particles/DefinitionFile.h"

#include "core/Asset.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"

#include <string>

namespace
{
// Definition files split tokens at these and have no single-character tokens.
const char* const DEFINITION_SEPARATORS = "(:,\t ";
} // namespace

bool ReadDefinitionBlock(CDataBuffer& buffer, const char* blockKeyword, CAsset& asset)
{
    if (!buffer.IsToken(blockKeyword))
    {
        return false;
    }
    asset.m_Name = buffer.GetString();
    const std::string path = "Scripts/Particles/" + buffer.GetString();
    CDataBuffer definition;
    if (!definition.Load(path.c_str(), DEFINITION_SEPARATORS, ""))
    {
        FatalError("Unable to initialize data buffer '%s'", path.c_str());
    }
    definition.ReadKeywords(asset);
    return asset.VerifyParsedData();
}

#pragma once
// Base of every object that a script defines: its name, its lifetime class
// and the three operations with which it reads its block.
//
// A block is the type keyword, the name, then keywords with their values up
// to '}'. It also ends at the first word no class of the object's chain
// knows, which is left for whoever reads next.

#include "core/Types.h"

#include <string>

class CDataBuffer;

// Lifetime classes: single bits, released by mask.
constexpr u32 ASSET_TYPE_LEVEL = 1;
constexpr u32 ASSET_TYPE_MENU = 2;
constexpr u32 ASSET_TYPE_GAME = 4;

class CAsset
{
public:
    CAsset() = default;
    virtual ~CAsset() = default;

    virtual bool Init(CDataBuffer& buffer) = 0;
    virtual bool ParseKeywords(CDataBuffer& buffer);
    virtual bool VerifyParsedData();

    std::string m_Name;
    u32 m_eAssetType = 0;

protected:
    CAsset(const CAsset&) = default;
    CAsset& operator=(const CAsset&) = default;

    // The reading part that every Init shares: the type keyword (false when
    // the current token is not it), the name, the keywords, the checks.
    bool ReadBlock(CDataBuffer& buffer, const char* typeKeyword);
    // The same without the checks, for objects that check otherwise, or
    // only after they have made something of what they read.
    bool ReadUncheckedBlock(CDataBuffer& buffer, const char* typeKeyword);

private:
    void ReadAssetType(CDataBuffer& buffer);
    void ReadIncludedFile(CDataBuffer& buffer);
};

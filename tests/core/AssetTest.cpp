/*
 * Checks how LoadAssetFile parses asset script files into a CAssetRegistry, using CTestAsset as
 * the asset type and reading the results back with CollectAssets. Each test writes its scripts
 * into a fresh CTempDir and loads them by relative name. The plain tests cover block keywords and
 * how #include finds files. The death tests give one malformed script per case and expect the
 * process to end with code 255 and an exact stderr text.
 */
#include "core/Asset.h"

#include "core/AssetRegistry.h"
#include "support/TempDir.h"
#include "support/TestAsset.h"

#include <gtest/gtest.h>

namespace
{
// Loads the file into a fresh registry and returns the assets, newest first.
std::vector<CTestAsset*> Load(CAssetRegistry& registry, const char* fileName)
{
    // Assets add to whatever the registry already holds; the include test loads two files into one
    // registry and gets both back.
    LoadAssetFile<CTestAsset>(fileName, registry);
    std::vector<CTestAsset*> assets;
    CollectAssets<CTestAsset>(registry, assets, false);
    return assets;
}

TEST(Asset, BlockKeywords)
{
    CTempDir dir;
    // Three blocks: the first sets asset_type twice, the second overrides its block name with the
    // name keyword and gives a hex value, and the third never closes.
    dir.WriteFile("a.qs",
                  "TestAsset first { asset_type level value 3 *break asset_type MENU }\n"
                  "TestAsset second { name renamed asset_type game value 0x10 }\n"
                  "TestAsset last { asset_type game value -1\n");
    CAssetRegistry registry;
    const std::vector<CTestAsset*> assets = Load(registry, "a.qs");
    ASSERT_EQ(assets.size(), 3u);
    // Newest first means index 2 is the block written first in the file.
    EXPECT_EQ(assets[2]->m_Name, "first");
    EXPECT_EQ(assets[2]->m_eAssetType, ASSET_TYPE_MENU); // the last value wins
    EXPECT_EQ(assets[2]->m_s32Value, 3);
    EXPECT_EQ(assets[1]->m_Name, "renamed");
    EXPECT_EQ(assets[1]->m_s32Value, 0); // GetS32 reads decimal only
    EXPECT_EQ(assets[0]->m_Name, "last");  // no closing brace at the end of the file
    EXPECT_EQ(assets[0]->m_s32Value, -1);
    EXPECT_TRUE(assets[0]->m_bInit);
}

TEST(Asset, IncludedFilesAreReadRelativeToTheirOwnFolder)
{
    CTempDir dir;
    // One block spreads over three files. a.qs opens it and inc/one.qs is found under Scripts.
    // two.qs, named without a folder, is found next to one.qs in Scripts/inc, and the closing
    // brace finally comes there.
    dir.WriteFile("Scripts/a.qs", "TestAsset x { asset_type game #include \"inc/one.qs\" }");
    dir.WriteFile("Scripts/inc/one.qs", "value 7 #include two.qs");
    dir.WriteFile("Scripts/inc/two.qs", "name fromInclude }");
    dir.WriteFile("top.qs", "TestAsset y { asset_type game #include three.qs }");
    dir.WriteFile("three.qs", "value 9");
    CAssetRegistry registry;
    std::vector<CTestAsset*> assets = Load(registry, "Scripts/a.qs");
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0]->m_s32Value, 7);
    EXPECT_EQ(assets[0]->m_Name, "fromInclude");

    // The same registry now also holds y, which is newest and so sits at index 0.
    assets = Load(registry, "top.qs");
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0]->m_s32Value, 9);
}

struct FatalCase
{
    // Becomes the suffix of the instantiated test's name, so it must be a valid gtest name.
    const char* name;
    const char* script;
    const char* message; // a regex of the whole stderr text
};

class AssetDeathTest : public testing::TestWithParam<FatalCase>
{
};

TEST_P(AssetDeathTest, EndsTheProgramWithTheMessage)
{
    CTempDir dir;
    dir.WriteFile("bad.qs", GetParam().script);
    // Written for every case so that the IncludedFileNotReadToItsEnd and IncludeCycle scripts can
    // include them. inc.qs closes the block with tokens still after it, and loop.qs includes
    // itself without end.
    dir.WriteFile("inc.qs", "value 1 } value 2");
    dir.WriteFile("loop.qs", "value 1 #include loop.qs");
    CAssetRegistry registry;
    EXPECT_EXIT(LoadAssetFile<CTestAsset>("bad.qs", registry), testing::ExitedWithCode(255), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, AssetDeathTest,
    testing::Values(
        FatalCase{"NoAssetType", "TestAsset lonely { value 1 }",
                  "^CAsset::VerifyParsedData - Asset lonely was not assigned an asset type\n$"},
        FatalCase{"NoName", "TestAsset", "^CAsset::VerifyParsedData - An asset was created without a name\n$"},
        FatalCase{"UnknownAssetType", "TestAsset a { asset_type forever }",
                  "^CAsset::ParseKeywords - Unknown Asset Type.\nFile : bad.qs\nBuffer: forever\n$"},
        FatalCase{"MisspeltKeyword", "TestAsset a { asset_type game valeu 3 }",
                  "^Unable to intialize object \"\" of type \"class CTestAsset\"\n\nFile : bad.qs\nBuffer: valeu\n$"},
        FatalCase{"OnlyComments", "; nothing here\n",
                  "^Unable to intialize object \"\" of type \"class CTestAsset\"\n\nFile : bad.qs\nBuffer: \n$"},
        FatalCase{"IncludedFileNotReadToItsEnd", "TestAsset a { asset_type game #include inc.qs }",
                  "^Error in bad.qs's Included file \nFile : inc.qs\nBuffer: value\n$"},
        FatalCase{"IncludeCycle", "TestAsset a { asset_type game #include loop.qs }",
                  "^CAsset::ParseKeywords - Included files nest too deeply.\nFile : loop.qs\nBuffer: \n$"},
        FatalCase{"MissingIncludedFile", "TestAsset a { asset_type game #include nowhere.qs }",
                  "^Unable to initialize data buffer 'nowhere.qs'\n$"}),
    [](const testing::TestParamInfo<FatalCase>& param) { return std::string(param.param.name); });

TEST(AssetDeathTest, MissingScriptFile)
{
    CTempDir dir;
    CAssetRegistry registry;
    EXPECT_EXIT(LoadAssetFile<CTestAsset>("Scripts/none.qs", registry), testing::ExitedWithCode(255),
                "^Unable to initialize data buffer 'Scripts/none.qs'\n$");
}

// An empty file is not fatal, unlike one holding only a comment (OnlyComments above), and no
// bucket is even made for the type.
TEST(Asset, EmptyFileFilesNothing)
{
    CTempDir dir;
    dir.WriteFile("empty.qs", "");
    CAssetRegistry registry;
    LoadAssetFile<CTestAsset>("empty.qs", registry);
    EXPECT_EQ(registry.FindTypeBucket(AssetTypeName<CTestAsset>()), nullptr);
}
} // namespace

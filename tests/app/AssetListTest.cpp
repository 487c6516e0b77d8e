/*
 * Tests that LoadListedAssetFiles reads a list file line by line, skipping blank lines and a
 * trailing carriage return, joins each name to the folder prefix and loads every asset in that
 * file into the registry. A missing list adds no bucket for the type; a listed file that cannot be
 * read ends the process with code 255.
 */
#include "app/AssetList.h"

#include "support/TempDir.h"
#include "support/TestAsset.h"

#include <gtest/gtest.h>

namespace
{
class AssetListTest : public testing::Test
{
protected:
    // Clearing the registry keeps one test's assets out of the next.
    void TearDown() override { m_Registry.Clear(); }

    CTestAsset* Find(const char* name)
    {
        CTestAsset* pAsset = nullptr;
        FindAsset<CTestAsset>(m_Registry, name, pAsset, false);
        return pAsset;
    }

    CTempDir m_Dir;
    CAssetRegistry m_Registry;
};

TEST_F(AssetListTest, EachNonEmptyLineNamesOneFileInTheFolder)
{
    m_Dir.WriteFile("scripts/menus/main.qs", "TestAsset main { asset_type menu value 1 }\n");
    m_Dir.WriteFile("scripts/menus/two words.qs", "TestAsset options { asset_type menu value 2 }\nTestAsset credits { asset_type menu value 3 }\n");
    // A CRLF ending and the blank lines must yield no names; the space stays part of the second
    // name.
    m_Dir.WriteFile("scripts/menus/list.txt", "\nmain.qs\r\n\n\ntwo words.qs\n\n");

    LoadListedAssetFiles<CTestAsset>("scripts/menus/list.txt", "scripts/menus/", m_Registry);

    ASSERT_NE(Find("main"), nullptr);
    EXPECT_EQ(Find("main")->m_s32Value, 1);
    ASSERT_NE(Find("credits"), nullptr);
    EXPECT_EQ(Find("options")->m_s32Value, 2);
}

TEST_F(AssetListTest, AMissingListAddsNothing)
{
    LoadListedAssetFiles<CTestAsset>("scripts/menus/list.txt", "scripts/menus/", m_Registry);
    EXPECT_EQ(m_Registry.FindTypeBucket(AssetTypeName<CTestAsset>()), nullptr);
}

TEST_F(AssetListTest, AListedFileThatIsMissingIsFatal)
{
    m_Dir.WriteFile("scripts/menus/list.txt", "gone.qs\n");
    EXPECT_EXIT(LoadListedAssetFiles<CTestAsset>("scripts/menus/list.txt", "scripts/menus/", m_Registry),
                testing::ExitedWithCode(255), "^Unable to initialize data buffer 'scripts/menus/gone.qs'\n$");
}
} // namespace

/*
 * Tests the asset registry, which files each asset under its most derived class's name and owns it
 * from AddAsset on. Look-ups ignore case and find the newest of a name, and collections list the
 * newest first. Releases delete by lifetime bits, and a version moves on each addition and
 * deletion. Fatal look-ups end the process with code 255 and one line naming the class, and hidden
 * lifetimes make assets unseen. CTestAsset::s_Destroyed counts deletions, so the tests see what a
 * release really freed.
 */
#include "core/AssetRegistry.h"

#include "support/TestAsset.h"

#include <gtest/gtest.h>

namespace
{
// The asset is made with new and handed to the registry, whose releases delete it. The pointer
// returned is valid only until then, and m_eAssetType holds its lifetime bits.
template <class T>
T* MakeAsset(CAssetRegistry& registry, const char* name, u32 u32Type)
{
    T* pAsset = new T;
    pAsset->m_Name = name;
    pAsset->m_eAssetType = u32Type;
    registry.AddAsset(pAsset);
    return pAsset;
}

TEST(AssetRegistry, TypeNamesReadAsTheClassName)
{
    EXPECT_EQ(AssetTypeName<CTestAsset>(), "class CTestAsset");
    CAssetRegistry registry;
    CAsset* pAsset = MakeAsset<COtherTestAsset>(registry, "x", ASSET_TYPE_GAME);
    EXPECT_NE(registry.FindTypeBucket("class COtherTestAsset"), nullptr);
    EXPECT_EQ(registry.FindTypeBucket("class CTestAsset"), nullptr); // filed by most derived class
    EXPECT_EQ(registry.FindTypeBucket("class COtherTestAsset")->m_Assets.front(), pAsset);
}

// Three assets share one name in different case: among the CTestAssets the later one wins, and the
// COtherTestAsset sits in a bucket of its own. With the last argument false a miss sets pFound to
// nullptr instead of ending the process.
TEST(AssetRegistry, LookUpIgnoresCaseAndFindsTheNewest)
{
    CAssetRegistry registry;
    CTestAsset* pOld = MakeAsset<CTestAsset>(registry, "Hero", ASSET_TYPE_GAME);
    CTestAsset* pNew = MakeAsset<CTestAsset>(registry, "HERO", ASSET_TYPE_GAME);
    COtherTestAsset* pOther = MakeAsset<COtherTestAsset>(registry, "hero", ASSET_TYPE_GAME);
    CTestAsset* pFound = nullptr;
    FindAsset<CTestAsset>(registry, "hero", pFound, true);
    EXPECT_EQ(pFound, pNew);
    FindAsset<CTestAsset>(registry, std::string("Hero"), pFound, true);
    EXPECT_EQ(pFound, pNew);
    COtherTestAsset* pFoundOther = nullptr;
    FindAsset<COtherTestAsset>(registry, "HeRo", pFoundOther, true);
    EXPECT_EQ(pFoundOther, pOther);
    FindAsset<CTestAsset>(registry, "nobody", pFound, false);
    EXPECT_EQ(pFound, nullptr);
    (void)pOld;
}

// Releasing the level class deletes "level" and "otherLevel", two deletions. The emptied
// COtherTestAsset bucket goes with them.
TEST(AssetRegistry, ReleaseByLifetimeClass)
{
    CAssetRegistry registry;
    MakeAsset<CTestAsset>(registry, "level", ASSET_TYPE_LEVEL);
    MakeAsset<CTestAsset>(registry, "menu", ASSET_TYPE_MENU);
    MakeAsset<CTestAsset>(registry, "game", ASSET_TYPE_GAME);
    MakeAsset<CTestAsset>(registry, "none", 0);
    MakeAsset<COtherTestAsset>(registry, "otherLevel", ASSET_TYPE_LEVEL);

    const int destroyedBefore = CTestAsset::s_Destroyed;
    registry.ReleaseAssets(ASSET_TYPE_LEVEL);
    EXPECT_EQ(CTestAsset::s_Destroyed - destroyedBefore, 2);
    EXPECT_EQ(registry.FindTypeBucket("class COtherTestAsset"), nullptr); // emptied buckets go

    // Newest first: "none" came last and sits at 0, "menu" came second and sits at 2.
    std::vector<CTestAsset*> left;
    CollectAssets<CTestAsset>(registry, left, true);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0]->m_Name, "none");
    EXPECT_EQ(left[2]->m_Name, "menu");

    // A mask of all bits releases "game" and "menu" too. Clear then deletes "none", which makes 2
    // + 2 + 1 = 5 deletions in all.
    registry.ReleaseAssets(0xFF);
    left.clear();
    CollectAssets<CTestAsset>(registry, left, true);
    ASSERT_EQ(left.size(), 1u); // lifetime class 0 survives every mask
    EXPECT_EQ(left[0]->m_Name, "none");

    registry.Clear();
    EXPECT_EQ(registry.FindTypeBucket("class CTestAsset"), nullptr);
    EXPECT_EQ(CTestAsset::s_Destroyed - destroyedBefore, 5);
}

// What the list held stays in front, and the registry's assets follow newest first, pB before pA.
// With no bucket and false nothing is added and the process goes on.
TEST(AssetRegistry, CollectAppendsAfterWhatTheListHolds)
{
    CAssetRegistry registry;
    CTestAsset* pA = MakeAsset<CTestAsset>(registry, "a", ASSET_TYPE_GAME);
    CTestAsset* pB = MakeAsset<CTestAsset>(registry, "b", ASSET_TYPE_GAME);
    CTestAsset existing;
    std::vector<CTestAsset*> list{&existing};
    CollectAssets<CTestAsset>(registry, list, false);
    EXPECT_EQ(list, (std::vector<CTestAsset*>{&existing, pB, pA}));

    std::vector<COtherTestAsset*> none;
    CollectAssets<COtherTestAsset>(registry, none, false);
    EXPECT_TRUE(none.empty());
}

// A holder of a looked-up asset looks again when the version moved: every
// addition and deletion moves it, look-ups and releases that delete nothing
// do not.
TEST(AssetRegistry, TheVersionMovesWithEveryAdditionAndDeletion)
{
    // The lambda reports whether the version differs from the one last seen, then takes the
    // current one as seen.
    CAssetRegistry registry;
    u64 u64Seen = registry.GetVersion();
    const auto moved = [&registry, &u64Seen]() {
        const bool bMoved = registry.GetVersion() != u64Seen;
        u64Seen = registry.GetVersion();
        return bMoved;
    };
    MakeAsset<CTestAsset>(registry, "a", ASSET_TYPE_LEVEL);
    EXPECT_TRUE(moved());
    MakeAsset<COtherTestAsset>(registry, "b", ASSET_TYPE_GAME);
    EXPECT_TRUE(moved());
    CTestAsset* pFound = nullptr;
    FindAsset<CTestAsset>(registry, "a", pFound, true);
    EXPECT_FALSE(moved());
    // No menu asset exists, so nothing is deleted and the version stays; the level release deletes
    // "a" and Clear deletes "b".
    registry.ReleaseAssets(ASSET_TYPE_MENU);
    EXPECT_FALSE(moved());
    registry.ReleaseAssets(ASSET_TYPE_LEVEL);
    EXPECT_TRUE(moved());
    registry.Clear();
    EXPECT_TRUE(moved());
}

// With the "level" class hidden a look-up passes over a level's asset to an
// older one of the same name, and finds none where only a level's has it.
TEST(AssetRegistryDeathTest, HiddenLifetimesAreNotFound)
{
    // "door" carries the game bit as well as the level bit, yet stays unfound, so a single hidden
    // bit hides an asset. Hiding 0 again finds the newer level "bar".
    CAssetRegistry registry;
    CTestAsset* pGame = MakeAsset<CTestAsset>(registry, "bar", ASSET_TYPE_GAME);
    CTestAsset* pLevel = MakeAsset<CTestAsset>(registry, "bar", ASSET_TYPE_LEVEL);
    MakeAsset<CTestAsset>(registry, "door", ASSET_TYPE_LEVEL | ASSET_TYPE_GAME);
    registry.SetHiddenLifetimes(ASSET_TYPE_LEVEL);
    CTestAsset* pFound = nullptr;
    FindAsset<CTestAsset>(registry, "BAR", pFound, true);
    EXPECT_EQ(pFound, pGame);
    FindAsset<CTestAsset>(registry, "door", pFound, false);
    EXPECT_EQ(pFound, nullptr);
    EXPECT_EXIT(FindAsset<CTestAsset>(registry, "door", pFound, true), testing::ExitedWithCode(255),
                "^Unable to find asset \"door\" of type <class CTestAsset>\n$");

    registry.SetHiddenLifetimes(0);
    FindAsset<CTestAsset>(registry, "bar", pFound, true);
    EXPECT_EQ(pFound, pLevel);
}

// With no bucket for the class the message says none are stored; with a bucket but no such name it
// names the asset.
TEST(AssetRegistryDeathTest, FatalLookUps)
{
    CAssetRegistry registry;
    CTestAsset* pFound = nullptr;
    EXPECT_EXIT(FindAsset<CTestAsset>(registry, "x", pFound, true), testing::ExitedWithCode(255),
                "^No assets of type <class CTestAsset> are currently stored\n$");
    std::vector<CTestAsset*> list;
    EXPECT_EXIT(CollectAssets<CTestAsset>(registry, list, true), testing::ExitedWithCode(255),
                "^No assets of type <class CTestAsset> are currently stored\n$");

    MakeAsset<CTestAsset>(registry, "present", ASSET_TYPE_LEVEL);
    EXPECT_EXIT(FindAsset<CTestAsset>(registry, "absent", pFound, true), testing::ExitedWithCode(255),
                "^Unable to find asset \"absent\" of type <class CTestAsset>\n$");

    // Once every asset of the class is released, the class is unknown again.
    registry.ReleaseAssets(ASSET_TYPE_LEVEL);
    EXPECT_EXIT(FindAsset<CTestAsset>(registry, "present", pFound, true), testing::ExitedWithCode(255),
                "^No assets of type <class CTestAsset> are currently stored\n$");
}

// The name is the type name, a space and a count kept per class from 0. The zeros expected here
// hold only while nothing earlier in the run made a default name for these classes.
TEST(AssetRegistry, DefaultNamesCountPerClass)
{
    std::string name;
    MakeDefaultName<CTestAsset>(name);
    EXPECT_EQ(name, "class CTestAsset 0");
    MakeDefaultName<CTestAsset>(name);
    EXPECT_EQ(name, "class CTestAsset 1");
    MakeDefaultName<COtherTestAsset>(name);
    EXPECT_EQ(name, "class COtherTestAsset 0");
}
} // namespace

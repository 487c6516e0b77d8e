// The global asset scripts of the staged demo data, loaded and released by
// the game object.

#include "app/Game.h"

#include "core/AssetRegistry.h"
#include "core/PackedFile.h"
#include "events/EventList.h"
#include "platform/win32/PathResolver.h"
#include "sound/Sound3D.h"
#include "sound/SoundFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// A copy of the staged run folder's scripts and sounds as the working
// directory.
class GameAssetsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path runDir(GAME_RUN_DIR);
        std::filesystem::copy(runDir / "Scripts", "Scripts", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(runDir / "Sounds.zip", "Sounds.zip");
        FlushPathCache();
        g_SoundsPack.Open(g_SoundsPackName);
    }

    void TearDown() override
    {
        g_Game.Release();
        g_SoundsPack.Close();
        FlushPathCache();
    }

    template <class T>
    static T* Find(const char* name)
    {
        T* pAsset = nullptr;
        FindAsset<T>(g_AssetRegistry, name, pAsset, false);
        return pAsset;
    }

    CTempDir m_Dir;
};

TEST_F(GameAssetsTest, LoadsTheGlobalScriptsAndReleasesThemOnce)
{
    g_Game.LoadAssets();
    ASSERT_NE(Find<CEventList>("timed_end"), nullptr);
    ASSERT_NE(Find<CSoundFile>("jump"), nullptr);
    ASSERT_NE(Find<CSound3D>("jump"), nullptr);

    g_Game.Release();
    EXPECT_EQ(Find<CEventList>("timed_end"), nullptr);
    EXPECT_EQ(Find<CSound3D>("jump"), nullptr);
    g_Game.Release();
}

} // namespace

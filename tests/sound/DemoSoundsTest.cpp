// The demo's own sounds, as the build stages them: every script block loads
// from "Sounds.zip" and every sound plays.

#include "sound/SoundFixture.h"

#include "platform/win32/PathResolver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
class DemoSoundsTest : public SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        m_OldDirectory = std::filesystem::current_path();
        // Relative names such as "Sounds.zip" and the script paths resolve against the staged game
        // folder. The cache is flushed so that no listing from an earlier working folder answers
        // for them.
        std::filesystem::current_path(GAME_RUN_DIR);
        FlushPathCache();
    }

    void TearDown() override
    {
        SoundFixture::TearDown();
        std::filesystem::current_path(m_OldDirectory);
        // Flushing again after the old folder is restored keeps the game folder's listings out of
        // later tests.
        FlushPathCache();
    }

    std::filesystem::path m_OldDirectory;
};

TEST_F(DemoSoundsTest, EverySoundLoadsAndPlays)
{
    ASSERT_TRUE(StartSound());
    g_SoundsPack.Open("Sounds.zip");
    LoadAssetFile<CSoundFile>("Scripts/SoundFiles.qs", g_AssetRegistry);
    LoadAssetFile<CSound3D>("Scripts/Sound3Ds.qs", g_AssetRegistry);
    std::vector<CSound3D*> sounds;
    CollectAssets<CSound3D>(g_AssetRegistry, sounds, true);
    EXPECT_GE(sounds.size(), 12u);
    for (CSound3D* pSound : sounds)
    {
        EXPECT_EQ(pSound->m_Format.nSamplesPerSec, 22050u) << pSound->m_Name;
        EXPECT_EQ(pSound->m_Format.wBitsPerSample, 16) << pSound->m_Name;
        // Every sound has as many buffers as its count asks for, so GetNextBuffer has a voice to
        // hand out.
        EXPECT_EQ(pSound->m_Buffers.size(), pSound->m_u8NumBuffers) << pSound->m_Name;
        CSoundBuffer* pVoice = pSound->GetNextBuffer();
        ASSERT_NE(pVoice, nullptr) << pSound->m_Name;
        ASSERT_TRUE(pVoice->Play());
        // The mixed output must rise above 0.01 while the sound plays. StopAll then silences it,
        // so each following sound is measured alone.
        EXPECT_GT(RenderPeaks(g_Sound.GetDS(), 256, 0).Louder(), 0.01f) << pSound->m_Name;
        pSound->StopAll();
    }
}
} // namespace

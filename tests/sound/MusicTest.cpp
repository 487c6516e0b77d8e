/*
 * Tests of the music player g_Music, run through MusicFixture. Each test copies the demo tunes or
 * writes tone files into a Music folder. It then drives the player with LoadFile, Play, Stop,
 * SetVolume and the random-mode calls. It checks what is heard through Listen and PeakOf, the
 * graph's volume, the tag fields and the log. g_Music and g_Game are globals shared by every case,
 * so a case that changes them restores them before the next one runs.
 */
#include "sound/MusicFixture.h"

#include "app/Game.h"
#include "app/WndProc.h"
#include "sound/WaveBytes.h"

#include <cstring>
#include <functional>

namespace
{
// Paths in the same form as the player's m_Filename, so they can be passed to LoadFile and
// compared with it directly.
const wchar_t* const EVENING = L".\\Music\\evening.mp3";
const wchar_t* const NIGHT = L".\\Music\\night.wma";

// The frequency of a tone from its rising zero crossings, placed between
// samples by straight lines.
double FrequencyOf(const std::vector<float>& samples, size_t start, size_t end)
{
    // -1 marks "no crossing yet": a real crossing lies past index start, so it is never negative.
    double dFirst = -1.0;
    double dLast = -1.0;
    int nCrossings = 0;
    for (size_t i = start + 1; i < end; ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            // Straight-line interpolation between the two samples. For example, -0.2 at index 9
            // and 0.6 at index 10 give 9 + (-0.2)/(-0.8) = 9.25. The fraction is always in (0, 1]
            // because the left sample is negative and the right one is not.
            const double dAt = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (dFirst < 0.0)
            {
                dFirst = dAt;
            }
            dLast = dAt;
            ++nCrossings;
        }
    }
    // n crossings bound n-1 whole periods. For example, 11 crossings 1000 samples apart give 10 ×
    // MIX_RATE / 1000. Fewer than two crossings give 0, which matches no expected tone.
    return nCrossings > 1 ? (nCrossings - 1) * MIX_RATE / (dLast - dFirst) : 0.0;
}

// The filter graph's own volume, in hundredths of a decibel, with 0 as full volume.
LONG GraphVolume()
{
    // Starts at 1, above any valid graph volume, so a read that fails and leaves the value
    // unwritten cannot pass for a real volume.
    LONG lVolume = 1;
    EXPECT_EQ(g_Music.m_pAudio->get_Volume(&lVolume), S_OK);
    return lVolume;
}
} // namespace

// Each case starts with the player initialised, no music folder and the log
// as it is; what the case writes to the log is its own.
TEST_F(MusicFixture, EdgeCases)
{
    // A named case; the name goes into SCOPED_TRACE so a failure shows which case it came from.
    struct EdgeCase
    {
        const char* m_pName;
        std::function<void()> m_Run;
    };
    // Wraps a call so it runs against a released, cleared player while the game is marked ready,
    // which lets the game forward pauses and messages to the music. Afterwards the game is cleared
    // and the call must not have initialised the player.
    const auto uninitialised = [](const std::function<void()>& call) {
        return [call] {
            g_Music.Release();
            g_Music.Clear();
            g_Game.m_bReady = true;
            call();
            g_Game.Clear();
            g_Game.m_bReady = false;
            EXPECT_FALSE(g_Music.m_bInit);
            EXPECT_FALSE(g_Music.m_bReady);
        };
    };
    const EdgeCase cases[] = {
        {"an uninitialised player: the game pauses", uninitialised([] { g_Game.Pause(PAUSE_REASON_GAME); })},
        {"an uninitialised player: the game resumes", uninitialised([] { g_Game.Resume(PAUSE_REASON_GAME); })},
        {"an uninitialised player: the graph's message",
         uninitialised([] { EXPECT_EQ(WndProc(g_hWnd, WM_GRAPHEVENT, 0, 0), 0); })},
        {"a single file replays in random mode",
         [] {
             // The only track in the folder, so random mode can only move on to this same file
             // when it ends.
             WriteToneFile("Music/only.mp3", 440.0, 0.3);
             ASSERT_TRUE(g_Music.PlayRandom());
             ASSERT_TRUE(PlayToTheNews());
             EXPECT_TRUE(g_Music.m_bReady);
             EXPECT_EQ(g_Music.m_Filename, L".\\Music\\only.mp3");
             EXPECT_EQ(g_Music.m_u8Random, 1);
             EXPECT_GT(PeakOf(Listen(MIX_RATE / 5)), 0.2f);
         }},
        {"music files by their extension",
         [] {
             // The extension must be the last part of the name and is matched without regard to
             // case. A bare "mp3" with no dot, a trailing dot and other extensions are not music.
             const std::pair<const char*, bool> names[] = {
                 {"LOUD.MP3", true},  {"Quiet.WmA", true}, {"x.mp3", true},     {"noextension", false},
                 {"mp3", false},      {"song.mp3.txt", false}, {"song.mp3.", false}, {"song.ogg", false},
             };
             for (const auto& [pName, bMusic] : names)
             {
                 EXPECT_EQ(CMusic::IsMusicFile(pName), bMusic) << pName;
             }
         }},
        {"a folder named like a music file is no track",
         [this] {
             // A folder with a music extension must be skipped. With only that folder present,
             // picking fails. Once a real file exists, four picks in a row must all land on it.
             std::filesystem::create_directories(m_Dir.Path() + "/Music/x.mp3");
             EXPECT_FALSE(g_Music.PlayRandomTrack());
             WriteToneFile("Music/y.mp3", 440.0, 0.3);
             for (int i = 0; i < 4; ++i)
             {
                 ASSERT_TRUE(g_Music.PlayRandomTrack());
                 EXPECT_EQ(g_Music.m_Filename, L".\\Music\\y.mp3");
             }
         }},
        {"a file without a tag keeps the tag before it as the previous one",
         [this] {
             // night.wma carries no tag, so loading it leaves the current tag invalid while
             // evening's tag moves to the previous slot.
             CopyDemoMusic();
             ASSERT_TRUE(g_Music.LoadFile(EVENING));
             ASSERT_TRUE(g_Music.LoadFile(NIGHT));
             EXPECT_EQ(g_Music.m_CurrentTag.m_u8Valid, 0);
             EXPECT_EQ(g_Music.m_PreviousTag.m_u8Valid, 1);
             EXPECT_STREQ(g_Music.m_PreviousTag.m_Title, EVENING_TITLE);
         }},
    };
    // Each case must leave the log as it found it. Afterwards the player is rebuilt and the Music
    // folder removed, so the next case starts from the same state.
    for (const EdgeCase& edgeCase : cases)
    {
        SCOPED_TRACE(edgeCase.m_pName);
        const std::string logBefore = Log();
        edgeCase.m_Run();
        EXPECT_EQ(Log(), logBefore);
        g_Music.Release();
        g_Music.Clear();
        ASSERT_TRUE(g_Music.Init());
        std::filesystem::remove_all(m_Dir.Path() + "/Music");
    }
}

TEST_F(MusicFixture, TheDemoTunesTagReadsBackWithoutItsBlanks)
{
    CopyDemoMusic();
    ASSERT_TRUE(g_Music.LoadFile(EVENING));
    EXPECT_EQ(g_Music.m_CurrentTag.m_u8Valid, 1);
    EXPECT_STREQ(g_Music.m_CurrentTag.m_Title, EVENING_TITLE);
    EXPECT_STREQ(g_Music.m_CurrentTag.m_Artist, EVENING_ARTIST);
    EXPECT_STREQ(g_Music.m_CurrentTag.m_Album, EVENING_ALBUM);
}

TEST_F(MusicFixture, TheDemoTuneStartsWithItsFirstNote)
{
    CopyDemoMusic();
    ASSERT_TRUE(g_Music.LoadFile(EVENING));
    ASSERT_TRUE(g_Music.Play(false));
    // The note lasts an eighth; its ends fade.
    const std::vector<float> heard = Listen(MIX_RATE / 2);
    // Measure only up to 90% of half a beat, stopping before the note's fading end. The start at
    // MIX_RATE/100 (a hundredth of a second) skips its fading start. The pitch may be off by 2%.
    const size_t end = static_cast<size_t>(0.9 * EVENING_BEAT_SECONDS / 2.0 * MIX_RATE);
    const double dExpected = NoteFrequency(EVENING_FIRST_NOTE);
    EXPECT_NEAR(FrequencyOf(heard, MIX_RATE / 100, end), dExpected, 0.02 * dExpected);
    EXPECT_GT(PeakOf(heard, 0, end), 0.1f);
}

TEST_F(MusicFixture, TheVolumeScalesTheAmplitudeAndZeroIsSilent)
{
    CopyDemoMusic();
    ASSERT_TRUE(g_Music.SetVolume(1.0f));
    ASSERT_TRUE(g_Music.LoadFile(EVENING));
    // Volume 1.0 maps to the graph's full volume of 0.
    EXPECT_EQ(GraphVolume(), 0);
    ASSERT_TRUE(g_Music.Play(false));
    const float fFull = PeakOf(Listen(MIX_RATE));

    // The player's own volume: 2000 x log10(0.65) = -374.
    ASSERT_TRUE(g_Music.Stop());
    ASSERT_TRUE(g_Music.SetVolume(0.65f));
    EXPECT_EQ(GraphVolume(), -374);
    ASSERT_TRUE(g_Music.Play(false));
    EXPECT_NEAR(PeakOf(Listen(MIX_RATE)) / fFull, 0.650, 0.002);

    ASSERT_TRUE(g_Music.Stop());
    ASSERT_TRUE(g_Music.SetVolume(0.0f));
    // Volume 0 maps to the graph's floor of -10000.
    EXPECT_EQ(GraphVolume(), -10000);
    ASSERT_TRUE(g_Music.Play(false));
    EXPECT_EQ(PeakOf(Listen(MIX_RATE)), 0.0f);

    // Below 0.00001 the formula falls under -10000: still silence, and a
    // success, so that a file loads at such a volume.
    ASSERT_TRUE(g_Music.SetVolume(0.000001f));
    EXPECT_EQ(GraphVolume(), -10000);
    EXPECT_TRUE(g_Music.LoadFile(NIGHT));
    // No line naming CMusic may have been logged by any step of this test.
    EXPECT_EQ(Log().find("CMusic"), std::string::npos) << Log();
}

TEST_F(MusicFixture, StopThenPlayStartsOverAndALoopingTrackRestarts)
{
    CopyDemoMusic();
    ASSERT_TRUE(g_Music.LoadFile(EVENING));
    ASSERT_TRUE(g_Music.Play(false));
    // The first half second is kept. Another half second is played before Stop, so the stop
    // happens mid-track.
    const std::vector<float> first = Listen(MIX_RATE / 2);
    Listen(MIX_RATE / 2);
    ASSERT_TRUE(g_Music.Stop());
    ASSERT_TRUE(g_Music.Play(false));
    // Played again after Stop, the first half second must match the first playing sample for
    // sample, within 0.001, which shows the track restarted from its start.
    const std::vector<float> again = Listen(MIX_RATE / 2);
    float fLargestDifference = 0.0f;
    for (size_t i = 0; i < first.size(); ++i)
    {
        fLargestDifference = std::max(fLargestDifference, std::fabs(first[i] - again[i]));
    }
    EXPECT_LT(fLargestDifference, 0.001f);

    // A 0.3 s WMA tone played looping. Each of three ends must leave the player ready and
    // sounding.
    WriteToneFile("Music/short.wma", 300.0, 0.3, EMusicFormat::WMA);
    ASSERT_TRUE(g_Music.LoadFile(L".\\Music\\short.wma"));
    ASSERT_TRUE(g_Music.Play(true));
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(PlayToTheNews()) << "round " << i;
        EXPECT_TRUE(g_Music.m_bReady);
        EXPECT_GT(PeakOf(Listen(MIX_RATE / 5)), 0.2f) << "round " << i;
    }

    // Not looping, the track stops at its end and stays loaded.
    ASSERT_TRUE(g_Music.Play(false));
    ASSERT_TRUE(PlayToTheNews());
    EXPECT_TRUE(g_Music.m_bReady);
    // Half a second after the end, nothing is heard.
    EXPECT_EQ(PeakOf(Listen(MIX_RATE / 2)), 0.0f);
}

TEST_F(MusicFixture, RandomModeNeverRepeatsATrackAndASeedFixesTheOrder)
{
    // Three files in both formats, one with an upper-case extension, so every one must be found as
    // music.
    WriteToneFile("Music/a.mp3", 300.0, 0.25);
    WriteToneFile("Music/b.wma", 400.0, 0.25, EMusicFormat::WMA);
    WriteToneFile("Music/c.MP3", 500.0, 0.25);
    const auto playOrder = [] {
        std::vector<std::wstring> order;
        EXPECT_TRUE(g_Music.PlayRandom());
        // Collects up to eight tracks, stopping early if the player stops being ready. Random mode
        // must still be on after each end.
        for (int i = 0; i < 8 && g_Music.m_bReady; ++i)
        {
            order.push_back(g_Music.m_Filename);
            EXPECT_TRUE(PlayToTheNews());
            EXPECT_EQ(g_Music.m_u8Random, 1);
        }
        return order;
    };
    // A fixed seed makes the random picks repeatable.
    RuntimeSrand(7);
    const std::vector<std::wstring> order = playOrder();
    ASSERT_EQ(order.size(), 8u);
    for (size_t i = 1; i < order.size(); ++i)
    {
        // No track may follow itself, even with only three to choose from.
        EXPECT_NE(order[i], order[i - 1]);
    }
    RuntimeSrand(7);
    // Clears the current file so the second run starts with no track, just as the first did. The
    // same seed must then give the same eight tracks.
    g_Music.m_Filename.clear();
    EXPECT_EQ(playOrder(), order);

    // Started while a track is loaded, random mode stays on and moves on at
    // the track's end.
    ASSERT_TRUE(g_Music.LoadFile(L".\\Music\\a.mp3"));
    ASSERT_TRUE(g_Music.PlayRandom());
    EXPECT_EQ(g_Music.m_u8Random, 1);
    const std::wstring playing = g_Music.m_Filename;
    ASSERT_TRUE(PlayToTheNews());
    EXPECT_NE(g_Music.m_Filename, playing);
}

TEST_F(MusicFixture, BadFilesFailToLoadOrHaveNoTagAndNeverCrash)
{
    CopyDemoMusic();
    // The real demo tune's bytes, which are cut to a third below.
    const std::string evening = m_Dir.ReadFile("Music/evening.mp3");
    // A tiny wave that plays, shorter than a tag.
    const std::string tinyWave = Riff(Chunk("fmt ", PcmFormat()) + Chunk("data", std::string(40, '\x10')));
    ASSERT_LT(tinyWave.size(), 128u);
    struct BadFile
    {
        const char* m_pName;
        std::string m_Bytes;
        bool m_bLoads;
    };
    // Text and an empty file must fail in RenderFile and be logged. A truncated MP3 and a tiny
    // wave must load silently. None of the four has a valid tag.
    const BadFile files[] = {
        {"text.mp3", "Not music: just a line of text that a player found in its folder.\n", false},
        {"empty.mp3", "", false},
        {"cut.mp3", evening.substr(0, evening.size() / 3), true},
        {"tiny.wma", tinyWave, true},
    };
    for (const BadFile& file : files)
    {
        SCOPED_TRACE(file.m_pName);
        m_Dir.WriteFile(std::string("Music/") + file.m_pName, file.m_Bytes);
        const std::string logBefore = Log();
        // LoadFile takes a wide path, so the narrow name is converted with MakeWideString.
        EXPECT_EQ(g_Music.LoadFile(CMusic::MakeWideString((std::string(".\\Music\\") + file.m_pName).c_str())),
                  file.m_bLoads);
        EXPECT_EQ(g_Music.m_bReady, file.m_bLoads);
        EXPECT_EQ(g_Music.m_CurrentTag.m_u8Valid, 0);
        // Only what this one load wrote, since the log may already hold earlier lines.
        const std::string logged = Log().substr(logBefore.size());
        if (file.m_bLoads)
        {
            EXPECT_TRUE(logged.empty()) << logged;
            EXPECT_TRUE(g_Music.Play(false));
            Listen(MIX_RATE / 2);
        }
        else
        {
            EXPECT_NE(logged.find("CMusic::LoadFile"), std::string::npos) << logged;
            EXPECT_NE(logged.find("Error in m_pGraph->RenderFile(m_Filename, NULL)"), std::string::npos) << logged;
            // Not ready: the calls that follow do nothing.
            EXPECT_FALSE(g_Music.Play(false));
            EXPECT_FALSE(g_Music.HandleEvent());
        }
    }
}

// The game played from a recording of keys at a fixed frame time: from the
// main menu through the demo level and its end teleporter's menu, up the
// heights, past the snake on the ridge, up the summit's lift and along the
// summit into the fortress, past its boss to the credits and back to the
// main menu.
// The keys go in as SDL events and the clock moves only by the frame time,
// so every run plays the same game. At each named moment of the recording
// a screenshot goes to the build's screenshot folder, and the moments that
// matter check what the player holds.
//
// To record anew, run the test with GAME_REPLAY_TRACE set: it prints where
// the player is twice a second. GAME_REPLAY_RECORDING names another
// recording to play in place of the shipped one.

#include "app/StartedGame.h"

#include "actors/ActorHooks.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "app/Game.h"
#include "display/Display.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowRecord.h"
#include "support/FakeTicks.h"
#include "support/KeyRecording.h"
#include "support/MenuAssets.h"
#include "support/SeededRandomTables.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"
#include "world/Level.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace
{
constexpr DWORD FRAME_MS = 20;
const char* const RECORDING = GAME_SOURCE_DIR "/tests/app/replay/demo-game.txt";

std::string RecordingPath()
{
    const char* pOther = std::getenv("GAME_REPLAY_RECORDING");
    return pOther ? pOther : RECORDING;
}

// Only the recording plays. Other tests' windows on the same X display take
// the focus, which releases every key, and their pointer and keys may reach
// this window: such events never reach the game, which plays as the
// focused window throughout. Key events the recording pushes name no
// window.
int OnlyRecordedKeys(void* /*pUserData*/, SDL_Event* pEvent)
{
    switch (pEvent->type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return pEvent->key.windowID == 0;
    case SDL_WINDOWEVENT:
        return pEvent->window.event != SDL_WINDOWEVENT_FOCUS_LOST;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_TEXTINPUT:
        return 0;
    default:
        return 1;
    }
}

std::set<std::string>& SpawnedTemplates()
{
    static std::set<std::string> names;
    return names;
}

void CountSpawned(const CEnemy& enemyTemplate)
{
    SpawnedTemplates().insert(enemyTemplate.m_Name);
}

std::string CurrentLevel()
{
    return g_pCurrentLevel ? g_pCurrentLevel->m_Name : std::string();
}

std::string Joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
    {
        text += name + " ";
    }
    return text;
}

// What the player holds, and where.
struct Holding
{
    const char* m_pLevel;
    f32 m_f32Health;
    u32 m_u32Lives;
    u32 m_u32Score;
    u32 m_u32ShurikenKind;
    u32 m_u32SlashLevel;
};

void ExpectHolding(const Holding& expected)
{
    const CPlayer& player = *GetPlayer();
    EXPECT_EQ(CurrentLevel(), expected.m_pLevel);
    EXPECT_FLOAT_EQ(player.m_f32Health, expected.m_f32Health);
    EXPECT_EQ(player.m_u32Lives, expected.m_u32Lives);
    EXPECT_EQ(player.m_u32Score, expected.m_u32Score);
    EXPECT_EQ(player.m_u32ShurikenKind, expected.m_u32ShurikenKind);
    EXPECT_EQ(player.m_u32SlashLevel, expected.m_u32SlashLevel);
}

class DemoGameReplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SeedRandomTablesFromClock();
        m_pGame = std::make_unique<CStartedGame>();
        if (!m_pGame->IsStarted())
        {
            GTEST_SKIP() << m_pGame->Failure();
        }
        SpawnedTemplates().clear();
        RemoveOldShots();
        g_ActorHooks.m_pSpawned = CountSpawned;
        SDL_SetEventFilter(OnlyRecordedKeys, nullptr);
        // The focus may have gone before the filter was in place.
        SDL_Event focus = {};
        focus.type = SDL_WINDOWEVENT;
        focus.window.windowID = g_hWnd->m_u32SdlId;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&focus);
        m_bTrace = std::getenv("GAME_REPLAY_TRACE") != nullptr;
    }

    void TearDown() override
    {
        SDL_SetEventFilter(nullptr, nullptr);
        // The game puts the hook records back as it found them.
        m_pGame.reset();
    }

    void Frame()
    {
        m_Ticks.Advance(FRAME_MS);
        ASSERT_TRUE(CStartedGame::Frame()) << "the game quit";
        ++m_u32Frame;
    }

    void Trace(bool bNow = false) const
    {
        const CPlayer* pPlayer = GetPlayer();
        if (!m_bTrace || (!bNow && m_u32Frame % 25 != 0) || !pPlayer)
        {
            return;
        }
        std::printf("%6u %-10s %-12s x %7.1f y %6.1f  health %5.1f lives %u score %5u kind %u slash %u state %x\n",
                    m_u32Frame, CurrentLevel().c_str(), CurrentMenuName().c_str(), pPlayer->m_PathPos.x,
                    pPlayer->m_PathPos.y, pPlayer->m_f32Health, pPlayer->m_u32Lives, pPlayer->m_u32Score,
                    pPlayer->m_u32ShurikenKind, pPlayer->m_u32SlashLevel, pPlayer->m_u32State);
    }

    static std::filesystem::path ShotFolder()
    {
        return std::filesystem::path(GAME_RUN_DIR).parent_path() / "screenshots";
    }

    // The shots of an earlier run go, so that the folder shows this one.
    static void RemoveOldShots()
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(ShotFolder(), error))
        {
            if (entry.path().filename().string().rfind("replay-", 0) == 0)
            {
                std::filesystem::remove(entry.path(), error);
            }
        }
    }

    // The game's screenshot of the last frame, copied to the screenshot
    // folder under the moment's name.
    void Shot(const std::string& name)
    {
        char fileName[16];
        std::snprintf(fileName, sizeof(fileName), "shot%03u.png", m_u32Shots);
        ASSERT_TRUE(g_Display.SaveScreenshot()) << name;
        const std::filesystem::path folder = ShotFolder();
        std::filesystem::create_directories(folder);
        char prefix[8];
        std::snprintf(prefix, sizeof(prefix), "%02u-", ++m_u32Shots);
        std::filesystem::copy_file(m_pGame->Folder().Path() + "/" + fileName,
                                   folder / ("replay-" + std::string(prefix) + name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void Mark(const std::string& name)
    {
        if (m_bTrace)
        {
            std::printf("%6u mark %s\n", m_u32Frame, name.c_str());
            Trace(true);
        }
        Shot(name);
        const auto it = m_Checks.find(name);
        if (it != m_Checks.end())
        {
            SCOPED_TRACE(name);
            it->second();
            m_Checked.insert(name);
        }
    }

    void Play(const CKeyRecording& recording)
    {
        auto itStep = recording.Steps().begin();
        const auto itEnd = recording.Steps().end();
        while (itStep != itEnd)
        {
            for (; itStep != itEnd && itStep->m_u32Frame == m_u32Frame; ++itStep)
            {
                if (itStep->m_Kind == KeyStep::MARK)
                {
                    Mark(itStep->m_Name);
                }
                else
                {
                    PushKeyStep(*itStep);
                }
            }
            if (itStep != itEnd)
            {
                Frame();
                Trace();
            }
            if (HasFatalFailure())
            {
                return;
            }
        }
    }

    std::string LogText() const
    {
        std::ifstream file(m_pGame->Folder().Path() + "/log.txt");
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    CFakeTicks m_Ticks{1000};
    std::unique_ptr<CStartedGame> m_pGame;
    bool m_bTrace = false;
    u32 m_u32Frame = 0;
    u32 m_u32Shots = 0;
    std::map<std::string, std::function<void()>> m_Checks;
    std::set<std::string> m_Checked;
};

TEST_F(DemoGameReplayTest, PlaysFromTheMainMenuThroughTheThreeLevelsToTheCreditsAndBack)
{
    // What the player holds at the moments that show it. The demo's six
    // pick-ups give a life, a coin's 150 points and the homing stars (kind
    // 2) and the sword's first level; a death costs a life and the sword's
    // level; a walker (100), a hopper (150) and the arena's gorilla (400)
    // fall on the way.
    const std::pair<const char*, Holding> moments[] = {
        {"demo-start", {"demo", 100.0f, 3, 0, 0, 0}},
        {"items-taken", {"demo", 100.0f, 4, 150, 2, 1}},
        {"arena-cleared", {"demo", 100.0f, 3, 800, 2, 0}},
        // A new level starts the player at full health and the sword at its
        // lowest level. Up the heights the cactus (150), a jumper (250) and
        // the turret (200) fall, the gorilla's blow costs a quarter of the
        // health, the explosive stars are the last kind taken and both sword
        // upgrades lie on the way.
        {"heights-start", {"heights", 100.0f, 3, 800, 2, 0}},
        {"ridge", {"heights", 75.0f, 3, 1400, 3, 2}},
    };
    for (const auto& [pName, holding] : moments)
    {
        m_Checks[pName] = [holding = holding] { ExpectHolding(holding); };
    }
    // The arena let the camera go when its boxes and gorilla were gone: only
    // the level's own bounds hold it.
    m_Checks["arena-cleared"] = [holding = m_Checks["arena-cleared"]] {
        holding();
        EXPECT_EQ(g_PlayerCamera.m_f32LockMin, 60.0f);
        EXPECT_EQ(g_PlayerCamera.m_f32LockMax, 1620.0f);
    };
    m_Checks["main-menu"] = [] {
        EXPECT_EQ(CurrentMenuName(), "main");
        EXPECT_EQ(CurrentLevel(), "");
    };
    m_Checks["death"] = [] {
        EXPECT_EQ(CurrentMenuName(), "player-death");
        ExpectHolding({"demo", 0.0f, 3, 400, 2, 1});
    };
    // Beyond the snake at 1850, Shift stepped the stars from the explosive
    // to the homing kind, a link of its neck fell (50) and its head bit the
    // player twice.
    m_Checks["past-the-snake"] = [] {
        EXPECT_GT(GetPlayer()->m_PathPos.x, 1900.0f);
        ExpectHolding({"heights", 55.0f, 3, 1450, 2, 2});
    };
    // Back at the respawn point at the start of floor B.
    m_Checks["respawned"] = [] {
        EXPECT_EQ(CurrentMenuName(), "main-ingame");
        EXPECT_EQ(GetPlayer()->m_PathPos.x, 650.0f);
        ExpectHolding({"demo", 100.0f, 3, 400, 2, 0});
    };
    // The lift set the player down on the summit.
    m_Checks["summit"] = [] {
        EXPECT_GT(GetPlayer()->m_PathPos.x, 1990.0f);
        EXPECT_EQ(GetPlayer()->m_PathPos.y, 280.0f);
    };
    // On the summit the stars felled the grabber (200), and the fortress
    // starts the player afresh.
    m_Checks["fortress-start"] = [] { ExpectHolding({"fortress", 100.0f, 3, 1650, 2, 0}); };
    // The boss's point is spent only when the boss falls: then the game is
    // done, Enter opens the credits and their Back returns to the main
    // menu.
    m_Checks["game-done"] = [] {
        EXPECT_EQ(CurrentMenuName(), "game-done");
        EXPECT_EQ(CurrentLevel(), "fortress");
        // The boss's 2000 points on top of the fortress's start: beaten, not
        // lost over the court's edge.
        EXPECT_GE(GetPlayer()->m_u32Score, 3650u);
    };
    m_Checks["credits"] = [] { EXPECT_EQ(CurrentMenuName(), "credits"); };
    m_Checks["back-at-main"] = [] { EXPECT_EQ(CurrentMenuName(), "main"); };
    m_Checks["level-done"] = [] { EXPECT_EQ(CurrentMenuName(), "level-done"); };
    // The lift took the player up to floor D.
    m_Checks["floor-d"] = [] { EXPECT_EQ(GetPlayer()->m_PathPos.y, 80.0f); };

    CKeyRecording recording;
    ASSERT_TRUE(recording.Load(RecordingPath())) << recording.Error();
    Play(recording);

    // Nothing went wrong on the way: the log holds only its first line.
    const std::string log = LogText();
    EXPECT_EQ(log.find_first_not_of("\r\n", log.find('\n')), std::string::npos) << log;
    for (const auto& [name, check] : m_Checks)
    {
        EXPECT_TRUE(m_Checked.count(name)) << "no moment " << name << " in the recording";
    }
    // Every enemy template comes out on the way.
    EXPECT_EQ(Joined(SpawnedTemplates()), "bird boom-box boom-thrower boss cactus crate deflector gorilla grabber hopper "
                                          "jumper rider snake snake-head snake-link turret walker ");
}
} // namespace

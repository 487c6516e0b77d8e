// The HUD in the whole program, started at its main menu on a clock that
// moves only with the frames: Enter on Start goes into the demo level, and
// every key after that (the weapon keys, the moves, the sword, Alt+N on to
// the fortress, Alt+Enter, Alt+T) reaches the program as the keyboard's own
// SDL events, read through its message queue and its input devices. The
// player is placed by hand before an enemy's hit, a health pick-up and the
// fortress's boss, whose first hit and death the test brings about. Each
// step leaves a screenshot (the game's own, as Alt+S takes it) in the
// build's screenshot folder to be looked at.

#include "app/StartedGame.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/SpawnPoint.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/Timer.h"
#include "display/Display.h"
#include "platform/d3d9/IDirect3D9.h"
#include "support/FakeTicks.h"
#include "support/MenuAssets.h"
#include "support/PngFile.h"
#include "ui/Hud.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace
{
constexpr DWORD FRAME_MS = 16;
// The demo opens with the camera flying over its course for three and a
// half seconds; then it stands on the player.
constexpr float SETTLE_SECONDS = 4.5f;
// Long enough for anything the game does within reach; a step that takes
// longer has gone wrong.
constexpr float STEP_LIMIT_SECONDS = 40.0f;

// While it lives, the adapter lists each mode of the screen at the rate the
// screen tells and at 70 Hz.
struct ScreenAt70Hz
{
    ScreenAt70Hz()
    {
        CD3D9Simulation simulation;
        simulation.m_RefreshRates = {0, 70};
        SetD3D9Simulation(simulation);
    }
    ~ScreenAt70Hz() { SetD3D9Simulation(CD3D9Simulation()); }
    ScreenAt70Hz(const ScreenAt70Hz&) = delete;
    ScreenAt70Hz& operator=(const ScreenAt70Hz&) = delete;
};

struct Key
{
    SDL_Scancode m_Scancode;
    SDL_Keycode m_Keycode;
};

constexpr Key KEY_ENTER = {SDL_SCANCODE_RETURN, SDLK_RETURN};
constexpr Key KEY_SHIFT = {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT};
constexpr Key KEY_CTRL = {SDL_SCANCODE_LCTRL, SDLK_LCTRL};
constexpr Key KEY_ALT = {SDL_SCANCODE_LALT, SDLK_LALT};
constexpr Key KEY_RIGHT = {SDL_SCANCODE_RIGHT, SDLK_RIGHT};
constexpr Key KEY_N = {SDL_SCANCODE_N, SDLK_n};
constexpr Key KEY_T = {SDL_SCANCODE_T, SDLK_t};
// The demo's bindings swing the sword with "a".
constexpr Key KEY_SWORD = {SDL_SCANCODE_A, SDLK_a};
// Where the player stands to swing at the boss, within the sword's reach.
constexpr float SWORD_DISTANCE = 50.0f;

class HudScreenshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_Game.IsStarted())
        {
            GTEST_SKIP() << m_Game.Failure();
        }
        ASSERT_NE(g_pHud, nullptr);
    }

    // One iteration of the program's main loop, a frame's time later.
    void Frame()
    {
        m_Ticks.Advance(FRAME_MS);
        CStartedGame::Frame();
    }

    // Frames until that much app time has passed.
    void RunFor(float f32Seconds)
    {
        const float f32End = g_Timer.GetTime() + f32Seconds;
        while (g_Timer.GetTime() < f32End)
        {
            Frame();
        }
    }

    // Frames until the condition holds; false when it does not in time.
    bool RunUntil(const std::function<bool()>& done)
    {
        const float f32End = g_Timer.GetTime() + STEP_LIMIT_SECONDS;
        while (!done())
        {
            if (g_Timer.GetTime() > f32End)
            {
                return false;
            }
            Frame();
        }
        return true;
    }

    // The key as the keyboard sends it, to no window in particular: the
    // program's event pump gives it to its window.
    static void Send(Key key, bool bDown)
    {
        SDL_Event event = {};
        event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key.m_Scancode;
        event.key.keysym.sym = key.m_Keycode;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // The keys pressed together for a frame, then let go in the other order
    // for another: shorter than the keyboard's repeat delay.
    void Press(std::initializer_list<Key> keys)
    {
        for (const Key& key : keys)
        {
            Send(key, true);
        }
        Frame();
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        {
            Send(*key, false);
        }
        Frame();
    }

    static std::string CurrentLevel()
    {
        return g_pCurrentLevel ? g_pCurrentLevel->m_Name : std::string();
    }

    // The level is in and has run past its opening fly-by.
    bool Entered(const char* pLevel)
    {
        if (!RunUntil([&] { return CurrentLevel() == pLevel && !g_bLoadingLevel; }))
        {
            return false;
        }
        RunFor(SETTLE_SECONDS);
        return GetPlayer() != nullptr;
    }

    static CPlayer& Player() { return *GetPlayer(); }
    static CEnemy* Boss() { return g_pHud->m_pBoss; }

    // The game's screenshot of the last frame, copied to the screenshot
    // folder under the name.
    CPng Shot(const std::string& name)
    {
        char fileName[16];
        std::snprintf(fileName, sizeof(fileName), "shot%03u.png", m_u32Shots++);
        EXPECT_TRUE(g_Display.SaveScreenshot());
        const std::string path = m_Game.Folder().Path() + "/" + fileName;
        const std::filesystem::path folder = std::filesystem::path(GAME_RUN_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        std::error_code error;
        std::filesystem::copy_file(path, folder / ("hud-" + name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, error);
        CPng picture;
        EXPECT_TRUE(ReadPng(path, &picture)) << name;
        return picture;
    }

    // Set before the game starts, so that its timers and random tables read
    // this clock from the first.
    CFakeTicks m_Ticks{1000};
    CStartedGame m_Game;
    u32 m_u32Shots = 0;
};

TEST_F(HudScreenshotTest, ShowsThePlayersNumbersTheBossAndFollowsTheDisplayAndItsScript)
{
    RunFor(0.5f);
    ASSERT_EQ(CurrentMenuName(), "main");
    Press({KEY_ENTER});
    ASSERT_TRUE(Entered("demo"));
    EXPECT_EQ(CurrentMenuName(), "main-ingame");
    Shot("01-start");

    Press({KEY_SHIFT});
    RunFor(0.2f);
    EXPECT_EQ(g_pHud->m_Items[HUD_PLAYER_SHURIKEN].m_Text, "shuriken: laser");
    Shot("02-after-shift");
    Press({KEY_CTRL});
    RunFor(0.2f);
    EXPECT_EQ(g_pHud->m_Items[HUD_PLAYER_SWORD].m_Text, "slash x 2");
    Shot("03-after-ctrl");

    // Past the items, into the walkers of floor A.
    Player().m_PathPos.x = 240.0f;
    const float f32FullHealth = Player().m_f32Health;
    Send(KEY_RIGHT, true);
    ASSERT_TRUE(RunUntil([&] { return Player().m_f32Health < f32FullHealth; }));
    Send(KEY_RIGHT, false);
    const float f32Hit = g_Timer.GetTime();
    for (const auto& [f32After, pName] : {std::pair{0.05f, "04-hit-0.05s"}, std::pair{0.3f, "05-hit-0.3s"},
                                          std::pair{1.0f, "06-hit-1s"}})
    {
        RunFor(f32Hit + f32After - g_Timer.GetTime());
        Shot(pName);
    }
    EXPECT_LT(g_pHud->m_Items[HUD_PLAYER_HEALTH_BAR].m_fWidth, g_pHud->m_f32PlayerBarFullWidth);

    // Back before the heart of floor A.
    Player().m_PathPos.x = 80.0f;
    const float f32Hurt = Player().m_f32Health;
    Send(KEY_RIGHT, true);
    ASSERT_TRUE(RunUntil([&] { return Player().m_f32Health > f32Hurt; }));
    Send(KEY_RIGHT, false);
    RunFor(0.05f);
    Shot("07-health-pick-up");

    // On through the tiny level and the heights to the fortress.
    for (const char* pLevel : {"tiny", "heights", "fortress"})
    {
        Press({KEY_ALT, KEY_N});
        ASSERT_TRUE(Entered(pLevel));
    }

    // The slash at its highest level, three more steps of Ctrl.
    for (int i = 0; i < 3; ++i)
    {
        Press({KEY_CTRL});
    }
    EXPECT_EQ(g_pHud->m_Items[HUD_PLAYER_SWORD].m_Text, "slash x 4");

    // Over the moat into the keep's court, where the boss stands up. The
    // player steps up to it and swings the sword ("a"), and the test has the
    // blade meet the boss, as the pixel test reports a contact: the hit
    // shows the boss's bar. Then the rest of its health goes at once.
    CSpawnPoint* pKeep = nullptr;
    FindAsset<CSpawnPoint>(g_AssetRegistry, "keep-boss", pKeep, false);
    ASSERT_NE(pKeep, nullptr);
    Player().m_PathPos = D3DXVECTOR3(680.0f, 65.0f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !pKeep->m_Alive.empty(); }));
    RunFor(SETTLE_SECONDS);
    CEnemy* pBoss = pKeep->m_Alive.front();
    Player().m_PathPos.x = pBoss->m_PathPos.x - SWORD_DISTANCE;
    Press({KEY_SWORD});
    Player().m_u32CollisionMode = COLLISION_MODE_SLASH;
    pBoss->OnCollide(&Player());
    Player().m_u32CollisionMode = COLLISION_MODE_BODY;
    ASSERT_EQ(Boss(), pBoss);
    RunFor(0.3f);
    EXPECT_TRUE(g_pHud->IsItemShown(HUD_BOSS_HEALTH_BAR));
    Shot("08-boss-hit");
    pBoss->m_f32StatHealth = 0.0f;
    ASSERT_TRUE(RunUntil([&] { return Boss() == nullptr; }));
    RunFor(0.5f);
    EXPECT_FALSE(g_pHud->IsItemShown(HUD_BOSS_HEALTH_BAR));
    Shot("09-boss-dead");

    // Alt+Enter: full screen at 1024 x 768, the HUD scaled with it. The
    // virtual screen tells no refresh rate for its mode; the adapter lists
    // it at 70 Hz as well, which Alt+Enter asks for.
    const ScreenAt70Hz screen;
    Press({KEY_ALT, KEY_ENTER});
    RunFor(0.5f);
    EXPECT_EQ(g_Display.GetCurrentMode().Width, 1024u);
    Shot("10-alt-enter");

    // The score's panel moves down and turns red; Alt+T reads it again.
    std::string script = m_Game.Folder().ReadFile("Scripts/hud/hud.qs");
    const std::string panel = "image panel\n\tpos 700 12";
    ASSERT_NE(script.find(panel), std::string::npos);
    script.replace(script.find(panel), panel.size(), "image panel\n\tcolor 0xFFFF6060\n\tpos 700 300");
    m_Game.Folder().WriteFile("Scripts/hud/hud.qs", script);
    Press({KEY_ALT, KEY_T});
    RunFor(0.3f);
    EXPECT_EQ(g_pHud->m_Items[HUD_PLAYER_CONTINUES].m_fY, 300.0f);
    Shot("11-alt-t-edited");

    g_pCurrentLevel->m_bSpectate = 1;
    RunFor(0.3f);
    Shot("12-spectate");
    g_pCurrentLevel->m_bSpectate = 0;
}
} // namespace

// The HUD in the started game, over the demo level: the weapon keys, an
// enemy's hit and a health pick-up on the player bar, the boss bar from the
// first hit on the gorilla to its death, the display-mode switch, Alt+T with
// an edited script, and spectate mode. The player is moved along the path by
// hand and holds its actions through the input's own states; each step
// leaves a screenshot (the game's own, as Alt+S takes it) in the build's
// screenshot folder to be looked at.

#include "app/StartedGame.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "app/Game.h"
#include "core/FrameTimer.h"
#include "core/Timer.h"
#include "display/Display.h"
#include "input/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/VirtualKeys.h"
#include "support/HeldActions.h"
#include "support/PngFile.h"
#include "ui/Hud.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace
{
// The level opens with the camera flying over the course for a second and a
// half; then it stands on the player.
constexpr float SETTLE_SECONDS = 2.5f;
// Long enough for anything the demo does within reach; a step that takes
// longer has gone wrong.
constexpr float STEP_LIMIT_SECONDS = 30.0f;

class HudScreenshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_Game.IsStarted())
        {
            GTEST_SKIP() << m_Game.Failure();
        }
        CStartedGame::EnterLevel("demo");
        m_pPlayer = GetPlayer();
        ASSERT_NE(m_pPlayer, nullptr);
        ASSERT_NE(g_pHud, nullptr);
        ASSERT_NE(g_Game.m_pCurrentLevel, nullptr);
    }

    // One iteration of the main loop with these actions held.
    static void Frame(std::initializer_list<Action> down = {})
    {
        MSG msg = {};
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        UpdateFrameTimer();
        g_Input.Update();
        HoldOnly(down);
        g_Game.Update();
        g_Game.Draw();
    }

    // Frames until that much app time has passed.
    static void RunFor(float f32Seconds, std::initializer_list<Action> down = {})
    {
        const float f32End = g_Timer.GetTime() + f32Seconds;
        while (g_Timer.GetTime() < f32End)
        {
            Frame(down);
        }
    }

    // Frames until the condition holds; false when it does not in time.
    static bool RunUntil(const std::function<bool()>& done, std::initializer_list<Action> down = {})
    {
        const float f32End = g_Timer.GetTime() + STEP_LIMIT_SECONDS;
        while (!done())
        {
            if (g_Timer.GetTime() > f32End)
            {
                return false;
            }
            Frame(down);
        }
        return true;
    }

    static void Post(UINT uMsg, WPARAM wParam, LPARAM lParam = 0)
    {
        ASSERT_TRUE(PostMessageA(g_hWnd, uMsg, wParam, lParam));
        Frame();
    }

    void PlaceAt(float f32PathX) { m_pPlayer->m_PathPos.x = f32PathX; }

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

    CEnemy* Boss() const { return g_pHud->m_pBoss; }

    CStartedGame m_Game;
    CPlayer* m_pPlayer = nullptr;
    u32 m_u32Shots = 0;
};

TEST_F(HudScreenshotTest, ShowsThePlayersNumbersTheBossAndFollowsTheDisplayAndItsScript)
{
    RunFor(SETTLE_SECONDS);
    Shot("01-start");

    Post(WM_KEYDOWN, VK_SHIFT);
    RunFor(0.2f);
    EXPECT_EQ(g_pHud->m_Items[HUD_PLAYER_SHURIKEN].m_Text, "shuriken: laser");
    Shot("02-after-shift");
    Post(WM_KEYDOWN, VK_CONTROL);
    RunFor(0.2f);
    EXPECT_EQ(g_pHud->m_Items[HUD_PLAYER_SWORD].m_Text, "slash x 2");
    Shot("03-after-ctrl");

    // Past the items, into the walkers of floor A.
    PlaceAt(240.0f);
    const float f32FullHealth = m_pPlayer->m_f32Health;
    ASSERT_TRUE(RunUntil([&] { return m_pPlayer->m_f32Health < f32FullHealth; }, {ACTION_MOVE_RIGHT}));
    const float f32Hit = g_Timer.GetTime();
    for (const auto& [f32After, pName] : {std::pair{0.05f, "04-hit-0.05s"}, std::pair{0.3f, "05-hit-0.3s"},
                                          std::pair{1.0f, "06-hit-1s"}})
    {
        RunFor(f32Hit + f32After - g_Timer.GetTime());
        Shot(pName);
    }
    EXPECT_LT(g_pHud->m_Items[HUD_PLAYER_HEALTH_BAR].m_fWidth, g_pHud->m_f32PlayerBarFullWidth);

    // Back before the heart of floor A.
    PlaceAt(80.0f);
    const float f32Hurt = m_pPlayer->m_f32Health;
    ASSERT_TRUE(RunUntil([&] { return m_pPlayer->m_f32Health > f32Hurt; }, {ACTION_MOVE_RIGHT}));
    RunFor(0.05f);
    Shot("07-health-pick-up");

    // Near the gorilla, which the level counts as its boss and brings in
    // when the player comes within 60 units: stars at it until it is hit,
    // then until it dies.
    m_pPlayer->m_PathPos = D3DXVECTOR3(1330.0f, 40.0f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return Boss() != nullptr; }, {ACTION_ATTACK_SHURIKEN}));
    CEnemy* pBoss = Boss();
    RunFor(0.3f);
    EXPECT_TRUE(g_pHud->IsItemShown(HUD_BOSS_HEALTH_BAR));
    Shot("08-boss-hit");
    // The gorilla leaps over the player now and then: the player turns to
    // it, as a player would, so that the stars keep flying at it.
    ASSERT_TRUE(RunUntil(
        [&] {
            m_pPlayer->m_bFlipped = pBoss->m_PathPos.x < m_pPlayer->m_PathPos.x ? 1 : 0;
            return pBoss->m_bDead;
        },
        {ACTION_ATTACK_SHURIKEN}));
    RunFor(0.5f);
    EXPECT_FALSE(g_pHud->IsItemShown(HUD_BOSS_HEALTH_BAR));
    Shot("09-boss-dead");

    // Alt+Enter: full screen at 1024 x 768, the HUD scaled with it.
    Post(WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    RunFor(0.5f);
    EXPECT_EQ(g_Display.GetCurrentMode().Width, 1024u);
    Shot("10-alt-enter");

    // The score's panel moves down and turns red; Alt+T reads it again.
    const std::string scriptPath = m_Game.Folder().Path() + "/Scripts/hud/hud.qs";
    std::string script = m_Game.Folder().ReadFile("Scripts/hud/hud.qs");
    const std::string panel = "image panel\n\tpos 700 12";
    ASSERT_NE(script.find(panel), std::string::npos);
    script.replace(script.find(panel), panel.size(), "image panel\n\tcolor 0xFFFF6060\n\tpos 700 300");
    m_Game.Folder().WriteFile("Scripts/hud/hud.qs", script);
    Post(WM_SYSCHAR, 't', 1 << 29);
    RunFor(0.3f);
    EXPECT_EQ(g_pHud->m_Items[HUD_PLAYER_CONTINUES].m_fY, 300.0f);
    Shot("11-alt-t-edited");

    g_Game.m_pCurrentLevel->m_bSpectate = 1;
    RunFor(0.3f);
    Shot("12-spectate");
    g_Game.m_pCurrentLevel->m_bSpectate = 0;
}
} // namespace

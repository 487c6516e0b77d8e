// What the menus that the player's death asks for will do, done by the game
// itself until there are menus: "player-death" and "continue" try again
// from the respawn point, "main" starts a new game from the first level.

#include "app/Game.h"

#include "actors/Player.h"
#include "app/PendingMenu.h"
#include "world/Level.h"

#include <vector>

namespace
{
// What a new game starts with.
constexpr u32 NEW_GAME_LIVES = 3;
constexpr u32 NEW_GAME_CONTINUES = 3;
} // namespace

void CGame::ActOnDeathMenu()
{
    CPlayer* pPlayer = GetPlayer();
    // The death's menu waits until the player's last effects have played
    // out and it has gone.
    if (!pPlayer || !pPlayer->m_bRemove)
    {
        return;
    }
    const std::string& menu = GetPendingMenu();
    if (menu == "player-death" || menu == "continue")
    {
        m_pCurrentLevel->RestartFromRespawn();
        // One step puts the player back on its feet at the respawn point
        // before the next frame draws it.
        pPlayer->Update();
    }
    else if (menu == "main")
    {
        StartNewGame();
    }
    else
    {
        return;
    }
    ClearPendingMenu();
}

void CGame::StartNewGame()
{
    CPlayer& player = *GetPlayer();
    player.m_u32Lives = NEW_GAME_LIVES;
    player.m_u32Continues = NEW_GAME_CONTINUES;
    player.m_u32Score = 0;
    player.m_u32ShurikenKind = SHURIKEN_WAVE;
    EnterFirstLevel();
}

#include "app/StartedGame.h"

#include "app/Game.h"
#include "app/MainWindow.h"
#include "app/WinMain.h"
#include "core/AssetRegistry.h"
#include "core/Config.h"
#include "core/Log.h"
#include "core/PackedFile.h"
#include "core/Timer.h"
#include "display/Display.h"
#include "input/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "world/Item.h"
#include "world/Level.h"
#include "world/PixelCollision.h"
#include "support/DestroyTestWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

void CopyRunFolder(const std::string& toFolder)
{
    for (const auto& entry : std::filesystem::directory_iterator(GAME_RUN_DIR))
    {
        if (entry.path() != std::filesystem::path(GAME_EXECUTABLE))
        {
            std::filesystem::copy(entry.path(), std::filesystem::path(toFolder) / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
        }
    }
}

CStartedGame::CStartedGame()
{
    if (!std::getenv("DISPLAY"))
    {
        m_Failure = "no X display to draw on";
        return;
    }
    CopyRunFolder(m_Folder.Path());
    // The game looks the item ring up once, in its own registry: a ring left
    // by a test before this one in the same process went with that test's.
    g_ItemRing = nullptr;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    m_bStarted = StartGame(nullptr, SW_SHOWNORMAL);
    if (!m_bStarted)
    {
        m_Failure = std::string("no main window: ") + SDL_GetError();
    }
}

CStartedGame::~CStartedGame()
{
    g_Game.Release();
    g_Game.Clear();
    g_Input.Release();
    g_Input.Clear();
    g_Display.Release();
    g_GraphicsPack.Close();
    g_MeshesPack.Close();
    g_SoundsPack.Close();
    g_Timer.Release();
    // What the game looked up once goes with the registry: a later test in
    // this process must look it up again.
    g_PixelCollision.Release();
    g_PixelCollision.Clear();
    g_pPlayer = nullptr;
    g_ItemRing = nullptr;
    g_AssetRegistry.Clear();
    DestroyTestWindow(g_hWnd, WND_CLASS_NAME);
    g_Log.Release();
    g_Log.Clear();
    g_Config.Clear();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

bool CStartedGame::Frame()
{
    return RunMainLoopIteration();
}

void CStartedGame::EnterLevel(const char* pName)
{
    g_Game.LoadLevel(pName, true);
    Frame();
}

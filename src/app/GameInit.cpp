// Start-up of the game object: the devices, then the assets that the whole
// game shares.

#include "app/Game.h"

#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "app/BindingSet.h"
#include "core/AssetRegistry.h"
#include "core/Config.h"
#include "core/FatalError.h"
#include "core/Log.h"
#include "core/PackedFile.h"
#include "core/Timer.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/CelShader.h"
#include "graphics/Font.h"
#include "graphics/GBoxMeshEffect.h"
#include "graphics/ShapeBuffer.h"
#include "particles/ParticleSystem.h"
#include "input/Input.h"
#include "sound/SoundSystem.h"
#include "ui/Hud.h"
#include "ui/MenuManager.h"
#include "world/Level.h"

#include <thread>

namespace
{
std::thread s_SoundStart;
} // namespace

bool CGame::Init()
{
    MarkStarted();
    if (!g_Timer.Init())
    {
        FatalError("Failed to initialize timer");
    }
    StartSoundAside();
    InitDisplay();
    // Without DirectInput or its devices the game runs without input.
    g_Input.Init();
    FinishSoundStart();
    SelectBindingSet(g_Input, g_Config);
    g_SoundsPack.Open(g_SoundsPackName);
    LoadAssets();
    CHud::Get()->Load(HUD_FOLDER);
    FindAsset<CFont>(g_AssetRegistry, "Test", g_pDebugFont, true);
    InitPlayer();
    // A game without its shape buffer runs on without rectangles.
    g_ShapeBuffer.Init();
    // Without "Shaders/SkinnedMesh.fx" skinned meshes draw without skinning.
    CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
    m_bInit = true;
    m_bReady = true;
    // The game opens on its main menu, shown at the top of the first frame;
    // no level runs until the menus start one.
    CMenuManager::Get()->ShowMenu(MENU_MAIN);
    return true;
}

void CGame::InitPlayer()
{
    CPlayer* pPlayer = nullptr;
    FindAsset<CPlayer>(g_AssetRegistry, "Zandrel", pPlayer, true);
    g_pPlayer = pPlayer;
    g_pCamera = &g_PlayerCamera;
    // From the viewer's side, 200 units from the path, a little behind the
    // player and above it.
    g_PlayerCamera.Follow(pPlayer, D3DXVECTOR3(-10.0f, 50.0f, 5.0f), 200.0f);
}

bool CGame::InitDisplay()
{
    if (!g_Display.Init())
    {
        FatalError("Failed to initialize display");
    }
    if (!SetStartDisplayMode())
    {
        FatalError("Failed to set display mode");
    }
    InitMatrices();
    InitRenderStates();
    // Without its effect cel-shaded meshes draw through the fixed-function
    // pipeline.
    g_CelShader.Restore();
    g_GraphicsPack.Open(g_GraphicsPackName);
    g_MeshesPack.Open(g_MeshesPackName);
    CGBoxMeshEffect::InitEffectVertexBuffer();
    CParticleSystem::InitVertexBuffer();
    CParticleSystem::CreateScreenTexture();
    return true;
}

bool CGame::SetStartDisplayMode()
{
    if (!g_Config.m_bStartWindowed)
    {
        if (g_Display.SetDisplayMode(g_Config.m_FullScreenMode))
        {
            return true;
        }
        // A screen without that mode (the defaults ask for 800 x 600) would
        // otherwise end every start: the game starts in its window instead,
        // and "config.ini" says so from now on, never naming as the start
        // mode one that could not be set.
        g_Log.Write("CGame::InitDisplay",
                    (DescribeDisplayMode(g_Config.m_FullScreenMode) + " cannot be set, starting windowed").c_str(), 0);
        g_Config.m_bStartWindowed = true;
    }
    return g_Display.SetDisplayMode(g_Config.m_WindowedMode);
}

void CGame::StartSoundAside()
{
    s_SoundStart = std::thread([this] { InitSound(); });
}

void CGame::FinishSoundStart()
{
    if (s_SoundStart.joinable())
    {
        s_SoundStart.join();
    }
}

void CGame::InitSound()
{
    // A game without sound runs silently.
    g_Sound.Init(true);
    if (!g_Sound.m_bReady || !g_Sound.m_pDS3DL8)
    {
        return;
    }
    // A fixed log label, kept as it stands although no function has this name.
    g_Log.WriteIfFailed("CSoundSystem::SetListenerVelocity",
                        "Error in m_pDS3DL8->SetPosition( pVec->x, pVec->y, pVec->z, DEFER_TYPE )",
                        g_Sound.m_pDS3DL8->SetPosition(0.0f, 0.0f, 0.0f, DEFER_TYPE));
}

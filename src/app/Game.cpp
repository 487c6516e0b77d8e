#include "app/Game.h"

#include "actors/Player.h"

#include "core/AssetRegistry.h"
#include "core/Config.h"
#include "core/FrameTimer.h"
#include "display/RenderStates.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/CelShader.h"
#include "graphics/GBoxMeshEffect.h"
#include "graphics/ShapeBuffer.h"
#include "graphics/TexQuadManager.h"
#include "particles/ParticleSystem.h"
#include "sound/Music.h"
#include "sound/SoundSystem.h"
#include "ui/Hud.h"
#include "world/Level.h"
#include "world/PixelCollision.h"

#include <cstdlib>

// g_Game itself is defined with the other engine globals, in their order.
u8 g_bShowFPS = 0;
u8 g_bShowDebugInfo = 0;
CFont* g_pDebugFont = nullptr;

namespace
{
void ReleaseGameAtExit()
{
    g_Game.Release();
}
} // namespace

CPlayer* GetPlayer()
{
    return AsPlayer(g_pPlayer);
}

CGame::~CGame()
{
    // Runs after every other engine global is gone: by now the release has
    // run (at the end of the main loop, in FatalError, or from the exit-time
    // handler of MarkStarted) and finds nothing to do.
    Release();
}

void CGame::MarkStarted()
{
    m_bStarted = true;
    // An exit from outside the game's own path (a library that ends the
    // process on an error it cannot bear) still releases the game, and does
    // so while the configuration, the registry and the sound system exist:
    // exit-time handlers run in the reverse order of registration, and this
    // one is registered after every global was built.
    static bool s_bRegistered = false;
    if (!s_bRegistered)
    {
        s_bRegistered = std::atexit(ReleaseGameAtExit) == 0;
    }
}

bool CGame::Clear()
{
    g_GameStampMs = 0;
    g_GameDeltaMs = 0;
    g_GameDelta = 0.0f;
    m_u8PauseReasons = 0;
    g_pCurrentLevel = nullptr;
    return false;
}

bool CGame::Release()
{
    // Nothing brought up since the last release: a second call, or the
    // exit-time one, which runs after the globals it would touch are gone.
    if (!m_bStarted)
    {
        return false;
    }
    m_bStarted = false;
    // A fatal error of the display's start-up comes here while the sound
    // device may still be starting.
    FinishSoundStart();
    // First of all, so that the file keeps the display mode and volumes
    // from before anything is torn down.
    g_Config.Save();
    ReleaseRenderStates();
    g_PixelCollision.Release();
    ReleaseLevel();
    // Its items point into the assets, and its lists own events made for it.
    CHud::Destroy();
    // What start-up made on the device goes while the device is there, not
    // in the exit-time destructors after it.
    g_ShapeBuffer.Release();
    CAnimatedMesh::Shader(CAnimatedMesh::SHADER_RELEASE);
    g_CelShader.Release();
    CParticleSystem::ReleaseScreenTexture();
    g_ParticleScreenQuads.Release();
    CParticleSystem::ReleaseVertexBuffer();
    CGBoxMeshEffect::ReleaseEffectVertexBuffer();
    g_AssetRegistry.ReleaseAssets(0xFF);
    // The level and the player were assets.
    g_pCurrentLevel = nullptr;
    g_pPlayer = nullptr;
    // After the assets, whose voices belong to the sound system.
    g_Sound.Release();
    m_bInit = false;
    m_bReady = false;
    return true;
}

void CGame::Pause(u8 u8Reasons)
{
    if (!m_bReady)
    {
        return;
    }
    // The player does nothing unless it has a track loaded.
    g_Music.Pause();
    m_u8PauseReasons |= u8Reasons;
}

void CGame::Resume(u8 u8Reasons)
{
    m_u8PauseReasons &= static_cast<u8>(~u8Reasons);
    if (m_u8PauseReasons)
    {
        return;
    }
    ResetGameTimer();
    g_Music.Resume();
}

void CGame::TogglePause()
{
    if (m_u8PauseReasons)
    {
        Resume(PAUSE_REASON_KEY);
    }
    else
    {
        Pause(PAUSE_REASON_KEY);
    }
}

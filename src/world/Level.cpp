/*
 * Covers the level's lifetime and lights outside loading and updating. Clear sets the defaults
 * that Release and the destructor reuse. Init reads the "Level" block, where ParseKeywords takes
 * "src", and DeleteObjects unloads what a load placed. CompleteLights pads the light list to
 * NUM_LEVEL_LIGHTS before SetupLights hands it to the device.
 */
#include "world/Level.h"

#include "core/DataBuffer.h"
#include "core/Log.h"
#include "display/Display.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "world/Item.h"
#include "world/LevelObject.h"
#include "world/PixelCollision.h"
#include "world/WorldHooks.h"

namespace
{
// How far from the player an object counts as far: along the path either
// way, above it and below it.
constexpr f32 FAR_ALONG_PATH = 700.0f;
constexpr f32 FAR_ABOVE = 500.0f;
constexpr f32 FAR_BELOW = 700.0f;
} // namespace

CLevelObject* g_pPlayer = nullptr;
CLevel* g_pCurrentLevel = nullptr;

CLevel::CLevel()
{
    // The call is qualified so that this class's Clear runs during construction.
    CLevel::Clear();
}

CLevel::~CLevel()
{
    // The items are the level's own copies, so they are deleted here before the fields are reset.
    DeleteItems();
    CLevel::Clear();
}

bool CLevel::Clear()
{
    m_bRespawnOutside = 0;
    m_f32Time = 0.0f;
    m_bSpectate = 0;
    m_pFog = nullptr;
    m_pSkyMesh = nullptr;
    m_SkyPos = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_CelShadeBaseColor = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    m_pPath = nullptr;
    m_StartingPoint = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_bUseBackwardsPath = 0;
    m_Gravity.Clear();
    m_f32Bounce = 0.5f;
    m_f32Friction = 0.7f;
    m_Lights.clear();
    // g_ContactCount is global, so clearing a level also restarts the count.
    g_ContactCount = 0;
    return CStdInterface::Clear();
}

bool CLevel::Release()
{
    Clear();
    m_bInit = m_bReady = false;
    return true;
}

bool CLevel::Init(CDataBuffer& buffer)
{
    if (!ReadBlock(buffer, "Level"))
    {
        return false;
    }
    m_bInit = m_bReady = true;
    return true;
}

bool CLevel::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("src"))
    {
        m_SrcFolder = buffer.GetString();
        return true;
    }
    return CAsset::ParseKeywords(buffer);
}

void CLevel::CompleteLights()
{
    // Example: a level with no lights gets the default light and then black copies; one light of
    // its own gets black copies up to NUM_LEVEL_LIGHTS; a list already that long stays as it is.
    if (m_Lights.empty())
    {
        m_Lights.push_back(g_DefaultLight);
    }
    D3DLIGHT9 black = g_DefaultLight;
    // Only the diffuse colour is blacked, and that is what SetupLights reads to leave a light
    // disabled.
    black.Diffuse = {0.0f, 0.0f, 0.0f, 0.0f};
    while (m_Lights.size() < NUM_LEVEL_LIGHTS)
    {
        m_Lights.push_back(black);
    }
}

void CLevel::SetupLights() const
{
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    D3DCAPS9 caps;
    pDevice->GetDeviceCaps(&caps);
    u32 u32CurLight = 0;
    // At most NUM_LEVEL_LIGHTS lights reach the device, and further entries are ignored.
    // u32CurLight ends at the number handed over.
    for (auto itCurLight = m_Lights.begin(); itCurLight != m_Lights.end() && u32CurLight < NUM_LEVEL_LIGHTS;
         ++itCurLight, ++u32CurLight)
    {
        g_Log.WriteIfFailed("CLevel::SetupLights",
                            "Error in g_Display.GetD3DDevice( )->SetLight( u32CurLight, &(*itCurLight) )",
                            pDevice->SetLight(u32CurLight, &(*itCurLight)));
        const D3DCOLORVALUE& diffuse = itCurLight->Diffuse;
        // Alpha is not read: a light whose diffuse r, g and b are all zero is set but left
        // disabled.
        const bool bLit = diffuse.r != 0.0f || diffuse.g != 0.0f || diffuse.b != 0.0f;
        g_Log.WriteIfFailed("CLevel::SetupLights",
                            bLit ? "Error in g_Display.GetD3DDevice( )->LightEnable( u32CurLight, TRUE )"
                                 : "Error in g_Display.GetD3DDevice( )->LightEnable( u32CurLight, FALSE )",
                            pDevice->LightEnable(u32CurLight, bLit ? TRUE : FALSE));
    }
    // Turns off the device's lights from where the list stopped up to its limit. Example: three
    // lights and a limit of 8 switch lights 3 to 7 off; a limit at or below the count turns off
    // none.
    for (; u32CurLight < caps.MaxActiveLights; ++u32CurLight)
    {
        g_Log.WriteIfFailed("CLevel::SetupLights",
                            "Error in g_Display.GetD3DDevice( )->LightEnable( u32CurLight, FALSE )",
                            pDevice->LightEnable(u32CurLight, FALSE));
    }
}

void CLevel::DeleteItems()
{
    for (CItem* pItem : m_Items)
    {
        delete pItem;
    }
    m_Items.clear();
}

void CLevel::DeleteObjects()
{
    g_WorldHooks.m_pHudForgetBoss();
    // The pixel test answers for a pass drawn frames ago, about objects of
    // this level that go now: the next level's first update must not read
    // that answer.
    g_PixelCollision.Restart();
    DeleteItems();
    // The list's nodes are kept for the objects of the next load, so that a
    // level played again lists as many shots as it did before without
    // allocating.
    m_SpareNodes.splice(m_SpareNodes.end(), m_Objects);
    m_Platforms.clear();
    m_SpawnPoints.clear();
    m_DisplayObjects.clear();
    m_BgMeshes.clear();
    m_RespawnPoints.clear();
    m_Lights.clear();
    m_EventList.Release();
    // The path, fog and sky belong to the registry, so only the pointers are dropped.
    m_pPath = nullptr;
    m_pFog = nullptr;
    m_pSkyMesh = nullptr;
    m_SkyPos = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_Gravity.Clear();
    m_QuadManager.Release();
    m_QuadManager.Clear();
    m_WaterManager.Release();
    m_WaterManager.Clear();
}

bool IsFarFromPlayer(const CLevelObject* pObject)
{
    // Without a player nothing is far, so every object keeps updating.
    if (!g_pPlayer)
    {
        return false;
    }
    const f32 dx = g_pPlayer->m_PathPos.x - pObject->m_PathPos.x;
    const f32 dy = g_pPlayer->m_PathPos.y - pObject->m_PathPos.y;
    // dx and dy are the player minus the object. Example: a player at x 100 and an object at x 850
    // give dx -750, which is far. An object whose y is 600 greater gives dy -600, far; one whose y
    // is 600 less gives dy 600, which is under 700 and not far.
    return dx <= -FAR_ALONG_PATH || dx >= FAR_ALONG_PATH || dy <= -FAR_ABOVE || dy >= FAR_BELOW;
}

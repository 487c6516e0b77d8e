#include "world/Level.h"

#include "core/Log.h"
#include "display/Display.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "world/LevelObject.h"

namespace
{
// How far from the player an object counts as far: along the path either
// way, above it and below it.
constexpr f32 FAR_ALONG_PATH = 700.0f;
constexpr f32 FAR_ABOVE = 500.0f;
constexpr f32 FAR_BELOW = 700.0f;
} // namespace

CLevelObject* g_pPlayer = nullptr;

bool CLevel::Clear()
{
    m_bUseBackwardsPath = 0;
    m_Gravity.Clear();
    m_f32Bounce = 0.5f;
    m_Platforms.clear();
    m_CelShadeBaseColor = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    m_Lights.clear();
    return CStdInterface::Clear();
}

void CLevel::CompleteLights()
{
    if (m_Lights.empty())
    {
        m_Lights.push_back(g_DefaultLight);
    }
    D3DLIGHT9 black = g_DefaultLight;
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
    for (auto itCurLight = m_Lights.begin(); itCurLight != m_Lights.end() && u32CurLight < NUM_LEVEL_LIGHTS;
         ++itCurLight, ++u32CurLight)
    {
        HRESULT hr = pDevice->SetLight(u32CurLight, &(*itCurLight));
        if (FAILED(hr))
        {
            g_Log.Write("CLevel::SetupLights",
                        "Error in g_Display.GetD3DDevice( )->SetLight( u32CurLight, &(*itCurLight) )", hr);
        }
        const D3DCOLORVALUE& diffuse = itCurLight->Diffuse;
        const bool bLit = diffuse.r != 0.0f || diffuse.g != 0.0f || diffuse.b != 0.0f;
        hr = pDevice->LightEnable(u32CurLight, bLit ? TRUE : FALSE);
        if (FAILED(hr))
        {
            g_Log.Write("CLevel::SetupLights",
                        bLit ? "Error in g_Display.GetD3DDevice( )->LightEnable( u32CurLight, TRUE )"
                             : "Error in g_Display.GetD3DDevice( )->LightEnable( u32CurLight, FALSE )",
                        hr);
        }
    }
    for (; u32CurLight < caps.MaxActiveLights; ++u32CurLight)
    {
        const HRESULT hr = pDevice->LightEnable(u32CurLight, FALSE);
        if (FAILED(hr))
        {
            g_Log.Write("CLevel::SetupLights", "Error in g_Display.GetD3DDevice( )->LightEnable( u32CurLight, FALSE )",
                        hr);
        }
    }
}

bool IsFarFromPlayer(const CLevelObject* pObject)
{
    if (!g_pPlayer)
    {
        return false;
    }
    const f32 dx = g_pPlayer->m_PathPos.x - pObject->m_PathPos.x;
    const f32 dy = g_pPlayer->m_PathPos.y - pObject->m_PathPos.y;
    return dx <= -FAR_ALONG_PATH || dx >= FAR_ALONG_PATH || dy <= -FAR_ABOVE || dy >= FAR_BELOW;
}

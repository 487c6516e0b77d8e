#include "graphics/CelShader.h"

#include "core/AssetRegistry.h"
#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "graphics/Texture.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3dx9/ID3DXEffect.h"

CCelShader g_CelShader;

namespace
{
const char* const CEL_PAINTER_FILE = "Shaders/CelPainter.fx";
} // namespace

bool CCelShader::Release()
{
    if (m_bInit)
    {
        ReleaseEffect();
        CStdInterface::Clear();
    }
    return true;
}

bool CCelShader::Restore()
{
    if (m_bInit)
    {
        return false;
    }
    RecreateEffect();
    if (!m_pEffect)
    {
        return false;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

void CCelShader::ReleaseEffect()
{
    ReleaseAndForget(m_pEffect);
}

void CCelShader::RecreateEffect()
{
    g_Log.WriteIfFailed(
        "CCelShader::Restore",
        "Error in D3DXCreateEffectFromFile( g_Display.GetD3DDevice( ), \"Shaders/CelPainter.fx\", NULL, "
        "NULL, 0, NULL, &m_pEffect, NULL )",
        D3DXCreateEffectFromFileA(g_Display.GetD3DDevice(), CEL_PAINTER_FILE, nullptr, nullptr, 0, nullptr, &m_pEffect,
                                  nullptr));
}

void CCelShader::Enable()
{
    // The search compares the name with every texture's: a frame need not
    // pay for it while nothing was added to the registry or deleted from it.
    if (!m_pLookup || m_u64LookupVersion != g_AssetRegistry.GetVersion())
    {
        FindAsset<CTexture>(g_AssetRegistry, "painter-lookup", m_pLookup, true);
        m_u64LookupVersion = g_AssetRegistry.GetVersion();
    }
    if (!m_pEffect)
    {
        return; // cel-shaded meshes draw through the fixed-function pipeline
    }
    g_Log.WriteIfFailed("CCelShader::Enable", "Error in m_pEffect->SetTexture( \"Tex0\", m_pLookup->GetTexture( ) )",
                        m_pEffect->SetTexture("Tex0", m_pLookup->GetTexture()));
}

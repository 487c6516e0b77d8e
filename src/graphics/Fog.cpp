/*
 * Holds a linear fog's colour, start and end, read from a script block or set in code, and pushes
 * them to the device or uses the colour to clear the screen. Apply sets the device's vertex fog
 * states, including enabling fog. ClearScreen clears the target with the colour's bytes. Set fills
 * in a fog made in code without reading a block.
 */
#include "graphics/Fog.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "display/Display.h"
#include "platform/d3d9/IDirect3DDevice9.h"

#include <cstring>

namespace
{
// Every release mask takes a fog made in code.
constexpr u32 ASSET_TYPE_ANY = 0xFFu;

// Fog start and end render states take a float's bits inside a DWORD, so the float is copied bit
// for bit rather than converted.
DWORD FloatBits(float f)
{
    DWORD u32Bits;
    std::memcpy(&u32Bits, &f, sizeof(u32Bits));
    return u32Bits;
}

// A colour component times 255, truncated towards zero, its low byte kept:
// the clear takes bytes and nothing clamps them.
u8 TruncatedByte(float fComponent)
{
    // For example, 0.5 gives 127, because 127.5 is truncated.
    return static_cast<u8>(static_cast<int>(fComponent * 255.0f));
}
} // namespace

CFog::CFog()
{
    CFog::Clear();
}

bool CFog::Clear()
{
    m_Color = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
    m_fStart = 0.0f;
    m_fEnd = 0.0f;
    return CStdInterface::Clear();
}

bool CFog::Init(CDataBuffer& buffer)
{
    if (!ReadBlock(buffer, "Fog"))
    {
        return false;
    }
    RegisterAdjustables();
    m_bReady = true;
    m_bInit = true;
    return true;
}

bool CFog::ParseKeywords(CDataBuffer& buffer)
{
    // Asset keywords are tried first, so they take precedence over the fog's own words.
    if (CAsset::ParseKeywords(buffer))
    {
        return true;
    }
    if (buffer.IsToken("color"))
    {
        const u32 u32Argb = buffer.GetU32();
        const float fScale = 1.0f / 255.0f;
        // 0xFF808080 gives r, g and b of 128/255, about 0.502, and an alpha of 1.
        m_Color.r = static_cast<float>((u32Argb >> 16) & 0xFFu) * fScale;
        m_Color.g = static_cast<float>((u32Argb >> 8) & 0xFFu) * fScale;
        m_Color.b = static_cast<float>(u32Argb & 0xFFu) * fScale;
        m_Color.a = static_cast<float>((u32Argb >> 24) & 0xFFu) * fScale;
        return true;
    }
    if (buffer.IsToken("start"))
    {
        m_fStart = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("end"))
    {
        m_fEnd = buffer.GetFloat();
        return true;
    }
    // An unknown word is reported as not handled.
    return false;
}

void CFog::Apply() const
{
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    pDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
    // The colour is converted to a packed ARGB DWORD for the device.
    pDevice->SetRenderState(D3DRS_FOGCOLOR, static_cast<DWORD>(m_Color));
    pDevice->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    pDevice->SetRenderState(D3DRS_FOGSTART, FloatBits(m_fStart));
    pDevice->SetRenderState(D3DRS_FOGEND, FloatBits(m_fEnd));
}

void CFog::ClearScreen() const
{
    g_Display.ClearTo(TruncatedByte(m_Color.r), TruncatedByte(m_Color.g), TruncatedByte(m_Color.b));
}

void CFog::Set(const D3DXCOLOR& color, float fStart, float fEnd)
{
    m_Color = color;
    m_fStart = fStart;
    m_fEnd = fEnd;
    // A fog made in code gets a generated name, because it has no block to name it.
    MakeDefaultName<CFog>(m_Name);
    m_eAssetType = ASSET_TYPE_ANY;
    m_bInit = true;
}

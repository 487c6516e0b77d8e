/*
 * Reduces the device state, the vertex layout and a few facts about the draw to a byte key that
 * names one generated program. Build starts from a zeroed key and fills in only the fields that
 * can change the program. Equality and Hash both read the raw bytes of the key, so two keys that
 * compare equal always hash alike.
 */
#include "platform/d3d9/FixedFunctionKey.h"

#include "platform/d3d9/D3D9StateRecord.h"
#include "platform/d3d9/FVFLayout.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// The key is compared and hashed as bytes: every field is a u8, so there is
// no padding to hide differences.
static_assert(std::has_unique_object_representations_v<CFixedFunctionKey>);

namespace
{
u8 ResolveSource(DWORD u32Source, const CFVFLayout& layout, bool bColorVertex)
{
    // With COLORVERTEX off, every material colour comes from the material, whatever its source
    // state says.
    if (!bColorVertex)
    {
        return COLOR_SOURCE_MATERIAL;
    }
    // A vertex colour the format lacks falls back to the material.
    if (u32Source == D3DMCS_COLOR1 && layout.m_bDiffuse)
    {
        return COLOR_SOURCE_DIFFUSE;
    }
    if (u32Source == D3DMCS_COLOR2 && layout.m_bSpecular)
    {
        return COLOR_SOURCE_SPECULAR;
    }
    return COLOR_SOURCE_MATERIAL;
}

bool OpReadsArg1(DWORD u32Op)
{
    // These are the only operations treated as reading an argument; for any other operation, the
    // argument fields of the key stay zero.
    return u32Op == D3DTOP_SELECTARG1 || u32Op == D3DTOP_MODULATE || u32Op == D3DTOP_MODULATE2X ||
           u32Op == D3DTOP_MODULATE4X || u32Op == D3DTOP_ADD;
}

bool OpReadsArg2(DWORD u32Op)
{
    return u32Op == D3DTOP_SELECTARG2 || u32Op == D3DTOP_MODULATE || u32Op == D3DTOP_MODULATE2X ||
           u32Op == D3DTOP_MODULATE4X || u32Op == D3DTOP_ADD;
}
} // namespace

void CFixedFunctionKey::Build(const CD3D9StateRecord& state, const CFVFLayout& layout, const u8* pLightTypes,
                              bool bTextureBound, bool bTextureBottomUp, bool bPoints)
{
    *this = CFixedFunctionKey();
    const DWORD* pRS = state.m_u32RenderStates;

    const DWORD u32Blend = pRS[D3DRS_VERTEXBLEND];
    // Indexed blending needs the enable state, blend indices in the layout and a blend of 0 to 3
    // weights; otherwise m_u8BlendMatrices stays 0.
    if (pRS[D3DRS_INDEXEDVERTEXBLENDENABLE] != FALSE && layout.m_bBlendIndices &&
        (u32Blend == D3DVBF_0WEIGHTS || (u32Blend >= D3DVBF_1WEIGHTS && u32Blend <= D3DVBF_3WEIGHTS)))
    {
        // A vertex gives at most the weights its format holds.
        const u32 u32Weights = u32Blend == D3DVBF_0WEIGHTS ? 0 : std::min<u32>(u32Blend, layout.m_u8BlendWeights);
        // Example: D3DVBF_2WEIGHTS with a three-weight layout gives 2 weights and 3 matrices,
        // while D3DVBF_0WEIGHTS gives 1 matrix.
        m_u8BlendMatrices = static_cast<u8>(u32Weights + 1);
        m_u8BlendIndicesColor = layout.m_bBlendIndicesColor;
    }
    m_u8HasNormal = layout.m_bNormal;
    m_u8HasPointSize = layout.m_bPointSize;
    m_u8HasDiffuse = layout.m_bDiffuse;
    m_u8HasSpecular = layout.m_bSpecular;
    m_u8TexCoordSize = layout.m_u8TexCoordSize;

    m_u8Lighting = pRS[D3DRS_LIGHTING] != FALSE;
    m_u8SpecularEnable = pRS[D3DRS_SPECULARENABLE] != FALSE;
    if (m_u8Lighting)
    {
        const bool bColorVertex = pRS[D3DRS_COLORVERTEX] != FALSE;
        // Normalising needs a normal to act on, and a local viewer affects only specular, so each
        // is dropped when its input is missing.
        m_u8NormalizeNormals = pRS[D3DRS_NORMALIZENORMALS] != FALSE && layout.m_bNormal;
        m_u8LocalViewer = m_u8SpecularEnable && pRS[D3DRS_LOCALVIEWER] != FALSE;
        m_u8DiffuseSource = ResolveSource(pRS[D3DRS_DIFFUSEMATERIALSOURCE], layout, bColorVertex);
        m_u8AmbientSource = ResolveSource(pRS[D3DRS_AMBIENTMATERIALSOURCE], layout, bColorVertex);
        m_u8SpecularSource = ResolveSource(pRS[D3DRS_SPECULARMATERIALSOURCE], layout, bColorVertex);
        m_u8EmissiveSource = ResolveSource(pRS[D3DRS_EMISSIVEMATERIALSOURCE], layout, bColorVertex);
        // Reads D3D9_MAX_ACTIVE_LIGHTS bytes, so pLightTypes must hold at least that many.
        std::memcpy(m_u8LightTypes, pLightTypes, sizeof(m_u8LightTypes));
    }

    const DWORD* pStage = state.m_u32StageStates[0];
    m_u8TextureBound = bTextureBound;
    // The bottom-up flag is ignored when no texture is bound.
    m_u8TextureBottomUp = bTextureBound && bTextureBottomUp;
    m_u8ColorOp = static_cast<u8>(pStage[D3DTSS_COLOROP]);
    // With colour disabled at stage 0, the arguments and the alpha operation all stay zero.
    if (m_u8ColorOp != D3DTOP_DISABLE)
    {
        m_u8ColorArg1 = OpReadsArg1(m_u8ColorOp) ? static_cast<u8>(pStage[D3DTSS_COLORARG1]) : 0;
        m_u8ColorArg2 = OpReadsArg2(m_u8ColorOp) ? static_cast<u8>(pStage[D3DTSS_COLORARG2]) : 0;
        m_u8AlphaOp = static_cast<u8>(pStage[D3DTSS_ALPHAOP]);
        m_u8AlphaArg1 = OpReadsArg1(m_u8AlphaOp) ? static_cast<u8>(pStage[D3DTSS_ALPHAARG1]) : 0;
        m_u8AlphaArg2 = OpReadsArg2(m_u8AlphaOp) ? static_cast<u8>(pStage[D3DTSS_ALPHAARG2]) : 0;
    }

    if (pRS[D3DRS_ALPHATESTENABLE] != FALSE)
    {
        // Only the comparison function is keyed, and only while the alpha test is on.
        m_u8AlphaFunc = static_cast<u8>(pRS[D3DRS_ALPHAFUNC]);
    }
    m_u8Points = bPoints;
    if (bPoints)
    {
        // The sprite and scale states are keyed only for point draws.
        m_u8PointSprite = pRS[D3DRS_POINTSPRITEENABLE] != FALSE;
        m_u8PointScale = pRS[D3DRS_POINTSCALEENABLE] != FALSE;
    }
}

bool CFixedFunctionKey::operator==(const CFixedFunctionKey& other) const
{
    // Compares exactly the bytes Hash reads, so keys that are equal always hash alike.
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

size_t CFixedFunctionKey::Hash() const
{
    // FNV-1a over the bytes of the key.
    const u8* pBytes = reinterpret_cast<const u8*>(this);
    // Uses the 64-bit FNV offset basis and prime; where size_t is 32 bits, the cast keeps the low
    // half.
    u64 u64Hash = 14695981039346656037ull;
    for (size_t i = 0; i < sizeof(*this); ++i)
    {
        u64Hash = (u64Hash ^ pBytes[i]) * 1099511628211ull;
    }
    return static_cast<size_t>(u64Hash);
}

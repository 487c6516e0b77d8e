/*
 * Keeps a copy of the device's settable state together with counted references to the resources it
 * names. Every resource slot changes only through Rebind, so the record takes a reference for each
 * resource it stores and drops that reference when the slot is overwritten, cleared by Unbind or
 * destroyed. Copy construction and assignment share one path, so capturing a state block and
 * applying it back both adjust the counts the same way. SetDefaults first unbinds, then fills the
 * three state tables, the transforms, the viewport and the material.
 */
#include "platform/d3d9/D3D9StateRecord.h"

#include "platform/d3d9/IDirect3DBaseTexture9.h"
#include "platform/d3d9/IDirect3DIndexBuffer9.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"
#include "platform/d3d9/IDirect3DVertexDeclaration9.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace
{
// Takes a reference to the new resource before dropping the old one, so that
// assigning a pointer to itself keeps it alive.
template <typename T>
void Rebind(T*& pSlot, T* pResource)
{
    if (pResource)
    {
        pResource->AddRef();
    }
    if (pSlot)
    {
        pSlot->Release();
    }
    pSlot = pResource;
}

// Gives a matrix with 1.0 in the four diagonal elements; it seeds the world, view and projection
// matrices and every blend matrix.
D3DMATRIX Identity()
{
    D3DMATRIX matrix;
    matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
    return matrix;
}
} // namespace

// The new record starts with all resource pointers null from their initialisers, then assigns, so
// the copy takes its own references through the same code as operator=.
CD3D9StateRecord::CD3D9StateRecord(const CD3D9StateRecord& other)
{
    *this = other;
}

CD3D9StateRecord& CD3D9StateRecord::operator=(const CD3D9StateRecord& other)
{
    // The state tables are plain DWORDs, so they copy as bytes; only the resource slots need
    // reference handling.
    std::memcpy(m_u32RenderStates, other.m_u32RenderStates, sizeof(m_u32RenderStates));
    std::memcpy(m_u32StageStates, other.m_u32StageStates, sizeof(m_u32StageStates));
    std::memcpy(m_u32SamplerStates, other.m_u32SamplerStates, sizeof(m_u32SamplerStates));
    m_World = other.m_World;
    std::copy(std::begin(other.m_BlendWorld), std::end(other.m_BlendWorld), m_BlendWorld);
    m_View = other.m_View;
    m_Projection = other.m_Projection;
    m_Viewport = other.m_Viewport;
    m_Material = other.m_Material;
    m_u32FVF = other.m_u32FVF;
    // Resources go through the setters, so each new one is AddRef'd before the slot's old resource
    // is released.
    SetStreamSource(other.m_pStreamBuffer, other.m_u32StreamOffset, other.m_u32StreamStride);
    SetIndices(other.m_pIndexBuffer);
    // The declaration is rebound directly rather than through SetVertexDeclaration, which would
    // zero the m_u32FVF just copied from other.
    Rebind(m_pVertexDeclaration, other.m_pVertexDeclaration);
    for (DWORD u32Stage = 0; u32Stage < D3D9_TEXTURE_STAGE_COUNT; ++u32Stage)
    {
        SetTexture(u32Stage, other.m_pTextures[u32Stage]);
    }
    return *this;
}

CD3D9StateRecord::~CD3D9StateRecord()
{
    // Releases every reference the record holds, so a destroyed state block does not keep the
    // buffers and textures it named alive.
    Unbind();
}

void CD3D9StateRecord::SetDefaults(DWORD u32Width, DWORD u32Height, bool bDepthBuffer)
{
    // Drops the bound resources first, so after a reset this record references nothing.
    Unbind();
    SetDefaultRenderStates(bDepthBuffer);
    SetDefaultStageStates();
    SetDefaultSamplerStates();
    m_World = m_View = m_Projection = Identity();
    std::fill(std::begin(m_BlendWorld), std::end(m_BlendWorld), Identity());
    // Value-initialising zeroes the origin and depth range before the size is written.
    m_Viewport = D3DVIEWPORT9();
    m_Viewport.Width = u32Width;
    m_Viewport.Height = u32Height;
    m_Material = D3DMATERIAL9();
    // 0 means that no vertex format is selected.
    m_u32FVF = 0;
}

void CD3D9StateRecord::Unbind()
{
    // Passing null through the setters releases each held resource and leaves its slot empty; the
    // offset and stride become 0 as well.
    SetStreamSource(nullptr, 0, 0);
    SetIndices(nullptr);
    // The cast gives Rebind's template parameter a concrete type, which a bare nullptr could not
    // deduce.
    Rebind(m_pVertexDeclaration, static_cast<IDirect3DVertexDeclaration9*>(nullptr));
    for (DWORD u32Stage = 0; u32Stage < D3D9_TEXTURE_STAGE_COUNT; ++u32Stage)
    {
        SetTexture(u32Stage, nullptr);
    }
}

void CD3D9StateRecord::SetStreamSource(IDirect3DVertexBuffer9* pBuffer, UINT u32Offset, UINT u32Stride)
{
    Rebind(m_pStreamBuffer, pBuffer);
    // Offset and stride are stored as given and are not checked against the buffer.
    m_u32StreamOffset = u32Offset;
    m_u32StreamStride = u32Stride;
}

void CD3D9StateRecord::SetTexture(DWORD u32Stage, IDirect3DBaseTexture9* pTexture)
{
    // u32Stage is not range-checked; the caller must pass a value below D3D9_TEXTURE_STAGE_COUNT.
    Rebind(m_pTextures[u32Stage], pTexture);
}

void CD3D9StateRecord::SetIndices(IDirect3DIndexBuffer9* pIndexBuffer)
{
    Rebind(m_pIndexBuffer, pIndexBuffer);
}

void CD3D9StateRecord::SetVertexDeclaration(IDirect3DVertexDeclaration9* pDeclaration)
{
    Rebind(m_pVertexDeclaration, pDeclaration);
    // A null declaration keeps the current vertex format, while a non-null one clears it, so only
    // one of the two describes the vertices.
    if (pDeclaration)
    {
        m_u32FVF = 0;
    }
}

void CD3D9StateRecord::SetDefaultRenderStates(bool bDepthBuffer)
{
    DWORD* pRS = m_u32RenderStates;
    // Every state not listed below starts at 0; for example, blending, fog and the alpha test are
    // therefore off.
    std::fill(pRS, pRS + D3D9_RENDER_STATE_COUNT, 0u);
    pRS[D3DRS_ZENABLE] = bDepthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    pRS[D3DRS_FILLMODE] = D3DFILL_SOLID;
    pRS[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    pRS[D3DRS_ZWRITEENABLE] = TRUE;
    pRS[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    pRS[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    pRS[D3DRS_CULLMODE] = D3DCULL_CCW;
    pRS[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    pRS[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    // Float states are stored as the float's bit pattern; GetRenderStateFloat turns them back into
    // floats.
    pRS[D3DRS_FOGEND] = FloatToDWORD(1.0f);
    pRS[D3DRS_FOGDENSITY] = FloatToDWORD(1.0f);
    pRS[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    pRS[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    pRS[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    pRS[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    pRS[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    pRS[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    pRS[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    pRS[D3DRS_CLIPPING] = TRUE;
    pRS[D3DRS_LIGHTING] = TRUE;
    pRS[D3DRS_COLORVERTEX] = TRUE;
    pRS[D3DRS_LOCALVIEWER] = TRUE;
    pRS[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    pRS[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    pRS[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    pRS[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    pRS[D3DRS_POINTSIZE] = FloatToDWORD(1.0f);
    pRS[D3DRS_POINTSIZE_MIN] = FloatToDWORD(1.0f);
    pRS[D3DRS_POINTSCALE_A] = FloatToDWORD(1.0f);
    pRS[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    pRS[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    pRS[D3DRS_POINTSIZE_MAX] = FloatToDWORD(64.0f);
    // The low four bits enable writes to all four colour channels.
    pRS[D3DRS_COLORWRITEENABLE] = 0x0000000Fu;
    pRS[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    pRS[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    pRS[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    pRS[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
}

void CD3D9StateRecord::SetDefaultStageStates()
{
    for (DWORD u32Stage = 0; u32Stage < D3D9_TEXTURE_STAGE_COUNT; ++u32Stage)
    {
        DWORD* pStage = m_u32StageStates[u32Stage];
        std::fill(pStage, pStage + D3D9_TEXTURE_STAGE_STATE_COUNT, 0u);
        // Stage 0 modulates the texture with the diffuse colour and takes the
        // texture's alpha; every later stage is off.
        pStage[D3DTSS_COLOROP] = u32Stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        pStage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        pStage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        pStage[D3DTSS_ALPHAOP] = u32Stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        pStage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        pStage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage reads the coordinate set with its own index; for example, stage 2 reads set
        // 2.
        pStage[D3DTSS_TEXCOORDINDEX] = u32Stage;
        pStage[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        pStage[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        pStage[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        pStage[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
}

void CD3D9StateRecord::SetDefaultSamplerStates()
{
    for (DWORD u32Sampler = 0; u32Sampler < D3D9_SAMPLER_COUNT; ++u32Sampler)
    {
        DWORD* pSampler = m_u32SamplerStates[u32Sampler];
        std::fill(pSampler, pSampler + D3D9_SAMPLER_STATE_COUNT, 0u);
        // Each sampler wraps on all three axes and picks the nearest texel with no mip filtering.
        pSampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        pSampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        pSampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        pSampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        pSampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        pSampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        pSampler[D3DSAMP_MAXANISOTROPY] = 1;
    }
}

#pragma once
// The device's whole settable state except its lights: render, texture-stage
// and sampler states, the transforms (the world matrices of blending
// among them), viewport, material, vertex format,
// stream 0, the index buffer, the vertex declaration and the bound textures.
// A state block is a copy of this record and applying one is an assignment.
//
// The record holds a reference to each buffer, declaration and texture it
// names, so that a copy never points at a released resource.

#include "platform/d3d9/D3D9Records.h"
#include "platform/d3d9/D3D9States.h"

class IDirect3DBaseTexture9;
class IDirect3DIndexBuffer9;
class IDirect3DVertexBuffer9;
class IDirect3DVertexDeclaration9;

class CD3D9StateRecord
{
public:
    CD3D9StateRecord() = default;
    CD3D9StateRecord(const CD3D9StateRecord& other);
    CD3D9StateRecord& operator=(const CD3D9StateRecord& other);
    ~CD3D9StateRecord();

    // Direct3D's initial state for a render target of the given size; the
    // depth test is on when the device has a depth buffer.
    void SetDefaults(DWORD u32Width, DWORD u32Height, bool bDepthBuffer);

    // Drops the references to bound resources.
    void Unbind();

    void SetStreamSource(IDirect3DVertexBuffer9* pBuffer, UINT u32Offset, UINT u32Stride);
    void SetTexture(DWORD u32Stage, IDirect3DBaseTexture9* pTexture);
    void SetIndices(IDirect3DIndexBuffer9* pIndexBuffer);
    // A declaration replaces the vertex format, and a format the declaration.
    void SetVertexDeclaration(IDirect3DVertexDeclaration9* pDeclaration);

    float GetRenderStateFloat(D3DRENDERSTATETYPE state) const { return DWORDToFloat(m_u32RenderStates[state]); }

    DWORD m_u32RenderStates[D3D9_RENDER_STATE_COUNT] = {};
    DWORD m_u32StageStates[D3D9_TEXTURE_STAGE_COUNT][D3D9_TEXTURE_STAGE_STATE_COUNT] = {};
    DWORD m_u32SamplerStates[D3D9_SAMPLER_COUNT][D3D9_SAMPLER_STATE_COUNT] = {};
    D3DMATRIX m_World;
    // World matrices 1 and up of indexed vertex blending.
    D3DMATRIX m_BlendWorld[D3D9_WORLD_MATRIX_COUNT - 1];
    D3DMATRIX m_View;
    D3DMATRIX m_Projection;
    D3DVIEWPORT9 m_Viewport;
    D3DMATERIAL9 m_Material;
    DWORD m_u32FVF = 0;
    IDirect3DVertexBuffer9* m_pStreamBuffer = nullptr;
    UINT m_u32StreamOffset = 0;
    UINT m_u32StreamStride = 0;
    IDirect3DIndexBuffer9* m_pIndexBuffer = nullptr;
    IDirect3DVertexDeclaration9* m_pVertexDeclaration = nullptr;
    IDirect3DBaseTexture9* m_pTextures[D3D9_TEXTURE_STAGE_COUNT] = {};

private:
    void SetDefaultRenderStates(bool bDepthBuffer);
    void SetDefaultStageStates();
    void SetDefaultSamplerStates();
};

// Drawing an animated mesh: each container of the tree through one of three
// paths. Skinned containers go through the skinning effect with a palette of
// bone matrices; other containers of a mesh marked "cel_shading" through the
// cel shader's effect; the rest through the fixed-function pipeline. A path
// whose effect could not be made, or without the lights a level hands down,
// gives way to the fixed-function pipeline, which draws a skinned container in the
// pose it was modelled in.

#include "graphics/AnimatedMesh.h"

#include "core/Log.h"
#include "display/Display.h"
#include "graphics/AnimatedMeshAllocator.h"
#include "graphics/CelShader.h"
#include "graphics/MeshContainer.h"
#include "graphics/MeshFrame.h"
#include "graphics/MeshLighting.h"
#include "graphics/Texture.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3dx9/ID3DXBuffer.h"
#include "platform/d3dx9/ID3DXEffect.h"
#include "platform/d3dx9/ID3DXMesh.h"
#include "platform/d3dx9/ID3DXSkinInfo.h"

#include <algorithm>
#include <climits>

namespace
{
// These labels are the first argument of g_Log.WriteIfFailed in the skinned path and the static
// cel path respectively.
const char* const SKINNED_LABEL = "CAnimatedMesh::DrawAnimMeshContainerCelShaded";
const char* const CEL_LABEL = "CAnimatedMesh::DrawStaticMeshContainerCelShaded";

// Packs a D3D vector with an explicit w for an effect vector parameter.
D3DXVECTOR4 Vector4(const D3DVECTOR& v, float fW)
{
    return D3DXVECTOR4(v.x, v.y, v.z, fW);
}

// Packs a colour as r, g, b, a, keeping its alpha.
D3DXVECTOR4 Vector4(const D3DCOLORVALUE& c)
{
    return D3DXVECTOR4(c.r, c.g, c.b, c.a);
}
} // namespace

// A null root draws nothing. Vertex blending is switched off afterwards so that blend state left
// by a container does not carry into later draws.
void CAnimatedMesh::Draw()
{
    if (m_pRootFrame)
    {
        DrawFrame(m_pRootFrame);
    }
    g_Display.GetD3DDevice()->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
}

// The frame's containers, then its next sibling's subtree, then its first
// child's.
void CAnimatedMesh::DrawFrame(const MeshFrame* pFrame)
{
    // Every container linked from the frame is drawn with that frame's combined matrix.
    for (const D3DXMESHCONTAINER* p = pFrame->pMeshContainer; p; p = p->pNextMeshContainer)
    {
        DrawMeshContainer(pFrame, static_cast<const MeshContainer*>(p));
    }
    if (pFrame->pFrameSibling)
    {
        DrawFrame(static_cast<const MeshFrame*>(pFrame->pFrameSibling));
    }
    if (pFrame->pFrameFirstChild)
    {
        DrawFrame(static_cast<const MeshFrame*>(pFrame->pFrameFirstChild));
    }
}

void CAnimatedMesh::DrawMeshContainer(const MeshFrame* pFrame, const MeshContainer* pContainer)
{
    // A skinned container never takes the cel path, even with m_bCelShading set. The skinning
    // effect needs only the first light, while the cel path needs all NUM_LIGHTS.
    if (pContainer->pSkinInfo)
    {
        if (m_pAnimationEffect && g_MeshLighting.Lights(1))
        {
            DrawAnimMeshContainerCelShaded(pFrame, pContainer);
            return;
        }
    }
    else if (m_bCelShading && g_CelShader.m_pEffect && g_MeshLighting.Lights(MeshLighting::NUM_LIGHTS))
    {
        DrawStaticMeshContainerCelShaded(pFrame, pContainer);
        return;
    }
    DrawFixedFunctionContainer(pFrame, pContainer);
}

// --- Materials ----------------------------------------------------------------------

bool CAnimatedMesh::AlphaApplies() const
{
    // An m_fAlpha of 1 or above leaves material alpha untouched.
    return m_fAlpha < 1.0f;
}

bool CAnimatedMesh::TintApplies() const
{
    // A tint counts whenever r+g+b is non-zero. Channels may be negative, since they are added and
    // then clamped.
    return m_Tint.r + m_Tint.g + m_Tint.b != 0.0f;
}

D3DMATERIAL9 CAnimatedMesh::AdjustedMaterial(const D3DMATERIAL9& material) const
{
    D3DMATERIAL9 adjusted = material;
    if (AlphaApplies())
    {
        // fFade is at most 0 and shifts every colour's alpha. With m_fAlpha 0.25, a diffuse alpha
        // of 1 becomes 0.25, and a specular alpha of 0 becomes -0.75, clamped to 0.
        const float fFade = m_fAlpha - 1.0f;
        for (D3DCOLORVALUE* pColor : {&adjusted.Diffuse, &adjusted.Ambient, &adjusted.Specular, &adjusted.Emissive})
        {
            pColor->a = std::clamp(pColor->a + fFade, 0.0f, 1.0f);
        }
    }
    if (TintApplies())
    {
        // The tint changes only the diffuse colour: a red of 0.8 with a tint of 0.5 gives 1.0, and
        // with -0.3 gives 0.5.
        adjusted.Diffuse.r = std::clamp(adjusted.Diffuse.r + m_Tint.r, 0.0f, 1.0f);
        adjusted.Diffuse.g = std::clamp(adjusted.Diffuse.g + m_Tint.g, 0.0f, 1.0f);
        adjusted.Diffuse.b = std::clamp(adjusted.Diffuse.b + m_Tint.b, 0.0f, 1.0f);
    }
    return adjusted;
}

IDirect3DTexture9* CAnimatedMesh::MaterialTexture(const MeshContainer* pContainer, u32 u32Material) const
{
    // With no set chosen, the container's own textures are used, and a null slot draws untextured.
    if (!m_pCurrentTextureSet)
    {
        return pContainer->m_ppTextures[u32Material];
    }
    // Materials beyond a short set draw untextured.
    return u32Material < m_pCurrentTextureSet->size() ? (*m_pCurrentTextureSet)[u32Material]->GetTexture() : nullptr;
}

// The material, adjusted when alpha or tint apply, and its texture on stage 0.
void CAnimatedMesh::SetMaterial(const MeshContainer* pContainer, u32 u32Material) const
{
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    const D3DMATERIAL9& material = pContainer->pMaterials[u32Material].MatD3D;
    // A copy is made only when there is something to adjust. SetMaterial copies the material into
    // the device, so a local is enough.
    if (AlphaApplies() || TintApplies())
    {
        const D3DMATERIAL9 adjusted = AdjustedMaterial(material);
        pDevice->SetMaterial(&adjusted);
    }
    else
    {
        pDevice->SetMaterial(&material);
    }
    pDevice->SetTexture(0, MaterialTexture(pContainer, u32Material));
}

// --- The three paths ----------------------------------------------------------------

void CAnimatedMesh::DrawFixedFunctionContainer(const MeshFrame* pFrame, const MeshContainer* pContainer) const
{
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    // Blending is off here, so a skinned mesh is drawn in the pose it was modelled in, placed by
    // the frame's matrix.
    pDevice->SetTransform(D3DTS_WORLD, &pFrame->m_CombinedTransformationMatrix);
    pDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    if (pContainer->pSkinInfo)
    {
        // A blended mesh's subsets are its bone combinations, each of one
        // material.
        const auto* pCombinations =
            static_cast<const D3DXBONECOMBINATION*>(pContainer->m_pBoneCombinationBuf->GetBufferPointer());
        // Subset iAttrib is bone combination iAttrib; its material comes from AttribId, not from
        // the subset index.
        for (u32 iAttrib = 0; iAttrib < pContainer->m_u32NumAttributeGroups; ++iAttrib)
        {
            SetMaterial(pContainer, pCombinations[iAttrib].AttribId);
            pContainer->MeshData.pMesh->DrawSubset(iAttrib);
        }
        return;
    }
    // In an unskinned mesh, subset i uses material i; the allocator guarantees at least one
    // material.
    for (u32 i = 0; i < pContainer->NumMaterials; ++i)
    {
        SetMaterial(pContainer, i);
        pContainer->MeshData.pMesh->DrawSubset(i);
    }
}

void CAnimatedMesh::DrawStaticMeshContainerCelShaded(const MeshFrame* pFrame, const MeshContainer* pContainer) const
{
    IDirect3DDevice9* pD3DDevice = g_Display.GetD3DDevice();
    ID3DXEffect* pEffect = g_CelShader.m_pEffect;
    pD3DDevice->SetTransform(D3DTS_WORLD, &pFrame->m_CombinedTransformationMatrix);
    pD3DDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    // Each material's subset gets its own Begin/End, with the parameters refreshed first.
    for (u32 i = 0; i < pContainer->NumMaterials; ++i)
    {
        SetMaterial(pContainer, i);
        // The device's transforms are read back into g_CelShader's matrices, which
        // SetCelParameters hands to the effect; the world matrix is the one just set above.
        g_Log.WriteIfFailed(CEL_LABEL, "Error in pD3DDevice->GetTransform( D3DTS_PROJECTION, &g_CelShader.m_MatProj )",
                            pD3DDevice->GetTransform(D3DTS_PROJECTION, &g_CelShader.m_MatProj));
        g_Log.WriteIfFailed(CEL_LABEL, "Error in pD3DDevice->GetTransform( D3DTS_VIEW, &g_CelShader.m_MatView )",
                            pD3DDevice->GetTransform(D3DTS_VIEW, &g_CelShader.m_MatView));
        g_Log.WriteIfFailed(CEL_LABEL, "Error in pD3DDevice->GetTransform( D3DTS_WORLD, &g_CelShader.m_MatWorld )",
                            pD3DDevice->GetTransform(D3DTS_WORLD, &g_CelShader.m_MatWorld));
        // The effect gets the material's unadjusted colour; the SetMaterial call above affects
        // only the device material and the stage-0 texture.
        SetCelParameters(pEffect, pContainer->pMaterials[i].MatD3D);
        pEffect->CommitChanges();
        g_Log.WriteIfFailed(CEL_LABEL, "Error in g_CelShader.m_pEffect->SetTechnique( \"TVertexAndPixelShader\" )",
                            pEffect->SetTechnique("TVertexAndPixelShader"));
        // Only pass 0 is drawn, whatever numPasses says. Failures are logged and drawing goes on.
        UINT numPasses = 0;
        g_Log.WriteIfFailed(CEL_LABEL, "Error in g_CelShader.m_pEffect->Begin( &numPasses, 0 )",
                            pEffect->Begin(&numPasses, 0));
        g_Log.WriteIfFailed(CEL_LABEL, "Error in g_CelShader.m_pEffect->BeginPass( 0 )", pEffect->BeginPass(0));
        pContainer->MeshData.pMesh->DrawSubset(i);
        g_Log.WriteIfFailed(CEL_LABEL, "Error in g_CelShader.m_pEffect->EndPass( )", pEffect->EndPass());
        g_Log.WriteIfFailed(CEL_LABEL, "Error in g_CelShader.m_pEffect->End( )", pEffect->End());
    }
}

// The material's own colour (neither alpha nor tint), the level's three
// lights and base colour, the effect light, and the three transforms.
void CAnimatedMesh::SetCelParameters(ID3DXEffect* pEffect, const D3DMATERIAL9& material)
{
    // DrawMeshContainer has checked that this is non-null before any path reaches here.
    const D3DLIGHT9* pLights = g_MeshLighting.Lights(MeshLighting::NUM_LIGHTS);
    const D3DXVECTOR4 diffCol = Vector4(material.Diffuse);
    pEffect->SetVector("diffCol", &diffCol);
    const char* const directions[] = {"light1Dir", "light2Dir", "light3Dir"};
    const char* const colours[] = {"light1Col", "light2Col", "light3Col"};
    for (u32 u32Light = 0; u32Light < MeshLighting::NUM_LIGHTS; ++u32Light)
    {
        const D3DLIGHT9& light = pLights[u32Light];
        // The w of each light direction carries that light's Range.
        const D3DXVECTOR4 direction = Vector4(light.Direction, light.Range);
        const D3DXVECTOR4 colour = Vector4(light.Diffuse);
        pEffect->SetVector(directions[u32Light], &direction);
        pEffect->SetVector(colours[u32Light], &colour);
    }
    pEffect->SetVector("diffLightCol", g_MeshLighting.m_pCelShadeBaseColor);
    const D3DXVECTOR4 pointColour = Vector4(g_EffectLight.Diffuse);
    // The w of the effect light's position carries its Direction.x; only its linear attenuation
    // term is passed below.
    const D3DXVECTOR4 pointPosition = Vector4(g_EffectLight.Position, g_EffectLight.Direction.x);
    pEffect->SetVector("lightPointCol", &pointColour);
    pEffect->SetVector("lightPointPos", &pointPosition);
    pEffect->SetFloat("lightPointAttenuation", g_EffectLight.Attenuation1);
    pEffect->SetMatrix("World", &g_CelShader.m_MatWorld);
    pEffect->SetMatrix("View", &g_CelShader.m_MatView);
    pEffect->SetMatrix("Proj", &g_CelShader.m_MatProj);
}

void CAnimatedMesh::DrawAnimMeshContainerCelShaded(const MeshFrame* pFrame, const MeshContainer* pContainer) const
{
    IDirect3DDevice9* pD3DDevice = g_Display.GetD3DDevice();
    ID3DXEffect* pEffect = m_pAnimationEffect;
    // This is the first light; DrawMeshContainer has checked that Lights(1) is non-null.
    const D3DLIGHT9& light0 = *g_MeshLighting.Lights(1);
    pD3DDevice->SetTransform(D3DTS_WORLD, &pFrame->m_CombinedTransformationMatrix);
    D3DXMATRIX proj;
    D3DXMATRIX view;
    D3DXMATRIX world;
    // The view is multiplied into every bone matrix, so the effect's "mViewProj" needs only the
    // projection.
    g_Log.WriteIfFailed(SKINNED_LABEL, "Error in pD3DDevice->GetTransform( D3DTS_PROJECTION, &proj )",
                        pD3DDevice->GetTransform(D3DTS_PROJECTION, &proj));
    g_Log.WriteIfFailed(SKINNED_LABEL, "Error in pD3DDevice->GetTransform( D3DTS_VIEW, &view )",
                        pD3DDevice->GetTransform(D3DTS_VIEW, &view));
    g_Log.WriteIfFailed(SKINNED_LABEL, "Error in pD3DDevice->GetTransform( D3DTS_WORLD, &world )",
                        pD3DDevice->GetTransform(D3DTS_WORLD, &world));

    // The palette is clamped again so that uploads stay within boneMatrices' MAX_PALETTE_ENTRIES.
    const u32 u32Palette = std::min<u32>(pContainer->u32NumPaletteEntries, CAnimatedMeshAllocator::MAX_PALETTE_ENTRIES);
    const auto* pCombinations =
        static_cast<const D3DXBONECOMBINATION*>(pContainer->m_pBoneCombinationBuf->GetBufferPointer());
    // The first light's direction, with its Range as w, is the same for every combination.
    const D3DXVECTOR4 lightDir = Vector4(light0.Direction, light0.Range);
    D3DXMATRIX boneMatrices[CAnimatedMeshAllocator::MAX_PALETTE_ENTRIES];
    for (u32 iAttrib = 0; iAttrib < pContainer->m_u32NumAttributeGroups; ++iAttrib)
    {
        const D3DXBONECOMBINATION& combination = pCombinations[iAttrib];
        // For bone ids {3, 7, UINT_MAX, ...} only entries 0 and 1 are filled.
        ComputePalette(pContainer, combination, view, boneMatrices);
        // All u32Palette matrices are uploaded, including entries that no bone used.
        g_Log.WriteIfFailed(SKINNED_LABEL,
                            "Error in m_pAnimationEffect->SetMatrixArray( \"mWorldMatrixArray\", boneMatrices, "
                            "pMeshContainer->u32NumPaletteEntries)",
                            pEffect->SetMatrixArray("mWorldMatrixArray", boneMatrices, u32Palette));
        g_Log.WriteIfFailed(SKINNED_LABEL, "Error in m_pAnimationEffect->SetMatrix( \"mViewProj\", &proj )",
                            pEffect->SetMatrix("mViewProj", &proj));
        g_Log.WriteIfFailed(
            SKINNED_LABEL,
            "Error in m_pAnimationEffect->SetVector( \"lhtDir\", (D3DXVECTOR4 *)&(g_Game.GetLevel( )->m_Lights[0]."
            "Direction) )",
            pEffect->SetVector("lhtDir", &lightDir));
        // The material is adjusted for alpha and tint, but only its diffuse colour reaches the
        // effect.
        const D3DMATERIAL9 material = AdjustedMaterial(pContainer->pMaterials[combination.AttribId].MatD3D);
        const D3DXVECTOR4 materialDiffuse = Vector4(material.Diffuse);
        g_Log.WriteIfFailed(
            SKINNED_LABEL,
            "Error in m_pAnimationEffect->SetVector(\"MaterialDiffuse\", (D3DXVECTOR4 *)&( material.Diffuse ) )",
            pEffect->SetVector("MaterialDiffuse", &materialDiffuse));
        // This is influences minus one: 3 influences give 2, and 0 gives -1 through the INT cast.
        g_Log.WriteIfFailed(SKINNED_LABEL,
                            "Error in m_pAnimationEffect->SetInt( \"CurNumBones\", pMeshContainer->u32NumInfl -1 )",
                            pEffect->SetInt("CurNumBones", static_cast<INT>(pContainer->u32NumInfl) - 1));
        UINT numPasses = 0;
        // With DONOTSAVESTATE, End does not restore device state, so the SetVertexShader(nullptr)
        // below returns vertex processing to fixed function for whatever draws next.
        g_Log.WriteIfFailed(SKINNED_LABEL, "Error in m_pAnimationEffect->Begin( 0, D3DXFX_DONOTSAVESTATE )",
                            pEffect->Begin(&numPasses, D3DXFX_DONOTSAVESTATE));
        g_Log.WriteIfFailed(SKINNED_LABEL, "Error in m_pAnimationEffect->BeginPass( 0 )", pEffect->BeginPass(0));
        g_Log.WriteIfFailed(SKINNED_LABEL, "Error in pMeshContainer->MeshData.pMesh->DrawSubset( iAttrib )",
                            pContainer->MeshData.pMesh->DrawSubset(iAttrib));
        g_Log.WriteIfFailed(SKINNED_LABEL, "Error in m_pAnimationEffect->EndPass( )", pEffect->EndPass());
        g_Log.WriteIfFailed(SKINNED_LABEL, "Error in m_pAnimationEffect->End( )", pEffect->End());
        g_Log.WriteIfFailed(SKINNED_LABEL, "Error in pD3DDevice->SetVertexShader( NULL )",
                            pD3DDevice->SetVertexShader(nullptr));
    }
}

void CAnimatedMesh::DrawAnimMeshContainerIndexed(const MeshFrame* pFrame, const MeshContainer* pContainer) const
{
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    pDevice->SetTransform(D3DTS_WORLD, &pFrame->m_CombinedTransformationMatrix);
    // A vertex stores one weight fewer than the bones that move it.
    pDevice->SetRenderState(D3DRS_VERTEXBLEND, pContainer->u32NumInfl > 1 ? pContainer->u32NumInfl - 1
                                                                           : static_cast<DWORD>(D3DVBF_0WEIGHTS));
    // Indexed blending lets each vertex's bone indices pick WORLDMATRIX slots, which the loop
    // fills for each combination.
    pDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, TRUE);
    const u32 u32Palette = std::min<u32>(pContainer->u32NumPaletteEntries, CAnimatedMeshAllocator::MAX_PALETTE_ENTRIES);
    const auto* pCombinations =
        static_cast<const D3DXBONECOMBINATION*>(pContainer->m_pBoneCombinationBuf->GetBufferPointer());
    // The device applies the view itself.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXMATRIX boneMatrices[CAnimatedMeshAllocator::MAX_PALETTE_ENTRIES];
    for (u32 iAttrib = 0; iAttrib < pContainer->m_u32NumAttributeGroups; ++iAttrib)
    {
        const D3DXBONECOMBINATION& combination = pCombinations[iAttrib];
        ComputePalette(pContainer, combination, identity, boneMatrices);
        for (u32 u32Entry = 0; u32Entry < u32Palette; ++u32Entry)
        {
            // Slots that no bone uses are not set, so they keep whatever the device held before.
            if (combination.BoneId[u32Entry] != UINT_MAX)
            {
                pDevice->SetTransform(D3DTS_WORLDMATRIX(u32Entry), &boneMatrices[u32Entry]);
            }
        }
        SetMaterial(pContainer, combination.AttribId);
        pContainer->MeshData.pMesh->DrawSubset(iAttrib);
    }
    // Both states are reset so that later draws are not blended.
    pDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
}

void CAnimatedMesh::ComputePalette(const MeshContainer* pContainer, const D3DXBONECOMBINATION& combination,
                                   const D3DXMATRIX& view, D3DXMATRIX* pPalette)
{
    // Entry e becomes the offset of its bone times that bone's combined matrix times view. With
    // D3DX row vectors these apply left to right: mesh space, then bone space, then world, then
    // view.
    const u32 u32Palette = std::min<u32>(pContainer->u32NumPaletteEntries, CAnimatedMeshAllocator::MAX_PALETTE_ENTRIES);
    for (u32 u32Entry = 0; u32Entry < u32Palette; ++u32Entry)
    {
        const DWORD u32Bone = combination.BoneId[u32Entry];
        if (u32Bone == UINT_MAX)
        {
            continue; // an entry no bone uses
        }
        // m_ppBoneMatrixPtrs[u32Bone] must point to a live matrix for every bone id a combination
        // names.
        D3DXMatrixMultiply(&pPalette[u32Entry], &pContainer->m_pBoneOffsetMatrices[u32Bone],
                           pContainer->m_ppBoneMatrixPtrs[u32Bone]);
        // D3DXMatrixMultiply allows its output to alias an input, so this product can be written
        // in place.
        D3DXMatrixMultiply(&pPalette[u32Entry], &pPalette[u32Entry], &view);
    }
}

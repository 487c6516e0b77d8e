/*
 * Turns the recorded Direct3D 9 state into GL state and programs before each draw. Prepare
 * compares the versions in CD3D9StateVersions with those it last saw and reapplies only the groups
 * that changed. These groups are the vertex layout, the fixed-function program looked up by key,
 * the stream's attributes, raster state, stage 0's sampler and texture, and the uniforms. Shadow
 * copies of what GL holds let unchanged values go unsent: the bound program, each attribute, the
 * raster state, and the array and element buffers by serial. Invalidate drops those copies, so
 * everything is sent again. Create must run with the context current before the first Prepare.
 */
#include "platform/d3d9/GLPipeline.h"

#include "platform/d3d9/FixedFunctionShader.h"
#include "platform/d3d9/IDirect3DBaseTexture9.h"
#include "platform/d3d9/IDirect3DIndexBuffer9.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"
#include "platform/d3d9/IDirect3DVertexDeclaration9.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Stands for the quad list's index buffer, which is no buffer of the game's.
constexpr u64 QUAD_INDICES = ~0ull;

// D3DBLEND_ONE and any value not listed give GL_ONE.
GLenum BlendFactor(DWORD u32Blend)
{
    switch (u32Blend)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// D3DBLENDOP_ADD and any value not listed give addition.
GLenum BlendEquation(DWORD u32Op)
{
    switch (u32Op)
    {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// D3DCMP_ALWAYS and any unknown value give GL_ALWAYS.
GLenum CompareFunc(DWORD u32Func)
{
    switch (u32Func)
    {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// D3DTADDRESS_WRAP and any value not listed give GL_REPEAT.
GLint AddressMode(DWORD u32Address)
{
    switch (u32Address)
    {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

// Any minifying filter other than point or none counts as linear. The mip filter adds the mipmap
// part: linear with point mips gives GL_LINEAR_MIPMAP_NEAREST, and no mip filter gives plain
// GL_LINEAR or GL_NEAREST.
GLint MinFilter(DWORD u32Min, DWORD u32Mip)
{
    const bool bLinear = u32Min != D3DTEXF_POINT && u32Min != D3DTEXF_NONE;
    switch (u32Mip)
    {
    case D3DTEXF_POINT:
        return bLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case D3DTEXF_LINEAR:
        return bLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default:
        return bLinear ? GL_LINEAR : GL_NEAREST;
    }
}

void CopyColor(const D3DCOLORVALUE& color, float* pOut)
{
    pOut[0] = color.r;
    pOut[1] = color.g;
    pOut[2] = color.b;
    pOut[3] = color.a;
}

void CopyVector(const D3DVECTOR& v, float* pOut)
{
    pOut[0] = v.x;
    pOut[1] = v.y;
    pOut[2] = v.z;
}

void SetCapability(GLenum capability, bool bEnable)
{
    if (bEnable)
    {
        glEnable(capability);
    }
    else
    {
        glDisable(capability);
    }
}

// A program that does not use a uniform has no location for it (-1), and
// sending to it would be a call that does nothing.
void Uniform4(s32 s32Location, GLsizei count, const float* pValues)
{
    if (s32Location >= 0)
    {
        glUniform4fv(s32Location, count, pValues);
    }
}

void Uniform3(s32 s32Location, GLsizei count, const float* pValues)
{
    if (s32Location >= 0)
    {
        glUniform3fv(s32Location, count, pValues);
    }
}

void Uniform1(s32 s32Location, float fValue)
{
    if (s32Location >= 0)
    {
        glUniform1f(s32Location, fValue);
    }
}

// Matrices are stored rows first.
void UniformMatrix4(s32 s32Location, GLsizei count, const float* pValues)
{
    if (s32Location >= 0)
    {
        glUniformMatrix4fv(s32Location, count, GL_TRUE, pValues);
    }
}

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer takes a byte offset into it in the
// place of a pointer.
const void* BufferOffset(u32 u32Offset)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(u32Offset));
}

// Computes the GL raster state wanted for a target of the given height. Fields of a disabled
// feature are left unset here; ApplyRasterState fills them from what GL holds.
CGLRasterState RasterStateOf(const CD3D9StateRecord& state, u32 u32TargetHeight, bool bDepthBuffer)
{
    const DWORD* pRS = state.m_u32RenderStates;
    CGLRasterState raster;
    raster.m_bBlend = pRS[D3DRS_ALPHABLENDENABLE] != FALSE;
    if (raster.m_bBlend)
    {
        raster.m_u32SourceColor = BlendFactor(pRS[D3DRS_SRCBLEND]);
        raster.m_u32DestColor = BlendFactor(pRS[D3DRS_DESTBLEND]);
        raster.m_u32ColorEquation = BlendEquation(pRS[D3DRS_BLENDOP]);
        const bool bSeparate = pRS[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE;
        // Without separate alpha blending, alpha blends like colour.
        raster.m_u32SourceAlpha = bSeparate ? BlendFactor(pRS[D3DRS_SRCBLENDALPHA]) : raster.m_u32SourceColor;
        raster.m_u32DestAlpha = bSeparate ? BlendFactor(pRS[D3DRS_DESTBLENDALPHA]) : raster.m_u32DestColor;
        raster.m_u32AlphaEquation = bSeparate ? BlendEquation(pRS[D3DRS_BLENDOPALPHA]) : raster.m_u32ColorEquation;
    }
    // Depth testing needs a depth buffer, whatever D3DRS_ZENABLE says.
    raster.m_bDepthTest = bDepthBuffer && pRS[D3DRS_ZENABLE] != D3DZB_FALSE;
    if (raster.m_bDepthTest)
    {
        raster.m_bDepthWrite = pRS[D3DRS_ZWRITEENABLE] != FALSE;
        raster.m_u32DepthFunc = CompareFunc(pRS[D3DRS_ZFUNC]);
    }
    // Front faces wind clockwise on the screen (glFrontFace(GL_CW)), so
    // culling counter-clockwise faces culls GL's back.
    raster.m_bCull = pRS[D3DRS_CULLMODE] == D3DCULL_CW || pRS[D3DRS_CULLMODE] == D3DCULL_CCW;
    if (raster.m_bCull)
    {
        // CW culling removes clockwise faces, which are GL's front under glFrontFace(GL_CW).
        raster.m_u32CullFace = pRS[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT;
    }
    const D3DVIEWPORT9& viewport = state.m_Viewport;
    raster.m_s32Viewport[0] = static_cast<s32>(viewport.X);
    // Direct3D counts rows from the top, the framebuffer from the bottom.
    raster.m_s32Viewport[1] = static_cast<s32>(u32TargetHeight) - static_cast<s32>(viewport.Y + viewport.Height);
    raster.m_s32Viewport[2] = static_cast<s32>(viewport.Width);
    raster.m_s32Viewport[3] = static_cast<s32>(viewport.Height);
    raster.m_fDepthRange[0] = viewport.MinZ;
    raster.m_fDepthRange[1] = viewport.MaxZ;
    return raster;
}
} // namespace

CGLPipeline::~CGLPipeline()
{
    // Create makes all three objects together, so a nonzero vertex array stands for all of them;
    // Abandon zeroes them all.
    if (m_u32VertexArray != 0)
    {
        glDeleteVertexArrays(1, &m_u32VertexArray);
        glDeleteSamplers(1, &m_u32Sampler);
        glDeleteBuffers(1, &m_u32QuadIndices);
    }
}

void CGLPipeline::Create()
{
    // The single vertex array stays bound for the pipeline's life, so the element buffer binding
    // it holds is shared by every draw.
    glGenVertexArrays(1, &m_u32VertexArray);
    glBindVertexArray(m_u32VertexArray);
    glGenSamplers(1, &m_u32Sampler);
    // The sampler object on unit 0 overrides the texture's own filtering and wrapping, and unit 0
    // is where uTexture0 samples.
    glBindSampler(0, m_u32Sampler);
    // Two triangles a quad, indexed by 16 bits.
    static_assert(IDirect3DDevice9::MAX_QUADS_A_DRAW * 4 <= 0x10000, "every corner of a draw has a 16-bit index");
    std::vector<u16> indices;
    indices.reserve(IDirect3DDevice9::MAX_QUADS_A_DRAW * 6);
    // Each quad's corners 0..3 make the triangles 0, 1, 2 and 0, 2, 3, so quad 1 gives 4, 5, 6, 4,
    // 6, 7.
    for (u32 u32Quad = 0; u32Quad < IDirect3DDevice9::MAX_QUADS_A_DRAW; ++u32Quad)
    {
        const u16 u16First = static_cast<u16>(u32Quad * 4);
        indices.insert(indices.end(), {u16First, static_cast<u16>(u16First + 1), static_cast<u16>(u16First + 2),
                                       u16First, static_cast<u16>(u16First + 2), static_cast<u16>(u16First + 3)});
    }
    glGenBuffers(1, &m_u32QuadIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_u32QuadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(u16)), indices.data(),
                 GL_STATIC_DRAW);
    glActiveTexture(GL_TEXTURE0);

    // A lower-left origin and a 0 to 1 clip depth match the framebuffer's bottom-up rows and
    // Direct3D's projection.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CW);
    glEnable(GL_PROGRAM_POINT_SIZE);
    // A sprite's texture runs from its top on the screen.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_UPPER_LEFT);
    // Every record starts empty, so the first Prepare sends its state in full.
    Invalidate();
}

void CGLPipeline::Abandon()
{
    // The names are zeroed so that the destructor frees nothing in a context that is gone.
    m_Programs.Abandon();
    m_u32VertexArray = 0;
    m_u32Sampler = 0;
    m_u32QuadIndices = 0;
}

void CGLPipeline::Invalidate()
{
    // A null program makes UpdateProgram rebuild its key, and a bound program of 0 makes
    // UseProgram call GL for any real program.
    m_pProgram = nullptr;
    m_u32BoundProgram = 0;
    m_u32EffectProgram = 0;
    m_u64KeyVersion = 0;
    // An invalid raster record makes ApplyRasterState send every field, not only the changed ones.
    m_bRasterValid = false;
    m_u64SeenRaster = 0;
    m_u64SeenSamplers = 0;
    m_u64SeenTextures = 0;
    m_u64SeenStream = 0;
    // No buffer has serial 0: every attribute is pointed again.
    for (CGLAttribute& attribute : m_Attributes)
    {
        attribute = CGLAttribute();
    }
    // Invalid attributes make SetAttribute send every enable and disable again.
    m_bAttributesValid = false;
    m_u64ArrayBuffer = 0;
    m_u64IndicesSerial = 0;
    m_bKeyLayoutStale = true;
    m_u64DerivedTransforms = 0;
    m_u64DerivedLights = 0;
}

void CGLPipeline::SetEffectProgram(u32 u32Program)
{
    // A nonzero program is bound at once; 0 returns draws to the fixed-function programs.
    m_u32EffectProgram = u32Program;
    if (u32Program != 0)
    {
        UseProgram(u32Program);
        return;
    }
    // An effect binds its programs itself while it sets them up: whatever
    // is bound now, the next draw binds its own.
    m_u32BoundProgram = 0;
}

// Calls GL only when the program differs from the one recorded as bound.
void CGLPipeline::UseProgram(u32 u32Program)
{
    if (m_u32BoundProgram != u32Program)
    {
        glUseProgram(u32Program);
        m_u32BoundProgram = u32Program;
    }
}

bool CGLPipeline::Prepare(const CD3D9StateRecord& state, const CD3D9StateVersions& versions,
                          const CD3D9Lights& lights, bool bPoints, float fMaxPointSize)
{
    // The layout is recomputed while the stream's version is unseen. The seen version is recorded
    // only after ApplyStream, so a Prepare that fails before that point retries both next time.
    if (m_u64SeenStream != versions.m_u64Stream)
    {
        m_bLayoutValid = UpdateLayout(state);
    }
    // Fails when the FVF gives no layout or no stream buffer is set; the draw is then skipped by
    // the caller's use of the result.
    if (!m_bLayoutValid || !state.m_pStreamBuffer)
    {
        return false;
    }
    // An effect's program takes its uniforms from the effect, not from the
    // device's transforms, lights and material.
    const bool bEffect = m_u32EffectProgram != 0;
    if (bEffect)
    {
        UseProgram(m_u32EffectProgram);
    }
    else if (!UpdateProgram(state, versions, lights, bPoints))
    {
        return false;
    }
    // The stream is applied after the program because the layout that UpdateLayout found is also
    // what the key was built from.
    if (m_u64SeenStream != versions.m_u64Stream)
    {
        ApplyStream(state);
        m_u64SeenStream = versions.m_u64Stream;
    }
    // Raster state reads both render states and the viewport, so either version changing reapplies
    // it.
    const u64 u64Raster = std::max(versions.m_u64RenderStates, versions.m_u64Viewport);
    if (m_u64SeenRaster != u64Raster)
    {
        ApplyRasterState(state);
        m_u64SeenRaster = u64Raster;
    }
    if (m_u64SeenSamplers != versions.m_u64Samplers)
    {
        ApplySampler(state);
        m_u64SeenSamplers = versions.m_u64Samplers;
    }
    if (m_u64SeenTextures != versions.m_u64Textures)
    {
        ApplyTexture(state);
        m_u64SeenTextures = versions.m_u64Textures;
    }
    // An effect's program sets its own uniforms, so the device's lights and transforms are not
    // sent to it.
    if (bEffect)
    {
        return true;
    }
    // Lights are derived once per version pair into members that every program's upload then
    // reads.
    const u64 u64Lights = std::max(versions.m_u64Lights, versions.m_u64View);
    if (m_u64DerivedLights != u64Lights)
    {
        ComputeLights(state, lights);
        m_u64DerivedLights = u64Lights;
    }
    UploadUniforms(state, versions, fMaxPointSize);
    return true;
}

bool CGLPipeline::UpdateLayout(const CD3D9StateRecord& state)
{
    // A vertex declaration, when set, takes the place of the FVF code.
    CFVFLayout layout;
    if (state.m_pVertexDeclaration)
    {
        layout = state.m_pVertexDeclaration->GetLayout();
    }
    else if (!layout.Compute(state.m_u32FVF))
    {
        return false;
    }
    // The key is marked stale only when the layout really differs, so an unchanged layout keeps
    // the cached program.
    if (!(layout == m_Layout))
    {
        m_Layout = layout;
        m_bKeyLayoutStale = true;
    }
    return true;
}

void CGLPipeline::DrawQuads(u32 u32StartVertex, u32 u32Quads)
{
    if (m_u64IndicesSerial != QUAD_INDICES)
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_u32QuadIndices);
        m_u64IndicesSerial = QUAD_INDICES;
    }
    // The base vertex offsets every index, so 3 quads from vertex 40 draw 18 indices, with index 0
    // reading vertex 40.
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(u32Quads * 6), GL_UNSIGNED_SHORT, nullptr,
                             static_cast<GLint>(u32StartVertex));
}

// Known by serial rather than by GL name: a freed buffer leaves the vertex
// array, and a buffer made after it may take its name.
void CGLPipeline::BindIndices(const IDirect3DIndexBuffer9& indices)
{
    if (m_u64IndicesSerial != indices.GetSerial())
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.GetGLBuffer());
        m_u64IndicesSerial = indices.GetSerial();
    }
}

bool CGLPipeline::UpdateProgram(const CD3D9StateRecord& state, const CD3D9StateVersions& versions,
                                const CD3D9Lights& lights, bool bPoints)
{
    // The key depends on render states, stage states, textures and lights, so a change to any of
    // them rebuilds the key.
    const u64 u64KeyVersion = std::max(
        {versions.m_u64RenderStates, versions.m_u64StageStates, versions.m_u64Textures, versions.m_u64Lights});
    if (m_pProgram && u64KeyVersion == m_u64KeyVersion && bPoints == m_bKeyPoints && !m_bKeyLayoutStale)
    {
        // An effect's program may have been bound since.
        UseProgram(m_pProgram->m_u32Program);
        return true;
    }
    u8 u8LightTypes[D3D9_MAX_ACTIVE_LIGHTS] = {};
    for (u32 u32Light = 0; u32Light < D3D9_MAX_ACTIVE_LIGHTS; ++u32Light)
    {
        // A disabled light keeps type 0, which the shader generator skips.
        if (lights.m_bEnabled[u32Light])
        {
            u8LightTypes[u32Light] = static_cast<u8>(lights.m_Lights[u32Light].Type);
        }
    }
    const IDirect3DBaseTexture9* pTexture = state.m_pTextures[0];
    // The key also records whether a texture is bound and whether its rows run bottom-up, so the
    // generated fragment source can flip t.
    m_Key.Build(state, m_Layout, u8LightTypes, pTexture != nullptr, pTexture && pTexture->IsBottomUp(), bPoints);
    const u32 u32CompiledBefore = m_Programs.GetCompiledCount();
    m_pProgram = m_Programs.Find(m_Key);
    // A new compile leaves its program bound in GL, so the record is cleared to make UseProgram
    // bind the found one again.
    if (m_Programs.GetCompiledCount() != u32CompiledBefore)
    {
        // Building a program binds it.
        m_u32BoundProgram = 0;
    }
    // On failure m_pProgram stays null, so the next call builds the key again.
    if (!m_pProgram)
    {
        return false;
    }
    m_u64KeyVersion = u64KeyVersion;
    m_bKeyPoints = bPoints;
    m_bKeyLayoutStale = false;
    UseProgram(m_pProgram->m_u32Program);
    return true;
}

void CGLPipeline::UploadUniforms(const CD3D9StateRecord& state, const CD3D9StateVersions& versions,
                                 float fMaxPointSize)
{
    // Each program keeps its own group versions because uniform values belong to the program.
    // Switching to a program sends only the groups it has not yet seen.
    u64* pSeen = m_pProgram->m_u64GroupVersions;
    const s32* pUniforms = m_pProgram->m_s32Uniforms;
    if (pSeen[GROUP_TRANSFORMS] != versions.m_u64Transforms)
    {
        UploadTransforms(state, versions);
        pSeen[GROUP_TRANSFORMS] = versions.m_u64Transforms;
    }
    if (pSeen[GROUP_PROJECTION] != versions.m_u64Projection)
    {
        UniformMatrix4(pUniforms[UNIFORM_PROJECTION], 1, &state.m_Projection.m[0][0]);
        pSeen[GROUP_PROJECTION] = versions.m_u64Projection;
    }
    // The lights lie in view space: a new world matrix leaves them alone.
    const u64 u64Lights = std::max(versions.m_u64Lights, versions.m_u64View);
    if (pSeen[GROUP_LIGHTS] != u64Lights)
    {
        UploadLights();
        pSeen[GROUP_LIGHTS] = u64Lights;
    }
    if (pSeen[GROUP_MATERIAL] != versions.m_u64Material)
    {
        // D3DMATERIAL9 holds Diffuse, Ambient, Specular and Emissive in a row, so four vec4s from
        // Diffuse.r fill uMaterial in that order.
        Uniform4(pUniforms[UNIFORM_MATERIAL], 4, &state.m_Material.Diffuse.r);
        Uniform1(pUniforms[UNIFORM_MATERIAL_POWER], state.m_Material.Power);
        pSeen[GROUP_MATERIAL] = versions.m_u64Material;
    }
    // The constants include the viewport height for point scaling, hence the viewport version.
    const u64 u64Constants = std::max(versions.m_u64RenderStates, versions.m_u64Viewport);
    if (pSeen[GROUP_CONSTANTS] != u64Constants)
    {
        UploadConstants(state, fMaxPointSize);
        pSeen[GROUP_CONSTANTS] = u64Constants;
    }
}

void CGLPipeline::UploadTransforms(const CD3D9StateRecord& state, const CD3D9StateVersions& versions)
{
    DeriveTransforms(state, versions);
    const s32* pUniforms = m_pProgram->m_s32Uniforms;
    UniformMatrix4(pUniforms[UNIFORM_WORLD_VIEW], 1, m_fWorldView);
    if (pUniforms[UNIFORM_NORMAL_MATRIX] >= 0)
    {
        // glUniformMatrix3fv with transpose, since m_fNormalMatrix is stored rows first like the 4
        // x 4 matrices.
        glUniformMatrix3fv(pUniforms[UNIFORM_NORMAL_MATRIX], 1, GL_TRUE, m_fNormalMatrix);
    }
    if (pUniforms[UNIFORM_WORLD_VIEW_PALETTE] >= 0)
    {
        UploadPalette(state);
    }
}

void CGLPipeline::DeriveTransforms(const CD3D9StateRecord& state, const CD3D9StateVersions& versions)
{
    // Cached by transforms version, so several programs drawn under the same transforms share one
    // derivation.
    if (m_u64DerivedTransforms != versions.m_u64Transforms)
    {
        const D3DXMATRIX world(state.m_World);
        const D3DXMATRIX view(state.m_View);
        D3DXMATRIX worldView;
        // World times view in row-vector order: a vertex goes through the world first, then the
        // view.
        D3DXMatrixMultiply(&worldView, &world, &view);
        std::memcpy(m_fWorldView, &worldView.m[0][0], sizeof(m_fWorldView));
        // Normals go through the inverse transpose, so that a scaled world
        // keeps them perpendicular; a singular matrix keeps its own 3 x 3.
        D3DXMATRIX inverse;
        D3DXMATRIX normalMatrix = worldView;
        // A world that doubles x gives an inverse transpose that halves x, so a normal stays
        // perpendicular to the stretched surface.
        if (D3DXMatrixInverse(&inverse, nullptr, &worldView))
        {
            D3DXMatrixTranspose(&normalMatrix, &inverse);
        }
        for (u32 u32Row = 0; u32Row < 3; ++u32Row)
        {
            for (u32 u32Col = 0; u32Col < 3; ++u32Col)
            {
                m_fNormalMatrix[u32Row * 3 + u32Col] = normalMatrix.m[u32Row][u32Col];
            }
        }
        m_u64DerivedTransforms = versions.m_u64Transforms;
    }
}

// Only programs that blend read the palette: it is made for them alone.
void CGLPipeline::UploadPalette(const CD3D9StateRecord& state)
{
    const D3DXMATRIX view(state.m_View);
    // Matrix 0 is the world matrix and matrix k is blend world k - 1; each is multiplied by the
    // view again on every upload.
    for (u32 u32Matrix = 0; u32Matrix < D3D9_WORLD_MATRIX_COUNT; ++u32Matrix)
    {
        const D3DXMATRIX world(u32Matrix == 0 ? state.m_World : state.m_BlendWorld[u32Matrix - 1]);
        D3DXMATRIX worldView;
        D3DXMatrixMultiply(&worldView, &world, &view);
        std::memcpy(&m_fWorldViewPalette[u32Matrix * 16], &worldView.m[0][0], sizeof(float) * 16);
    }
    UniformMatrix4(m_pProgram->m_s32Uniforms[UNIFORM_WORLD_VIEW_PALETTE], D3D9_WORLD_MATRIX_COUNT,
                   m_fWorldViewPalette);
}

void CGLPipeline::ComputeLights(const CD3D9StateRecord& state, const CD3D9Lights& lights)
{
    const D3DXMATRIX view(state.m_View);
    // All slots are derived, enabled or not, so a later enable needs no new derivation.
    for (u32 u32Light = 0; u32Light < D3D9_MAX_ACTIVE_LIGHTS; ++u32Light)
    {
        const D3DLIGHT9& light = lights.m_Lights[u32Light];
        CopyColor(light.Diffuse, m_fLightDiffuse[u32Light]);
        CopyColor(light.Specular, m_fLightSpecular[u32Light]);
        CopyColor(light.Ambient, m_fLightAmbient[u32Light]);

        D3DXVECTOR3 position;
        const D3DXVECTOR3 worldPosition(light.Position);
        // TransformCoord applies the view's translation to the position; TransformNormal leaves it
        // out of the direction, which is then made unit length as the shader expects.
        D3DXVec3TransformCoord(&position, &worldPosition, &view);
        CopyVector(position, m_fLightPosition[u32Light]);

        D3DXVECTOR3 direction;
        const D3DXVECTOR3 worldDirection(light.Direction);
        D3DXVec3TransformNormal(&direction, &worldDirection, &view);
        D3DXVec3Normalize(&direction, &direction);
        CopyVector(direction, m_fLightDirection[u32Light]);

        float* pAttenuation = m_fLightAttenuation[u32Light];
        pAttenuation[0] = light.Attenuation0;
        pAttenuation[1] = light.Attenuation1;
        pAttenuation[2] = light.Attenuation2;
        pAttenuation[3] = light.Range;
        float* pSpot = m_fLightSpot[u32Light];
        // Theta and Phi are whole cone angles, so the shader compares against the cosines of their
        // halves: a Theta of 1.0 gives cos(0.5), about 0.878.
        pSpot[0] = std::cos(light.Theta * 0.5f);
        pSpot[1] = std::cos(light.Phi * 0.5f);
        pSpot[2] = light.Falloff;
    }
}

void CGLPipeline::UploadLights()
{
    const s32* pUniforms = m_pProgram->m_s32Uniforms;
    // GL drops unused uniforms, so a program that lights nothing has no location for the light
    // colours.
    if (pUniforms[UNIFORM_LIGHT_DIFFUSE] < 0)
    {
        return; // a program without lighting
    }
    const GLsizei count = D3D9_MAX_ACTIVE_LIGHTS;
    Uniform4(pUniforms[UNIFORM_LIGHT_DIFFUSE], count, &m_fLightDiffuse[0][0]);
    Uniform4(pUniforms[UNIFORM_LIGHT_SPECULAR], count, &m_fLightSpecular[0][0]);
    Uniform4(pUniforms[UNIFORM_LIGHT_AMBIENT], count, &m_fLightAmbient[0][0]);
    Uniform3(pUniforms[UNIFORM_LIGHT_POSITION], count, &m_fLightPosition[0][0]);
    Uniform3(pUniforms[UNIFORM_LIGHT_DIRECTION], count, &m_fLightDirection[0][0]);
    Uniform4(pUniforms[UNIFORM_LIGHT_ATTENUATION], count, &m_fLightAttenuation[0][0]);
    Uniform3(pUniforms[UNIFORM_LIGHT_SPOT], count, &m_fLightSpot[0][0]);
}

void CGLPipeline::UploadConstants(const CD3D9StateRecord& state, float fMaxPointSize)
{
    const s32* pUniforms = m_pProgram->m_s32Uniforms;
    // D3DXCOLOR turns the packed D3DCOLOR into four floats from 0 to 1, which are passed on as a
    // float array.
    const D3DXCOLOR ambient(state.m_u32RenderStates[D3DRS_AMBIENT]);
    Uniform4(pUniforms[UNIFORM_GLOBAL_AMBIENT], 1, ambient);
    const D3DXCOLOR textureFactor(state.m_u32RenderStates[D3DRS_TEXTUREFACTOR]);
    Uniform4(pUniforms[UNIFORM_TEXTURE_FACTOR], 1, textureFactor);
    // Only the reference's low byte takes part in the alpha test.
    Uniform1(pUniforms[UNIFORM_ALPHA_REF], static_cast<float>(state.m_u32RenderStates[D3DRS_ALPHAREF] & 0xFFu));
    const float fPointParams[4] = {
        state.GetRenderStateFloat(D3DRS_POINTSIZE),
        state.GetRenderStateFloat(D3DRS_POINTSIZE_MIN),
        std::min(state.GetRenderStateFloat(D3DRS_POINTSIZE_MAX), fMaxPointSize),
        static_cast<float>(state.m_Viewport.Height),
    };
    Uniform4(pUniforms[UNIFORM_POINT_PARAMS], 1, fPointParams);
    const float fPointScale[3] = {
        state.GetRenderStateFloat(D3DRS_POINTSCALE_A),
        state.GetRenderStateFloat(D3DRS_POINTSCALE_B),
        state.GetRenderStateFloat(D3DRS_POINTSCALE_C),
    };
    Uniform3(pUniforms[UNIFORM_POINT_SCALE], 1, fPointScale);
}

void CGLPipeline::ApplyRasterState(const CD3D9StateRecord& state)
{
    const CGLRasterState wanted = RasterStateOf(state, m_u32TargetHeight, m_bDepthBuffer);
    const CGLRasterState& held = m_Raster;
    // Fields are sent only when they differ from the record of what GL holds, or all of them once
    // the record is invalid.
    const bool bAll = !m_bRasterValid;
    if (bAll || wanted.m_bBlend != held.m_bBlend)
    {
        SetCapability(GL_BLEND, wanted.m_bBlend);
    }
    // Blend factors and equations are sent only while blending is on, so the record keeps
    // describing GL's values.
    if (wanted.m_bBlend &&
        (bAll || wanted.m_u32SourceColor != held.m_u32SourceColor || wanted.m_u32DestColor != held.m_u32DestColor ||
         wanted.m_u32SourceAlpha != held.m_u32SourceAlpha || wanted.m_u32DestAlpha != held.m_u32DestAlpha))
    {
        glBlendFuncSeparate(wanted.m_u32SourceColor, wanted.m_u32DestColor, wanted.m_u32SourceAlpha,
                            wanted.m_u32DestAlpha);
    }
    if (wanted.m_bBlend &&
        (bAll || wanted.m_u32ColorEquation != held.m_u32ColorEquation ||
         wanted.m_u32AlphaEquation != held.m_u32AlphaEquation))
    {
        glBlendEquationSeparate(wanted.m_u32ColorEquation, wanted.m_u32AlphaEquation);
    }
    if (bAll || wanted.m_bDepthTest != held.m_bDepthTest)
    {
        SetCapability(GL_DEPTH_TEST, wanted.m_bDepthTest);
    }
    if (bAll || wanted.m_bDepthWrite != held.m_bDepthWrite)
    {
        glDepthMask(wanted.m_bDepthWrite ? GL_TRUE : GL_FALSE);
    }
    if (wanted.m_bDepthTest && (bAll || wanted.m_u32DepthFunc != held.m_u32DepthFunc))
    {
        glDepthFunc(wanted.m_u32DepthFunc);
    }
    if (bAll || wanted.m_bCull != held.m_bCull)
    {
        SetCapability(GL_CULL_FACE, wanted.m_bCull);
    }
    if (wanted.m_bCull && (bAll || wanted.m_u32CullFace != held.m_u32CullFace))
    {
        glCullFace(wanted.m_u32CullFace);
    }
    if (bAll || std::memcmp(wanted.m_s32Viewport, held.m_s32Viewport, sizeof(wanted.m_s32Viewport)) != 0)
    {
        glViewport(wanted.m_s32Viewport[0], wanted.m_s32Viewport[1], wanted.m_s32Viewport[2], wanted.m_s32Viewport[3]);
    }
    if (bAll || std::memcmp(wanted.m_fDepthRange, held.m_fDepthRange, sizeof(wanted.m_fDepthRange)) != 0)
    {
        glDepthRange(wanted.m_fDepthRange[0], wanted.m_fDepthRange[1]);
    }
    // Fields of disabled features keep what GL last received.
    CGLRasterState next = wanted;
    // A feature that is off keeps the values GL last received in the record, so re-enabling it
    // compares against what GL really holds.
    if (!wanted.m_bBlend && !bAll)
    {
        next.m_u32SourceColor = held.m_u32SourceColor;
        next.m_u32DestColor = held.m_u32DestColor;
        next.m_u32SourceAlpha = held.m_u32SourceAlpha;
        next.m_u32DestAlpha = held.m_u32DestAlpha;
        next.m_u32ColorEquation = held.m_u32ColorEquation;
        next.m_u32AlphaEquation = held.m_u32AlphaEquation;
    }
    if (!wanted.m_bDepthTest && !bAll)
    {
        next.m_u32DepthFunc = held.m_u32DepthFunc;
    }
    if (!wanted.m_bCull && !bAll)
    {
        next.m_u32CullFace = held.m_u32CullFace;
    }
    m_Raster = next;
    m_bRasterValid = true;
}

void CGLPipeline::ApplySampler(const CD3D9StateRecord& state)
{
    // Only stage 0's sampler states are used, since the programs sample only texture 0.
    const DWORD* pSampler = state.m_u32SamplerStates[0];
    glSamplerParameteri(m_u32Sampler, GL_TEXTURE_WRAP_S, AddressMode(pSampler[D3DSAMP_ADDRESSU]));
    glSamplerParameteri(m_u32Sampler, GL_TEXTURE_WRAP_T, AddressMode(pSampler[D3DSAMP_ADDRESSV]));
    // Only D3DTEXF_POINT magnifies nearest; every other filter magnifies linearly.
    glSamplerParameteri(m_u32Sampler, GL_TEXTURE_MAG_FILTER,
                        pSampler[D3DSAMP_MAGFILTER] == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(m_u32Sampler, GL_TEXTURE_MIN_FILTER,
                        MinFilter(pSampler[D3DSAMP_MINFILTER], pSampler[D3DSAMP_MIPFILTER]));
    const D3DXCOLOR border(pSampler[D3DSAMP_BORDERCOLOR]);
    glSamplerParameterfv(m_u32Sampler, GL_TEXTURE_BORDER_COLOR, border);
}

void CGLPipeline::ApplyTexture(const CD3D9StateRecord& state)
{
    const IDirect3DBaseTexture9* pTexture = state.m_pTextures[0];
    // Texture uploads may have left another unit active.
    glActiveTexture(GL_TEXTURE0);
    // A null texture binds 0.
    glBindTexture(GL_TEXTURE_2D, pTexture ? pTexture->GetGLTexture() : 0);
}

void CGLPipeline::ApplyStream(const CD3D9StateRecord& state)
{
    const u32 u32Stride = state.m_u32StreamStride;
    const u32 u32Base = state.m_u32StreamOffset;
    const u64 u64Buffer = state.m_pStreamBuffer->GetSerial();
    // An absent element yields a default attribute, which SetAttribute disables; a present one
    // reads from the stream's offset plus the element's offset.
    const auto attribute = [&](bool bPresent, s32 s32Size, u32 u32Type, bool bNormalized, u32 u32Offset) {
        CGLAttribute wanted;
        if (bPresent)
        {
            wanted = {true, u64Buffer, s32Size, u32Type, bNormalized, u32Stride, u32Base + u32Offset};
        }
        return wanted;
    };
    const CFVFLayout& layout = m_Layout;
    // A D3DCOLOR's bytes in memory are blue, green, red, alpha. Bone indices
    // as whole numbers come as 0 to 255 in memory order; as a colour,
    // normalised and in the colour's order, as a shader written for Direct3D
    // expects them.
    const CGLAttribute wanted[GL_ATTRIBUTE_COUNT] = {
        attribute(true, 3, GL_FLOAT, false, 0),
        attribute(layout.m_bNormal, 3, GL_FLOAT, false, layout.m_u32NormalOffset),
        attribute(layout.m_bPointSize, 1, GL_FLOAT, false, layout.m_u32PointSizeOffset),
        attribute(layout.m_bDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, true, layout.m_u32DiffuseOffset),
        attribute(layout.m_bSpecular, GL_BGRA, GL_UNSIGNED_BYTE, true, layout.m_u32SpecularOffset),
        attribute(layout.m_u8TexCoordSize != 0, layout.m_u8TexCoordSize, GL_FLOAT, false, layout.m_u32TexCoordOffset),
        attribute(layout.m_u8BlendWeights != 0, layout.m_u8BlendWeights, GL_FLOAT, false,
                  layout.m_u32BlendWeightOffset),
        layout.m_bBlendIndicesColor
            ? attribute(true, GL_BGRA, GL_UNSIGNED_BYTE, true, layout.m_u32BlendIndicesOffset)
            : attribute(layout.m_bBlendIndices, 4, GL_UNSIGNED_BYTE, false, layout.m_u32BlendIndicesOffset),
    };
    static_assert(ATTRIBUTE_BLENDINDICES + 1 == GL_ATTRIBUTE_COUNT, "one wanted attribute per location");
    for (u32 u32Location = 0; u32Location < GL_ATTRIBUTE_COUNT; ++u32Location)
    {
        // All locations are visited so that elements the layout lacks are disabled.
        SetAttribute(u32Location, wanted[u32Location], *state.m_pStreamBuffer);
    }
    m_bAttributesValid = true;
    // Indexed draws bind their element buffer themselves.
}

// A disabled attribute keeps its pointer in GL: enabled again with the same
// one, only the enable is sent.
void CGLPipeline::SetAttribute(u32 u32Location, const CGLAttribute& wanted, const IDirect3DVertexBuffer9& buffer)
{
    CGLAttribute& held = m_Attributes[u32Location];
    // Enables are tracked apart from pointers, so a location whose pointer is unchanged when
    // enabled again costs one call.
    if (!m_bAttributesValid || wanted.m_bEnabled != held.m_bEnabled)
    {
        if (wanted.m_bEnabled)
        {
            glEnableVertexAttribArray(u32Location);
        }
        else
        {
            glDisableVertexAttribArray(u32Location);
        }
        held.m_bEnabled = wanted.m_bEnabled;
    }
    if (!wanted.m_bEnabled || wanted == held)
    {
        return;
    }
    // The buffer is recorded by serial, not by GL name; glVertexAttribPointer takes whichever
    // buffer is bound to GL_ARRAY_BUFFER at the time of the call.
    if (m_u64ArrayBuffer != wanted.m_u64Buffer)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffer.GetGLBuffer());
        m_u64ArrayBuffer = wanted.m_u64Buffer;
    }
    glVertexAttribPointer(u32Location, wanted.m_s32Size, wanted.m_u32Type, wanted.m_bNormalized ? GL_TRUE : GL_FALSE,
                          static_cast<GLsizei>(wanted.m_u32Stride), BufferOffset(wanted.m_u32Offset));
    held = wanted;
}

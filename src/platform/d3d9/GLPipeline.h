#pragma once
// Turns the device's state into GL state right before a draw: the program of
// the state's key (or the program of an active effect pass), the uniforms
// that changed, blending, depth and culling, the viewport, the sampler and
// texture of stage 0 and the vertex layout of stream 0. Each part is looked
// at only when the versions say it changed, and GL is called only where the
// wanted value differs from what GL holds, so switching among a few state
// blocks costs little per draw, and a stream set again after it was unset
// between draws costs nothing. A uniform that a program does not have is not
// sent.

#include "platform/d3d9/FVFLayout.h"
#include "platform/d3d9/FixedFunctionKey.h"
#include "platform/d3d9/GLProgramCache.h"
#include "platform/d3d9/IDirect3DDevice9.h"

// Blending, depth, culling and viewport as GL takes them.
struct CGLRasterState
{
    bool m_bBlend = false;
    u32 m_u32SourceColor = 0;
    u32 m_u32DestColor = 0;
    u32 m_u32SourceAlpha = 0;
    u32 m_u32DestAlpha = 0;
    u32 m_u32ColorEquation = 0;
    u32 m_u32AlphaEquation = 0;
    bool m_bDepthTest = false;
    bool m_bDepthWrite = false;
    u32 m_u32DepthFunc = 0;
    bool m_bCull = false;
    u32 m_u32CullFace = 0;
    s32 m_s32Viewport[4] = {};
    float m_fDepthRange[2] = {};
};

// One vertex attribute as GL holds it: the buffer by its serial.
struct CGLAttribute
{
    bool m_bEnabled = false;
    u64 m_u64Buffer = 0;
    s32 m_s32Size = 0;
    u32 m_u32Type = 0;
    bool m_bNormalized = false;
    u32 m_u32Stride = 0;
    u32 m_u32Offset = 0;

    bool operator==(const CGLAttribute& other) const = default;
};

constexpr u32 GL_ATTRIBUTE_COUNT = 8;

class CGLPipeline
{
public:
    CGLPipeline() = default;
    CGLPipeline(const CGLPipeline&) = delete;
    CGLPipeline& operator=(const CGLPipeline&) = delete;
    ~CGLPipeline();

    // Objects and the settings that never change: Direct3D's depth range and
    // winding, program point sizes, the sprite coordinate origin.
    void Create();
    // The GL context goes with its objects in it: forget them unfreed.
    void Abandon();
    // Something outside the pipeline changed GL state: look at all of it again.
    void Invalidate();
    // A clear changed the depth mask.
    void InvalidateRaster() { m_bRasterValid = false; m_u64SeenRaster = 0; }
    // The viewport is turned upside down within the target's height.
    void SetTargetHeight(u32 u32Height) { m_u32TargetHeight = u32Height; InvalidateRaster(); }
    // Without a depth-stencil surface draws neither test nor write depth
    // (the window's framebuffer keeps its buffer regardless).
    void SetDepthBuffer(bool bDepthBuffer) { m_bDepthBuffer = bDepthBuffer; InvalidateRaster(); }

    // False when the state cannot be drawn (no vertex format the pipeline
    // knows, no stream, a program that does not build).
    bool Prepare(const CD3D9StateRecord& state, const CD3D9StateVersions& versions, const CD3D9Lights& lights,
                 bool bPoints, float fMaxPointSize);

    u32 GetCompiledCount() const { return m_Programs.GetCompiledCount(); }

    // Quads of four corners from the vertex at u32StartVertex, through the
    // fixed index list made at Create; the state is prepared.
    void DrawQuads(u32 u32StartVertex, u32 u32Quads);
    // The element buffer of an indexed draw, bound unless it already is.
    void BindIndices(const IDirect3DIndexBuffer9& indices);

    // An effect pass's program, bound at once and used by every draw until
    // it is set back to 0, after which the next draw binds its own program.
    void SetEffectProgram(u32 u32Program);

private:
    bool UpdateProgram(const CD3D9StateRecord& state, const CD3D9StateVersions& versions, const CD3D9Lights& lights,
                       bool bPoints);
    void UploadUniforms(const CD3D9StateRecord& state, const CD3D9StateVersions& versions, float fMaxPointSize);
    void UploadTransforms(const CD3D9StateRecord& state, const CD3D9StateVersions& versions);
    void DeriveTransforms(const CD3D9StateRecord& state, const CD3D9StateVersions& versions);
    void UploadPalette(const CD3D9StateRecord& state);
    void UploadLights();
    void UploadConstants(const CD3D9StateRecord& state, float fMaxPointSize);
    void ComputeLights(const CD3D9StateRecord& state, const CD3D9Lights& lights);
    void ApplyRasterState(const CD3D9StateRecord& state);
    void ApplySampler(const CD3D9StateRecord& state);
    void ApplyTexture(const CD3D9StateRecord& state);
    // The layout of the state's vertex format or declaration; a layout other
    // than the held one asks for the program's key to be built again.
    bool UpdateLayout(const CD3D9StateRecord& state);
    void ApplyStream(const CD3D9StateRecord& state);
    // Sends what of the attribute differs from what GL holds.
    void SetAttribute(u32 u32Location, const CGLAttribute& wanted, const IDirect3DVertexBuffer9& buffer);
    void UseProgram(u32 u32Program);

    CGLProgramCache m_Programs;
    CGLProgram* m_pProgram = nullptr;
    u32 m_u32BoundProgram = 0;
    u32 m_u32EffectProgram = 0;
    CFixedFunctionKey m_Key;
    u64 m_u64KeyVersion = 0;
    bool m_bKeyPoints = false;
    CFVFLayout m_Layout;
    bool m_bLayoutValid = false;
    bool m_bKeyLayoutStale = true; // the layout changed since the key was built

    // Matrices derived from the transforms, and the lights in view space.
    u64 m_u64DerivedTransforms = 0;
    u64 m_u64DerivedLights = 0;
    float m_fWorldView[16] = {};
    float m_fNormalMatrix[9] = {};
    float m_fWorldViewPalette[D3D9_WORLD_MATRIX_COUNT * 16] = {};
    float m_fLightDiffuse[D3D9_MAX_ACTIVE_LIGHTS][4] = {};
    float m_fLightSpecular[D3D9_MAX_ACTIVE_LIGHTS][4] = {};
    float m_fLightAmbient[D3D9_MAX_ACTIVE_LIGHTS][4] = {};
    float m_fLightPosition[D3D9_MAX_ACTIVE_LIGHTS][3] = {};
    float m_fLightDirection[D3D9_MAX_ACTIVE_LIGHTS][3] = {};
    float m_fLightAttenuation[D3D9_MAX_ACTIVE_LIGHTS][4] = {};
    float m_fLightSpot[D3D9_MAX_ACTIVE_LIGHTS][3] = {};

    u32 m_u32TargetHeight = 0;
    bool m_bDepthBuffer = true;

    // What GL holds.
    CGLRasterState m_Raster;
    bool m_bRasterValid = false;
    u64 m_u64SeenRaster = 0;
    u64 m_u64SeenSamplers = 0;
    u64 m_u64SeenTextures = 0;
    u64 m_u64SeenStream = 0;
    // The attributes the vertex array points at, and the array buffer bound.
    CGLAttribute m_Attributes[GL_ATTRIBUTE_COUNT];
    bool m_bAttributesValid = false;
    u64 m_u64ArrayBuffer = 0;
    // The element buffer the vertex array holds, by its serial (the quad
    // list's own has none: QUAD_INDICES).
    u64 m_u64IndicesSerial = 0;
    u32 m_u32VertexArray = 0;
    u32 m_u32Sampler = 0;
    u32 m_u32QuadIndices = 0;
};

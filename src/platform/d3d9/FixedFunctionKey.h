#pragma once
// The part of the device state that decides the shape of a generated
// fixed-function program. Two draws with equal keys share one program; what
// varies within a key (matrices, colours, light positions, reference values)
// travels in uniforms.
//
// Fields that cannot matter under the others are left zero (the light types
// with lighting off, the arguments of an operation that reads none), so that
// states which draw alike share a key.

#include "core/Types.h"
#include "platform/d3d9/D3D9Types.h"

#include <cstddef>

class CD3D9StateRecord;
struct CFVFLayout;

// Where a material colour comes from once vertex colours and the vertex
// format are taken into account.
enum EColorSource : u8
{
    COLOR_SOURCE_MATERIAL = 0,
    COLOR_SOURCE_DIFFUSE = 1,
    COLOR_SOURCE_SPECULAR = 2,
};

struct CFixedFunctionKey
{
    // pLightTypes holds each device light's type, or 0 when it is disabled.
    // bTextureBottomUp: the bound texture is a render target, whose rows run
    // from the bottom.
    void Build(const CD3D9StateRecord& state, const CFVFLayout& layout, const u8* pLightTypes, bool bTextureBound,
               bool bTextureBottomUp, bool bPoints);

    bool operator==(const CFixedFunctionKey& other) const;
    size_t Hash() const;

    // Vertex inputs.
    // World matrices each vertex blends with indexed vertex blending, 0
    // without; whether the vertex names them in a D3DCOLOR.
    u8 m_u8BlendMatrices = 0;
    u8 m_u8BlendIndicesColor = 0;
    u8 m_u8HasNormal = 0;
    u8 m_u8HasPointSize = 0;
    u8 m_u8HasDiffuse = 0;
    u8 m_u8HasSpecular = 0;
    u8 m_u8TexCoordSize = 0;

    // Lighting.
    u8 m_u8Lighting = 0;
    u8 m_u8NormalizeNormals = 0;
    u8 m_u8SpecularEnable = 0;
    u8 m_u8LocalViewer = 0;
    u8 m_u8DiffuseSource = COLOR_SOURCE_MATERIAL;
    u8 m_u8AmbientSource = COLOR_SOURCE_MATERIAL;
    u8 m_u8SpecularSource = COLOR_SOURCE_MATERIAL;
    u8 m_u8EmissiveSource = COLOR_SOURCE_MATERIAL;
    u8 m_u8LightTypes[D3D9_MAX_ACTIVE_LIGHTS] = {};

    // Texture stage 0.
    u8 m_u8TextureBound = 0;
    u8 m_u8TextureBottomUp = 0;
    u8 m_u8ColorOp = 0;
    u8 m_u8ColorArg1 = 0;
    u8 m_u8ColorArg2 = 0;
    u8 m_u8AlphaOp = 0;
    u8 m_u8AlphaArg1 = 0;
    u8 m_u8AlphaArg2 = 0;

    // Pixel tests and points.
    u8 m_u8AlphaFunc = 0; // 0: no alpha test
    u8 m_u8Points = 0;
    u8 m_u8PointSprite = 0;
    u8 m_u8PointScale = 0;
};

struct CFixedFunctionKeyHash
{
    size_t operator()(const CFixedFunctionKey& key) const { return key.Hash(); }
};

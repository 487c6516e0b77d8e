#pragma once
// The generated fixed-function programs, compiled once per key and kept for
// the life of the device. Each program remembers which version of each
// uniform group it last received, so that a draw uploads only what changed
// since that program was last used.

#include "platform/d3d9/FixedFunctionKey.h"

#include <memory>
#include <unordered_map>

enum EUniform : u32
{
    UNIFORM_WORLD_VIEW,
    UNIFORM_PROJECTION,
    UNIFORM_NORMAL_MATRIX,
    UNIFORM_MATERIAL,
    UNIFORM_MATERIAL_POWER,
    UNIFORM_GLOBAL_AMBIENT,
    UNIFORM_LIGHT_DIFFUSE,
    UNIFORM_LIGHT_SPECULAR,
    UNIFORM_LIGHT_AMBIENT,
    UNIFORM_LIGHT_POSITION,
    UNIFORM_LIGHT_DIRECTION,
    UNIFORM_LIGHT_ATTENUATION,
    UNIFORM_LIGHT_SPOT,
    UNIFORM_POINT_PARAMS,
    UNIFORM_POINT_SCALE,
    UNIFORM_TEXTURE0,
    UNIFORM_TEXTURE_FACTOR,
    UNIFORM_ALPHA_REF,
    UNIFORM_WORLD_VIEW_PALETTE,
    UNIFORM_COUNT,
};

// The groups of uniforms that change together.
enum EUniformGroup : u32
{
    GROUP_TRANSFORMS, // world-view, normal matrix, blending's palette
    GROUP_PROJECTION,
    GROUP_LIGHTS, // the lights in view space
    GROUP_MATERIAL,
    GROUP_CONSTANTS, // ambient, texture factor, alpha reference, point parameters
    GROUP_COUNT,
};

struct CGLProgram
{
    u32 m_u32Program = 0;
    s32 m_s32Uniforms[UNIFORM_COUNT] = {};
    u64 m_u64GroupVersions[GROUP_COUNT] = {};
};

class CGLProgramCache
{
public:
    CGLProgramCache() = default;
    CGLProgramCache(const CGLProgramCache&) = delete;
    CGLProgramCache& operator=(const CGLProgramCache&) = delete;
    ~CGLProgramCache();

    // The program of the key, compiled on first use; null when it does not
    // compile (the GL log goes to stderr).
    CGLProgram* Find(const CFixedFunctionKey& key);

    // The GL context goes with the programs in it: forget them unfreed.
    void Abandon() { m_Programs.clear(); }

    // Programs compiled since the device was created.
    u32 GetCompiledCount() const { return m_u32Compiled; }

private:
    static u32 Compile(const CFixedFunctionKey& key);

    std::unordered_map<CFixedFunctionKey, std::unique_ptr<CGLProgram>, CFixedFunctionKeyHash> m_Programs;
    u32 m_u32Compiled = 0;
};

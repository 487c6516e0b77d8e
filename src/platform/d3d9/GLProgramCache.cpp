/*
 * Hands out one linked GL program per fixed-function key. On a miss it builds the program from
 * generated GLSL, looks up every uniform location once, and keeps the program in the map. The
 * destructor deletes each stored program in the current context.
 */
#include "platform/d3d9/GLProgramCache.h"

#include "platform/d3d9/FixedFunctionShader.h"
#include "platform/d3d9/GLShader.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

namespace
{
// Indexed by EUniform, so the order must match the enum entry for entry. A name the linked GLSL
// lacks or drops gets location -1.
const char* const UNIFORM_NAMES[UNIFORM_COUNT] = {
    "uWorldView",       "uProjection",    "uNormalMatrix",   "uMaterial",        "uMaterialPower",
    "uGlobalAmbient",   "uLightDiffuse",  "uLightSpecular",  "uLightAmbient",    "uLightPosition",
    "uLightDirection",  "uLightAttenuation", "uLightSpot",   "uPointParams",     "uPointScale",
    "uTexture0",        "uTextureFactor", "uAlphaRef",       "uWorldViewPalette",
};
} // namespace

CGLProgramCache::~CGLProgramCache()
{
    for (auto& entry : m_Programs)
    {
        glDeleteProgram(entry.second->m_u32Program);
    }
}

CGLProgram* CGLProgramCache::Find(const CFixedFunctionKey& key)
{
    auto found = m_Programs.find(key);
    if (found != m_Programs.end())
    {
        return found->second.get();
    }
    // A failed build is not stored, so the same key is compiled and logged again at the next Find.
    const u32 u32Program = Compile(key);
    if (u32Program == 0)
    {
        return nullptr;
    }
    ++m_u32Compiled;
    auto pProgram = std::make_unique<CGLProgram>();
    pProgram->m_u32Program = u32Program;
    for (u32 u32Uniform = 0; u32Uniform < UNIFORM_COUNT; ++u32Uniform)
    {
        // Lookups are by string, so they run once here; draws then index m_s32Uniforms by
        // EUniform.
        pProgram->m_s32Uniforms[u32Uniform] = glGetUniformLocation(u32Program, UNIFORM_NAMES[u32Uniform]);
    }
    // The texture of stage 0 is always on unit 0.
    glUseProgram(u32Program);
    // This leaves the new program current on return. A location of -1 makes glUniform1i do
    // nothing.
    glUniform1i(pProgram->m_s32Uniforms[UNIFORM_TEXTURE0], 0);
    CGLProgram* pResult = pProgram.get();
    m_Programs.emplace(key, std::move(pProgram));
    return pResult;
}

u32 CGLProgramCache::Compile(const CFixedFunctionKey& key)
{
    std::string log;
    const std::string vertex = CFixedFunctionShader::VertexSource(key);
    const std::string fragment = CFixedFunctionShader::FragmentSource(key);
    const u32 u32Program = BuildGLProgram(vertex, fragment, log);
    if (u32Program == 0)
    {
        std::fprintf(stderr, "Fixed-function program does not build:\n%s\n%s\n%s\n", log.c_str(), vertex.c_str(),
                     fragment.c_str());
    }
    return u32Program;
}

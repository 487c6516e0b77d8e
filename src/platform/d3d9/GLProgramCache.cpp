#include "platform/d3d9/GLProgramCache.h"

#include "platform/d3d9/FixedFunctionShader.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

namespace
{
const char* const UNIFORM_NAMES[UNIFORM_COUNT] = {
    "uWorldView",       "uProjection",    "uNormalMatrix",   "uMaterial",        "uMaterialPower",
    "uGlobalAmbient",   "uLightDiffuse",  "uLightSpecular",  "uLightAmbient",    "uLightPosition",
    "uLightDirection",  "uLightAttenuation", "uLightSpot",   "uPointParams",     "uPointScale",
    "uTexture0",        "uTextureFactor", "uAlphaRef",
};

GLuint CompileShader(GLenum type, const std::string& source)
{
    const GLuint shader = glCreateShader(type);
    const char* pSource = source.c_str();
    glShaderSource(shader, 1, &pSource, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "Fixed-function shader does not compile:\n%s\n%s\n", log, pSource);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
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
        pProgram->m_s32Uniforms[u32Uniform] = glGetUniformLocation(u32Program, UNIFORM_NAMES[u32Uniform]);
    }
    // The texture of stage 0 is always on unit 0.
    glUseProgram(u32Program);
    glUniform1i(pProgram->m_s32Uniforms[UNIFORM_TEXTURE0], 0);
    CGLProgram* pResult = pProgram.get();
    m_Programs.emplace(key, std::move(pProgram));
    return pResult;
}

u32 CGLProgramCache::Compile(const CFixedFunctionKey& key)
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, CFixedFunctionShader::VertexSource(key));
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, CFixedFunctionShader::FragmentSource(key));
    GLuint program = 0;
    if (vertex != 0 && fragment != 0)
    {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint status = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        if (status != GL_TRUE)
        {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof(log), nullptr, log);
            std::fprintf(stderr, "Fixed-function program does not link:\n%s\n", log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

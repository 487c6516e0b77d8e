/*
 * Compiles a vertex and a fragment shader and links them into a program, returning 0 on any
 * failure. Both stages always compile, so one log holds either's errors, each tagged with its
 * stage.
 */
#include "platform/d3d9/GLShader.h"

#include <epoxy/gl.h>

namespace
{
GLuint CompileShader(GLenum type, const std::string& source, std::string& log)
{
    const GLuint shader = glCreateShader(type);
    const char* pSource = source.c_str();
    glShaderSource(shader, 1, &pSource, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
    {
        // The driver's message is cut to fit 4095 characters.
        char text[4096] = {};
        glGetShaderInfoLog(shader, sizeof(text), nullptr, text);
        log += type == GL_VERTEX_SHADER ? "vertex shader:\n" : "fragment shader:\n";
        log += text;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

u32 BuildGLProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& log)
{
    log.clear();
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource, log);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    GLuint program = 0;
    // If either stage failed, no program is made and only the compile log is returned.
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
            char text[4096] = {};
            glGetProgramInfoLog(program, sizeof(text), nullptr, text);
            log += "link:\n";
            log += text;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // These run on every path. GL ignores deleting shader 0, and a shader still attached to a
    // program is only flagged for deletion.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

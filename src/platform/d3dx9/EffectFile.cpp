/*
 * Reads an effect file's text into parameters, techniques, named shaders and shared GLSL, and
 * turns one shader into a complete GLSL source. A scanner walks the text, skipping blanks and
 * comments and counting lines for messages. Parse reads each top-level item by its first word and
 * hands it to a reader that appends to the file's vectors, stopping at the first error. Shader
 * bodies are kept as raw text with the line they start on, and the passes are checked against the
 * shaders only once the whole text is read, so a technique may name shaders declared below it.
 * BuildSource then puts uniforms, texture coordinate helpers, stage inputs or output and the
 * shared code in front of a shader body.
 */
#include "platform/d3dx9/EffectFile.h"

#include <cstdio>

namespace
{
// One row of the type table: the word that declares a parameter, its enum value, and the GLSL type
// its uniform gets in BuildSource.
struct TypeName
{
    const char* m_pWord;
    EEffectParameterType m_Type;
    const char* m_pGLSL;
};

// FindType searches this table when parsing and BuildSource searches it when writing uniforms;
// each enum value appears once, so both lookups find a single row.
const TypeName TYPES[] = {
    {"float", EFFECT_FLOAT, "float"},    {"float2", EFFECT_FLOAT2, "vec2"},  {"float3", EFFECT_FLOAT3, "vec3"},
    {"float4", EFFECT_FLOAT4, "vec4"},   {"float4x4", EFFECT_MATRIX, "mat4"}, {"int", EFFECT_INT, "int"},
    {"texture", EFFECT_TEXTURE, "sampler2D"},
};

// The parameters a vertex shader reads the vertex through, at the attribute
// locations the device gives each element.
const char* const VERTEX_INPUTS = "layout(location = 0) in vec3 aPosition;\n"
                                  "layout(location = 1) in vec3 aNormal;\n"
                                  "layout(location = 3) in vec4 aDiffuse;\n"
                                  "layout(location = 4) in vec4 aSpecular;\n"
                                  "layout(location = 5) in vec4 aTexCoord;\n"
                                  "layout(location = 6) in vec4 aBlendWeights;\n"
                                  "layout(location = 7) in vec4 aBlendIndices;\n";

// A cursor over the effect text, which it holds by reference, so the text must outlive it;
// m_u32Line follows m_Position by counting every newline passed, for Fail's messages.
class CEffectScanner
{
public:
    explicit CEffectScanner(const std::string& text) : m_Text(text) {}

    bool Fail(std::string& error, const char* pWhat) const
    {
        char message[160];
        std::snprintf(message, sizeof(message), "line %u: %s", static_cast<unsigned>(m_u32Line), pWhat);
        error = message;
        return false;
    }

    // Stops at the first character that is neither a blank nor the start of a comment, or at the
    // end of the text.
    void SkipSpace()
    {
        while (m_Position < m_Text.size())
        {
            const char c = m_Text[m_Position];
            if (c == '\n')
            {
                ++m_u32Line;
                ++m_Position;
            }
            else if (c == ' ' || c == '\t' || c == '\r')
            {
                ++m_Position;
            }
            else if (m_Text.compare(m_Position, 2, "//") == 0)
            {
                // A line comment stops before its newline, so the next pass of the outer loop
                // counts that line.
                while (m_Position < m_Text.size() && m_Text[m_Position] != '\n')
                {
                    ++m_Position;
                }
            }
            else if (m_Text.compare(m_Position, 2, "/*") == 0)
            {
                // An unterminated block comment runs to the end of the text; its newlines are
                // counted so that later messages keep the right line.
                const size_t end = m_Text.find("*/", m_Position + 2);
                const size_t stop = end == std::string::npos ? m_Text.size() : end + 2;
                CountLines(m_Position, stop);
                m_Position = stop;
            }
            else
            {
                return;
            }
        }
    }

    // Blanks and comments are skipped first, so a text ending in a comment counts as ended.
    bool AtEnd()
    {
        SkipSpace();
        return m_Position >= m_Text.size();
    }

    // A name or a number: letters, digits and '_'; empty when none follows.
    std::string Word()
    {
        SkipSpace();
        // When no word character follows, nothing past the blanks is consumed and the result is
        // empty, which callers take as a missing name or the end of an option list.
        const size_t start = m_Position;
        while (m_Position < m_Text.size() && IsWordChar(m_Text[m_Position]))
        {
            ++m_Position;
        }
        return m_Text.substr(start, m_Position - start);
    }

    // Consumes c only when it is the next character after blanks and comments; otherwise the
    // position stays just past those blanks.
    bool Symbol(char c)
    {
        SkipSpace();
        if (m_Position < m_Text.size() && m_Text[m_Position] == c)
        {
            ++m_Position;
            return true;
        }
        return false;
    }

    // After '{': the GLSL up to the matching '}', which is consumed. False
    // when the text ends first.
    bool Block(std::string& source, u32& u32Line)
    {
        // The line recorded is that of the opening '{', because the returned source begins right
        // after it; BuildSource's #line relies on this.
        u32Line = m_u32Line;
        const size_t start = m_Position;
        // Depth starts at 1 for the '{' already consumed: "a { b } }" closes at the second '}' and
        // returns the source "a { b } ".
        u32 u32Depth = 1;
        while (m_Position < m_Text.size())
        {
            const char c = m_Text[m_Position];
            // Comments are stepped over whole, so a brace inside one leaves the depth unchanged;
            // SkipSpace also counts their newlines and the blanks after them.
            if (m_Text.compare(m_Position, 2, "//") == 0 || m_Text.compare(m_Position, 2, "/*") == 0)
            {
                SkipSpace();
                continue;
            }
            if (c == '\n')
            {
                ++m_u32Line;
            }
            else if (c == '{')
            {
                ++u32Depth;
            }
            else if (c == '}' && --u32Depth == 0)
            {
                // The closing '}' is consumed but left out of the source.
                source = m_Text.substr(start, m_Position - start);
                ++m_Position;
                return true;
            }
            ++m_Position;
        }
        m_u32Line = u32Line; // a message names the line where the block began
        return false;
    }

private:
    static bool IsWordChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }

    // Adds the newlines in [from, to) to m_u32Line.
    void CountLines(size_t from, size_t to)
    {
        for (size_t i = from; i < to; ++i)
        {
            m_u32Line += m_Text[i] == '\n' ? 1 : 0;
        }
    }

    const std::string& m_Text;
    size_t m_Position = 0;
    u32 m_u32Line = 1;
};

// Exact, case-sensitive match against the table; a null result tells Parse that the word begins
// some other item.
const TypeName* FindType(const std::string& word)
{
    for (const TypeName& type : TYPES)
    {
        if (word == type.m_pWord)
        {
            return &type;
        }
    }
    return nullptr;
}

// Called after the type word. Reads a name, an optional "[count]", optional ": options" and a ';',
// and appends the parameter only when all of it parses and the name is new.
bool ReadParameter(CEffectScanner& scanner, EEffectParameterType type, std::vector<CEffectParameter>& parameters,
                   std::string& error)
{
    CEffectParameter parameter;
    parameter.m_Type = type;
    parameter.m_Name = scanner.Word();
    if (parameter.m_Name.empty())
    {
        return scanner.Fail(error, "a parameter needs a name");
    }
    if (scanner.Symbol('['))
    {
        const std::string count = scanner.Word();
        // The default count of 1 is dropped here, so "[]" leaves 0 and fails the check below.
        parameter.m_u32Count = 0;
        for (char c : count)
        {
            // The bound is checked before each multiply, so the count stays well inside u32: "26"
            // gives 2 and then 26, while "2x" fails.
            if (c < '0' || c > '9' || parameter.m_u32Count > 100000)
            {
                return scanner.Fail(error, "an array's size must be a number");
            }
            parameter.m_u32Count = parameter.m_u32Count * 10 + static_cast<u32>(c - '0');
        }
        if (parameter.m_u32Count == 0 || type == EFFECT_TEXTURE || !scanner.Symbol(']'))
        {
            return scanner.Fail(error, "an array needs a size above 0 in brackets, and no texture is an array");
        }
    }
    if (scanner.Symbol(':'))
    {
        // Options are read until the next word is empty, and later ones override earlier ones, so
        // "clamp wrap" leaves wrapping; any option on a non-texture parameter fails.
        for (std::string option = scanner.Word(); !option.empty(); option = scanner.Word())
        {
            if (type != EFFECT_TEXTURE ||
                (option != "clamp" && option != "wrap" && option != "linear" && option != "point"))
            {
                return scanner.Fail(error, "a texture's options are clamp, wrap, linear and point");
            }
            parameter.m_bClamp = option == "clamp" ? true : option == "wrap" ? false : parameter.m_bClamp;
            parameter.m_bLinear = option == "linear" ? true : option == "point" ? false : parameter.m_bLinear;
        }
    }
    if (!scanner.Symbol(';'))
    {
        return scanner.Fail(error, "';' expected after a parameter");
    }
    // Names must be unique across all types, so "float a; int a;" fails.
    for (const CEffectParameter& other : parameters)
    {
        if (other.m_Name == parameter.m_Name)
        {
            return scanner.Fail(error, "a parameter is declared twice");
        }
    }
    parameters.push_back(parameter);
    return true;
}

// Reads "name { Stage = Shader; ... }" after the word "pass". The pass's name may be empty, a
// stage named twice keeps its last shader, and only names are stored here, since Parse checks them
// later.
bool ReadPass(CEffectScanner& scanner, CEffectTechnique& technique, std::string& error)
{
    CEffectPass pass;
    pass.m_Name = scanner.Word();
    if (!scanner.Symbol('{'))
    {
        return scanner.Fail(error, "'{' expected after a pass's name");
    }
    while (!scanner.Symbol('}'))
    {
        const std::string stage = scanner.Word();
        // Any other word, including the empty word read at a stray symbol, leaves pTarget null and
        // fails.
        std::string* pTarget = stage == "VertexShader" ? &pass.m_VertexShader
                               : stage == "PixelShader" ? &pass.m_PixelShader : nullptr;
        if (!pTarget || !scanner.Symbol('='))
        {
            return scanner.Fail(error, "a pass names its VertexShader and PixelShader: Stage = Name;");
        }
        *pTarget = scanner.Word();
        if (pTarget->empty() || !scanner.Symbol(';'))
        {
            return scanner.Fail(error, "a shader's name and ';' expected");
        }
    }
    if (pass.m_VertexShader.empty() || pass.m_PixelShader.empty())
    {
        return scanner.Fail(error, "a pass needs a vertex and a pixel shader");
    }
    technique.m_Passes.push_back(pass);
    return true;
}

// Reads "name { pass ... }" after the word "technique" and appends the technique only when it has
// at least one pass.
bool ReadTechnique(CEffectScanner& scanner, std::vector<CEffectTechnique>& techniques, std::string& error)
{
    CEffectTechnique technique;
    technique.m_Name = scanner.Word();
    if (technique.m_Name.empty() || !scanner.Symbol('{'))
    {
        return scanner.Fail(error, "a technique needs a name and '{'");
    }
    while (!scanner.Symbol('}'))
    {
        if (scanner.Word() != "pass" || !ReadPass(scanner, technique, error))
        {
            // When ReadPass failed it has already set its own message, which is kept; only a wrong
            // word gets the generic one.
            return error.empty() ? scanner.Fail(error, "'pass' or '}' expected in a technique") : false;
        }
    }
    if (technique.m_Passes.empty())
    {
        return scanner.Fail(error, "a technique needs a pass");
    }
    techniques.push_back(technique);
    return true;
}
} // namespace

// error is cleared first so that ReadTechnique can tell whether a nested reader has set it.
bool CEffectFile::Parse(const std::string& text, std::string& error)
{
    error.clear();
    CEffectScanner scanner(text);
    // Each top-level item starts with a word that picks its reader; a stray symbol yields an empty
    // word and falls to the last branch's error.
    while (!scanner.AtEnd())
    {
        const std::string word = scanner.Word();
        if (const TypeName* pType = FindType(word))
        {
            if (!ReadParameter(scanner, pType->m_Type, m_Parameters, error))
            {
                return false;
            }
        }
        else if (word == "technique")
        {
            if (!ReadTechnique(scanner, m_Techniques, error))
            {
                return false;
            }
        }
        else if (word == "vertexshader" || word == "pixelshader" || word == "glsl")
        {
            CEffectShader shader;
            shader.m_bVertex = word == "vertexshader";
            // A glsl block has no name, so its brace follows the keyword directly.
            shader.m_Name = word == "glsl" ? "" : scanner.Word();
            if ((word != "glsl" && shader.m_Name.empty()) || !scanner.Symbol('{') ||
                !scanner.Block(shader.m_Source, shader.m_u32Line))
            {
                return scanner.Fail(error, "a shader needs a name and GLSL between braces");
            }
            if (word == "glsl")
            {
                // Every glsl block is appended to the shared code that BuildSource puts in front
                // of every shader; the line kept is that of the last such block.
                m_Shared += shader.m_Source;
                m_u32SharedLine = shader.m_u32Line;
            }
            else
            {
                m_Shaders.push_back(shader);
            }
        }
        else
        {
            return scanner.Fail(error, "a parameter type, 'technique', 'vertexshader', 'pixelshader' or 'glsl' expected");
        }
    }
    // This is checked after the loop, so the message names the line where the text ended.
    if (m_Techniques.empty())
    {
        return scanner.Fail(error, "an effect needs a technique");
    }
    for (const CEffectTechnique& technique : m_Techniques)
    {
        for (const CEffectPass& pass : technique.m_Passes)
        {
            // Shaders are matched by name and stage, so naming a pixel shader in VertexShader
            // fails; because this runs after the whole text is read, declaration order in the file
            // doesn't matter.
            if (!FindShader(pass.m_VertexShader, true) || !FindShader(pass.m_PixelShader, false))
            {
                error = "pass " + pass.m_Name + " of technique " + technique.m_Name + " names a shader that is not there";
                return false;
            }
        }
    }
    return true;
}

// Linear search; when two shaders share a name and stage, the one declared first is found.
const CEffectShader* CEffectFile::FindShader(const std::string& name, bool bVertex) const
{
    for (const CEffectShader& shader : m_Shaders)
    {
        if (shader.m_Name == name && shader.m_bVertex == bVertex)
        {
            return &shader;
        }
    }
    return nullptr;
}

// For example, "painterLookup" gives "EffectBottomUp_painterLookup", the name BuildSource declares
// the flag under.
std::string CEffectFile::BottomUpUniform(const std::string& texture)
{
    return "EffectBottomUp_" + texture;
}

// Order matters here: #version must come first, the caller's defines before anything they may
// affect, and the uniforms and helpers before the shared and shader code that use them.
std::string CEffectFile::BuildSource(const CEffectShader& shader, const std::string& defines) const
{
    std::string source = "#version 330 core\n" + defines;
    bool bTextures = false;
    for (const CEffectParameter& parameter : m_Parameters)
    {
        for (const TypeName& type : TYPES)
        {
            if (type.m_Type == parameter.m_Type)
            {
                source += std::string("uniform ") + type.m_pGLSL + " " + parameter.m_Name;
                // A count of 1 makes a plain uniform: "float4x4 m[26];" gives "uniform mat4
                // m[26];" and "int n;" gives "uniform int n;".
                source += parameter.m_u32Count > 1 ? "[" + std::to_string(parameter.m_u32Count) + "];\n" : ";\n";
                break;
            }
        }
        if (parameter.m_Type == EFFECT_TEXTURE)
        {
            // GL keeps a render target's rows from the bottom up: its
            // coordinates are turned over, so that v = 0 is its top row as
            // for every other texture.
            const std::string flag = BottomUpUniform(parameter.m_Name);
            source += "uniform bool " + flag + ";\n";
            source += "vec2 EffectTexCoord_" + parameter.m_Name + "(vec2 uv) { return " + flag +
                      " ? vec2(uv.x, 1.0 - uv.y) : uv; }\n";
            bTextures = true;
        }
    }
    if (bTextures)
    {
        // Rewrites each later call texture(name, uv) into texture(name, EffectTexCoord_name(uv)),
        // so every lookup passes through the texture's flag; the first argument must be the
        // parameter's own name for the pasted helper to exist.
        source += "#define texture(s, uv) texture(s, EffectTexCoord_##s(uv))\n";
    }
    // Vertex shaders get the attribute declarations, and pixel shaders the single colour output.
    source += shader.m_bVertex ? VERTEX_INPUTS : "out vec4 oColor;\n";
    // Line numbers in the compiler's log are the file's.
    source += "#line " + std::to_string(m_u32SharedLine) + "\n" + m_Shared + "\n";
    source += "#line " + std::to_string(shader.m_u32Line) + "\n" + shader.m_Source + "\n";
    return source;
}

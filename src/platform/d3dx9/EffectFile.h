#pragma once
// The text of an effect file, in the layer's own format: parameters,
// techniques made of passes, and the GLSL of the shaders the passes name.
//
//     // Comments run to the end of the line, or between /* and */.
//     float4x4 mViewProj;                 // parameters: float, float2, float3,
//     float4x4 mWorldMatrixArray[26];     // float4, float4x4, int, texture;
//     int CurNumBones;                    // arrays of any but texture
//     texture painterLookup : clamp linear;  // sampling: clamp or wrap, point or linear
//
//     technique TSkin
//     {
//         pass P0
//         {
//             VertexShader = VSkin;
//             PixelShader = PShade;
//         }
//     }
//
//     glsl { ...code in front of every shader... }
//     vertexshader VSkin { ...GLSL: void main() { ... } ... }
//     pixelshader PShade { ...GLSL... }
//
// Every parameter is a uniform of the same name in every shader, of the
// GLSL type that matches (a texture is a sampler2D, sampled with
// texture(name, uv) where v = 0 is the top row, render targets included). A
// vertex shader reads
// the vertex through aPosition (vec3), aNormal (vec3), aDiffuse, aSpecular,
// aTexCoord, aBlendWeights and aBlendIndices (vec4 each); a pixel shader
// writes oColor (vec4). Matrices arrive as the game sets them, rows first:
// a position is transformed as a row vector, v * M.

#include "core/Types.h"

#include <string>
#include <vector>

enum EEffectParameterType : u8
{
    EFFECT_FLOAT,
    EFFECT_FLOAT2,
    EFFECT_FLOAT3,
    EFFECT_FLOAT4,
    EFFECT_MATRIX,
    EFFECT_INT,
    EFFECT_TEXTURE,
};

struct CEffectParameter
{
    std::string m_Name;
    EEffectParameterType m_Type = EFFECT_FLOAT;
    u32 m_u32Count = 1;   // elements of an array, 1 otherwise
    bool m_bClamp = true; // textures: clamp or wrap
    bool m_bLinear = true; // textures: linear or point filtering
};

struct CEffectPass
{
    std::string m_Name;
    std::string m_VertexShader;
    std::string m_PixelShader;
};

struct CEffectTechnique
{
    std::string m_Name;
    std::vector<CEffectPass> m_Passes;
};

struct CEffectShader
{
    std::string m_Name;
    bool m_bVertex = true;
    std::string m_Source;
    u32 m_u32Line = 1; // of the source's first line in the file
};

class CEffectFile
{
public:
    // False with a message naming the line when the text breaks the format
    // or a pass names a shader that is not there.
    bool Parse(const std::string& text, std::string& error);

    // The GLSL source of one stage of a pass, ready to compile: version,
    // defines, uniforms, inputs or output, the shared code, the shader.
    std::string BuildSource(const CEffectShader& shader, const std::string& defines) const;
    const CEffectShader* FindShader(const std::string& name, bool bVertex) const;
    // The bool uniform that tells a texture's shaders that the texture bound
    // to it keeps its rows from the bottom up (a render target).
    static std::string BottomUpUniform(const std::string& texture);

    std::vector<CEffectParameter> m_Parameters;
    std::vector<CEffectTechnique> m_Techniques;
    std::vector<CEffectShader> m_Shaders;
    std::string m_Shared;
    u32 m_u32SharedLine = 1;
};

/*
 * Generates the GLSL text of a vertex and fragment program from a CFixedFunctionKey. Each key
 * field picks source text at generation time, so the program never branches on render state.
 * VertexSource places the vertex, lights it or passes its colours through, then sets texture
 * coordinates and point size. FragmentSource starts from the diffuse colour, samples texture 0
 * when one is bound, evaluates stage 0, adds specular and applies the alpha test. The helpers
 * return fragments that are joined in order, and later fragments read names that earlier ones
 * declare, such as viewPosition, blendedNormal, normal and texel.
 */
#include "platform/d3d9/FixedFunctionShader.h"

#include "platform/d3d9/D3D9States.h"

#include <cstdio>
#include <string>

namespace
{
// The attribute locations match EVertexAttribute. SpotFactor gives 1 inside the inner cone and 0
// outside the outer one. Between the two it gives the position across the penumbra raised to the
// falloff: with spot (0.9, 0.7, 2) and rho 0.8, t is 0.5 and the factor is 0.25.
const char* const VERTEX_HEADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aPointSize;
layout(location = 3) in vec4 aDiffuse;
layout(location = 4) in vec4 aSpecular;
layout(location = 5) in vec4 aTexCoord;
layout(location = 6) in vec4 aBlendWeights;
layout(location = 7) in vec4 aBlendIndices;

uniform mat4 uWorldView;
uniform mat4 uWorldViewPalette[26]; // each world matrix of blending times the view
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uMaterial[4]; // diffuse, ambient, specular, emissive
uniform float uMaterialPower;
uniform vec4 uGlobalAmbient;
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec3 uLightPosition[8];    // view space
uniform vec3 uLightDirection[8];   // view space, unit length
uniform vec4 uLightAttenuation[8]; // constant, linear, quadratic, range
uniform vec3 uLightSpot[8];        // cos(theta / 2), cos(phi / 2), falloff
uniform vec4 uPointParams;         // size, minimum, maximum, viewport height
uniform vec3 uPointScale;          // A, B, C

out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord;

// A light whose attenuation terms are all zero is not attenuated rather than
// infinitely bright.
float Attenuate(vec3 terms, float distance)
{
    float denominator = terms.x + terms.y * distance + terms.z * distance * distance;
    return denominator > 0.0 ? 1.0 / denominator : 1.0;
}

float SpotFactor(float rho, vec3 spot)
{
    if (rho > spot.x)
        return 1.0;
    if (rho <= spot.y)
        return 0.0;
    float t = (rho - spot.y) / (spot.x - spot.y);
    return spot.z == 0.0 ? 1.0 : pow(t, spot.z);
}
)";

// The inputs match the vertex stage's outputs by name, and uAlphaRef stays on the render state's 0
// to 255 scale.
const char* const FRAGMENT_HEADER = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;

uniform sampler2D uTexture0;
uniform vec4 uTextureFactor;
uniform float uAlphaRef; // 0 to 255

out vec4 oColor;
)";

// Formats a subscript for the uniform array names, so light 3 gives "[3]"; sixteen characters hold
// the longest u32 with its brackets.
std::string Index(u32 u32Light)
{
    char index[16];
    std::snprintf(index, sizeof(index), "[%u]", static_cast<unsigned>(u32Light));
    return index;
}

// Uses the vertex's diffuse or specular attribute when the key names one of them, and the given
// material uniform for any other source.
const char* SourceExpression(u8 u8Source, const char* pMaterial)
{
    if (u8Source == COLOR_SOURCE_DIFFUSE)
    {
        return "aDiffuse";
    }
    if (u8Source == COLOR_SOURCE_SPECULAR)
    {
        return "aSpecular";
    }
    return pMaterial;
}

// One light's contribution, unrolled for its type.
std::string LightTerm(const CFixedFunctionKey& key, u32 u32Light)
{
    const std::string i = Index(u32Light);
    const u8 u8Type = key.m_u8LightTypes[u32Light];
    // The braces give each light its own scope, so every unrolled term can declare toLight,
    // attenuation and lambert again; the term adds into ambient, diffuse and specular, which
    // LightingBody declares before it.
    std::string s = "    {\n";
    if (u8Type == D3DLIGHT_DIRECTIONAL)
    {
        // A directional light shines along its direction from infinitely far, so the way to it is
        // the opposite direction and it never attenuates.
        s += "        vec3 toLight = -uLightDirection" + i + ";\n";
        s += "        float attenuation = 1.0;\n";
    }
    else
    {
        s += "        vec3 offset = uLightPosition" + i + " - position;\n";
        s += "        float distance = length(offset);\n";
        // At the light's own position the offset has no direction; the zero vector then makes
        // lambert 0 instead of dividing by zero.
        s += "        vec3 toLight = distance > 0.0 ? offset / distance : vec3(0.0);\n";
        s += "        float attenuation = distance <= uLightAttenuation" + i + ".w ? Attenuate(uLightAttenuation" + i +
             ".xyz, distance) : 0.0;\n";
        if (u8Type == D3DLIGHT_SPOT)
        {
            // rho is the cosine between the spot's axis and the ray from the light to the vertex,
            // and it is compared against the cone cosines in uLightSpot.
            s += "        attenuation *= SpotFactor(dot(uLightDirection" + i + ", -toLight), uLightSpot" + i + ");\n";
        }
    }
    s += "        ambient += attenuation * uLightAmbient" + i + ".rgb;\n";
    s += "        float lambert = max(dot(normal, toLight), 0.0);\n";
    s += "        diffuse += attenuation * lambert * uLightDiffuse" + i + ".rgb;\n";
    if (key.m_u8SpecularEnable)
    {
        s += "        if (lambert > 0.0)\n";
        s += "        {\n";
        s += "            vec3 halfway = normalize(toEye + toLight);\n";
        s += "            specular += attenuation * pow(max(dot(normal, halfway), 0.0), uMaterialPower) * "
             "uLightSpecular" +
             i + ".rgb;\n";
        s += "        }\n";
    }
    s += "    }\n";
    return s;
}

// The position in view space blended from the world matrices the vertex
// names, each by its weight; the last takes what the others leave of 1. The
// normal goes through the same matrices (bones neither scale nor shear).
std::string BlendBody(const CFixedFunctionKey& key)
{
    // The 255.001 factor keeps a byte k, which arrives as k / 255, from truncating to k - 1 when
    // the product falls just short of k.
    std::string s;
    // A D3DCOLOR arrives with its bytes turned round and scaled to 0..1.
    s += key.m_u8BlendIndicesColor ? "    ivec4 indices = ivec4(aBlendIndices.zyxw * 255.001);\n"
                                   : "    ivec4 indices = ivec4(aBlendIndices);\n";
    s += "    vec4 modelPosition = vec4(aPosition, 1.0);\n";
    s += "    vec4 viewPosition = vec4(0.0);\n";
    s += "    vec3 blendedNormal = vec3(0.0);\n";
    s += "    float last = 1.0;\n";
    // VertexSource calls this only with a nonzero matrix count. With three matrices, the first two
    // weights come from aBlendWeights and the third is last, so weights 0.2 and 0.5 leave 0.3.
    const u32 u32Weights = key.m_u8BlendMatrices - 1u;
    for (u32 i = 0; i <= u32Weights; ++i)
    {
        const std::string index = std::to_string(i);
        const std::string weight = i < u32Weights ? "aBlendWeights[" + index + "]" : "last";
        const std::string matrix = "uWorldViewPalette[indices[" + index + "]]";
        // Row vector times matrix, as everywhere in these sources; mat3 of the same matrix takes
        // its upper 3 x 3 for the normal and drops the translation.
        s += "    viewPosition += modelPosition * " + matrix + " * " + weight + ";\n";
        s += "    blendedNormal += aNormal * mat3(" + matrix + ") * " + weight + ";\n";
        if (i < u32Weights)
        {
            s += "    last -= " + weight + ";\n";
        }
    }
    return s;
}

std::string LightingBody(const CFixedFunctionKey& key)
{
    std::string s;
    // This runs after the position code, which declares viewPosition and, when blending,
    // blendedNormal.
    s += "    vec3 position = viewPosition.xyz;\n";
    // Without a normal attribute the normal is zero, so every lambert term is 0 and only emissive
    // and ambient light reach the colour.
    s += !key.m_u8HasNormal       ? "    vec3 normal = vec3(0.0);\n"
         : key.m_u8BlendMatrices ? "    vec3 normal = blendedNormal;\n"
                                 : "    vec3 normal = aNormal * uNormalMatrix;\n";
    if (key.m_u8NormalizeNormals)
    {
        s += "    normal = length(normal) > 0.0 ? normalize(normal) : normal;\n";
    }
    // Without a local viewer the eye looks along +z from infinitely far.
    s += key.m_u8LocalViewer ? "    vec3 toEye = length(position) > 0.0 ? -normalize(position) : vec3(0.0, 0.0, -1.0);\n"
                             : "    vec3 toEye = vec3(0.0, 0.0, -1.0);\n";
    s += std::string("    vec4 materialDiffuse = ") + SourceExpression(key.m_u8DiffuseSource, "uMaterial[0]") + ";\n";
    s += std::string("    vec4 materialAmbient = ") + SourceExpression(key.m_u8AmbientSource, "uMaterial[1]") + ";\n";
    s += std::string("    vec4 materialSpecular = ") + SourceExpression(key.m_u8SpecularSource, "uMaterial[2]") +
         ";\n";
    s += std::string("    vec4 materialEmissive = ") + SourceExpression(key.m_u8EmissiveSource, "uMaterial[3]") +
         ";\n";
    s += "    vec3 ambient = uGlobalAmbient.rgb;\n";
    s += "    vec3 diffuse = vec3(0.0);\n";
    s += "    vec3 specular = vec3(0.0);\n";
    // Only enabled lights have a nonzero type here, because the pipeline sets 0 for the others, so
    // a disabled light adds no code.
    for (u32 u32Light = 0; u32Light < D3D9_MAX_ACTIVE_LIGHTS; ++u32Light)
    {
        if (key.m_u8LightTypes[u32Light] != 0)
        {
            s += LightTerm(key, u32Light);
        }
    }
    // Emissive plus ambient and diffuse light, each weighted by its material colour, with the
    // material diffuse's alpha, all saturated at 1.
    s += "    vDiffuse = clamp(vec4(materialEmissive.rgb + materialAmbient.rgb * ambient + materialDiffuse.rgb * diffuse, "
         "materialDiffuse.a), 0.0, 1.0);\n";
    s += "    vSpecular = vec4(clamp(materialSpecular.rgb * specular, 0.0, 1.0), 0.0);\n";
    return s;
}

std::string PointSizeBody(const CFixedFunctionKey& key)
{
    std::string s = key.m_u8HasPointSize ? "    float pointSize = aPointSize;\n" : "    float pointSize = uPointParams.x;\n";
    if (key.m_u8PointScale)
    {
        s += "    float eyeDistance = length(viewPosition.xyz);\n";
        s += "    float scale = uPointScale.x + uPointScale.y * eyeDistance + uPointScale.z * eyeDistance * eyeDistance;\n";
        // The size is scaled by viewport height over the square root of the distance term: height
        // 600, size 0.01, A = 1 and B = C = 0 give 6 pixels. A term of zero or less gives the
        // maximum size.
        s += "    pointSize = scale > 0.0 ? uPointParams.w * pointSize * sqrt(1.0 / scale) : uPointParams.z;\n";
    }
    s += "    gl_PointSize = clamp(pointSize, uPointParams.y, uPointParams.z);\n";
    return s;
}

// An argument of stage 0 as a vec4 expression.
std::string Argument(u8 u8Arg)
{
    // Alpha replication applies before the complement, so TEXTURE with both flags gives (vec4(1.0)
    // - texel.aaaa), which Operation's swizzle then follows.
    std::string source;
    switch (u8Arg & D3DTA_SELECTMASK)
    {
    case D3DTA_DIFFUSE:
        source = "diffuse";
        break;
    case D3DTA_TEXTURE:
        source = "texel";
        break;
    case D3DTA_TFACTOR:
        source = "uTextureFactor";
        break;
    case D3DTA_SPECULAR:
        source = "specular";
        break;
    default: // D3DTA_CURRENT, and the temporary register that stage 0 never wrote
        source = "current";
        break;
    }
    if (u8Arg & D3DTA_ALPHAREPLICATE)
    {
        source = source + ".aaaa";
    }
    if (u8Arg & D3DTA_COMPLEMENT)
    {
        source = "(vec4(1.0) - " + source + ")";
    }
    return source;
}

bool ReadsTexture(u8 u8Arg1, u8 u8Arg2)
{
    return (u8Arg1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE || (u8Arg2 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
}

// The operation of one channel group (".rgb" or ".a"); an operation that reads
// a texture when none is bound passes the current colour through.
std::string Operation(u8 u8Op, u8 u8Arg1, u8 u8Arg2, bool bTextureBound, const char* pSwizzle)
{
    const std::string current = std::string("current") + pSwizzle;
    // Returning early also keeps texel out of the text, since FragmentSource declares it only when
    // a texture is bound.
    if (!bTextureBound && ReadsTexture(u8Arg1, u8Arg2))
    {
        return current;
    }
    // MODULATE on ".rgb" with TEXTURE and DIFFUSE thus becomes clamp(texel.rgb * diffuse.rgb, 0.0,
    // 1.0).
    const std::string a1 = Argument(u8Arg1) + pSwizzle;
    const std::string a2 = Argument(u8Arg2) + pSwizzle;
    switch (u8Op)
    {
    case D3DTOP_SELECTARG1:
        return a1;
    case D3DTOP_SELECTARG2:
        return a2;
    case D3DTOP_MODULATE:
        return "clamp(" + a1 + " * " + a2 + ", 0.0, 1.0)";
    case D3DTOP_MODULATE2X:
        return "clamp(" + a1 + " * " + a2 + " * 2.0, 0.0, 1.0)";
    case D3DTOP_MODULATE4X:
        return "clamp(" + a1 + " * " + a2 + " * 4.0, 0.0, 1.0)";
    case D3DTOP_ADD:
        return "clamp(" + a1 + " + " + a2 + ", 0.0, 1.0)";
    default: // D3DTOP_DISABLE and operations the pipeline does not offer
        return current;
    }
}

const char* AlphaTestCondition(u8 u8Func)
{
    // Returns the condition to discard on, which is the negation of the passing comparison. NEVER
    // always discards, and ALWAYS or any unknown value gives null, so that no test is emitted.
    switch (u8Func)
    {
    case D3DCMP_NEVER:
        return "true";
    case D3DCMP_LESS:
        return "!(alpha8 < uAlphaRef)";
    case D3DCMP_EQUAL:
        return "!(alpha8 == uAlphaRef)";
    case D3DCMP_LESSEQUAL:
        return "!(alpha8 <= uAlphaRef)";
    case D3DCMP_GREATER:
        return "!(alpha8 > uAlphaRef)";
    case D3DCMP_NOTEQUAL:
        return "!(alpha8 != uAlphaRef)";
    case D3DCMP_GREATEREQUAL:
        return "!(alpha8 >= uAlphaRef)";
    default: // D3DCMP_ALWAYS
        return nullptr;
    }
}
} // namespace

std::string CFixedFunctionShader::VertexSource(const CFixedFunctionKey& key)
{
    std::string s = VERTEX_HEADER;
    s += "\nvoid main()\n{\n";
    // The position comes first because the lighting and point-size code both read viewPosition.
    s += key.m_u8BlendMatrices ? BlendBody(key) : "    vec4 viewPosition = vec4(aPosition, 1.0) * uWorldView;\n";
    s += "    gl_Position = viewPosition * uProjection;\n";
    if (key.m_u8Lighting)
    {
        s += LightingBody(key);
    }
    else
    {
        // Unlit vertices keep their colours as given; a missing diffuse is white and a missing
        // specular is black.
        s += key.m_u8HasDiffuse ? "    vDiffuse = aDiffuse;\n" : "    vDiffuse = vec4(1.0);\n";
        s += key.m_u8HasSpecular ? "    vSpecular = aSpecular;\n" : "    vSpecular = vec4(0.0);\n";
    }
    s += key.m_u8TexCoordSize ? "    vTexCoord = aTexCoord.xy;\n" : "    vTexCoord = vec2(0.0);\n";
    if (key.m_u8Points)
    {
        s += PointSizeBody(key);
    }
    s += "}\n";
    return s;
}

std::string CFixedFunctionShader::FragmentSource(const CFixedFunctionKey& key)
{
    std::string s = FRAGMENT_HEADER;
    s += "\nvoid main()\n{\n";
    s += "    vec4 diffuse = vDiffuse;\n";
    s += "    vec4 specular = vSpecular;\n";
    s += "    vec4 current = diffuse;\n";
    if (key.m_u8TextureBound)
    {
        // Point sprites spread the texture over the point instead of using
        // the vertex's coordinates.
        const char* pCoord = key.m_u8PointSprite ? "gl_PointCoord" : "vTexCoord";
        // A render target's rows run from the bottom: its top is at t = 1.
        s += std::string("    vec4 texel = texture(uTexture0, ") +
             (key.m_u8TextureBottomUp ? std::string("vec2(") + pCoord + ".x, 1.0 - " + pCoord + ".y)" : pCoord) +
             ");\n";
    }
    const bool bTextureBound = key.m_u8TextureBound != 0;
    // A disabled colour operation ends the stage for alpha too, so the alpha operation is ignored.
    if (key.m_u8ColorOp == D3DTOP_DISABLE)
    {
        s += "    vec3 color = current.rgb;\n";
        s += "    float alpha = current.a;\n";
    }
    else
    {
        s += "    vec3 color = " + Operation(key.m_u8ColorOp, key.m_u8ColorArg1, key.m_u8ColorArg2, bTextureBound, ".rgb") +
             ";\n";
        s += "    float alpha = " + Operation(key.m_u8AlphaOp, key.m_u8AlphaArg1, key.m_u8AlphaArg2, bTextureBound, ".a") +
             ";\n";
    }
    if (key.m_u8SpecularEnable)
    {
        s += "    color = clamp(color + specular.rgb, 0.0, 1.0);\n";
    }
    // An alpha of 0.5 rounds to floor(128.0) = 128, so GREATER with a reference of 128 discards
    // it.
    if (const char* pCondition = AlphaTestCondition(key.m_u8AlphaFunc))
    {
        // The test compares 8-bit alphas, as the render target stores them.
        s += "    float alpha8 = floor(alpha * 255.0 + 0.5);\n";
        s += std::string("    if (") + pCondition + ")\n        discard;\n";
    }
    s += "    oColor = vec4(color, alpha);\n";
    s += "}\n";
    return s;
}

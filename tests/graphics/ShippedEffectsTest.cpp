// The three effect files the game ships build on the device and take every
// parameter and technique that the game's drawing sets.

#include "platform/d3dx9/ID3DXBuffer.h"
#include "platform/d3dx9/ID3DXEffect.h"

#include "../platform/d3d9/TestDevice.h"

#include <string>
#include <vector>

namespace
{
// Picks which setter Set calls for a parameter and which dummy value it passes.
enum EKind
{
    MATRIX,
    MATRICES,
    VECTOR,
    FLOAT,
    INT,
    TEXTURE,
};

struct Parameter
{
    const char* m_pName;
    EKind m_Kind;
};

struct ShippedEffect
{
    const char* m_pFile;
    std::vector<const char*> m_Techniques;
    std::vector<Parameter> m_Parameters;
};

// Each entry names a file under the game's data folder, the techniques to begin and the parameters
// to set. The skinned-mesh effect lists no technique, so only its parameters are tried.
const ShippedEffect EFFECTS[] = {
    {"Shaders/SkinnedMesh.fx",
     {},
     {{"mWorldMatrixArray", MATRICES},
      {"mViewProj", MATRIX},
      {"lhtDir", VECTOR},
      {"MaterialDiffuse", VECTOR},
      {"CurNumBones", INT},
      {"painterLookup", TEXTURE}}},
    {"Shaders/CelPainter.fx",
     {"TVertexAndPixelShader"},
     {{"World", MATRIX},         {"View", MATRIX},          {"Proj", MATRIX},          {"diffCol", VECTOR},
      {"diffLightCol", VECTOR},  {"light1Dir", VECTOR},     {"light2Dir", VECTOR},     {"light3Dir", VECTOR},
      {"light1Col", VECTOR},     {"light2Col", VECTOR},     {"light3Col", VECTOR},     {"lightPointPos", VECTOR},
      {"lightPointCol", VECTOR}, {"lightPointAttenuation", FLOAT}, {"Tex0", TEXTURE}}},
    {"Shaders/ShadowMap.fx",
     {"RenderShadow", "RenderScene"},
     {{"g_mProj", MATRIX},
      {"g_mViewToLightProj", MATRIX},
      {"g_vLightPos", VECTOR},
      {"g_vLightDir", VECTOR},
      {"g_vLightDiffuse", VECTOR},
      {"g_fCosTheta", FLOAT},
      {"g_txShadow", TEXTURE}}},
};

// Returns the setter's HRESULT, so a name the effect lacks, or one of another type, fails for that
// parameter alone.
HRESULT Set(ID3DXEffect* pEffect, const Parameter& parameter)
{
    D3DXMATRIX matrices[26];
    const D3DXVECTOR4 vector(0, 0, 1, 0);
    switch (parameter.m_Kind)
    {
    case MATRIX:
        return pEffect->SetMatrix(parameter.m_pName, &matrices[0]);
    case MATRICES:
        // Sets the whole array of 26 matrices in one call; mWorldMatrixArray is the only MATRICES
        // entry.
        return pEffect->SetMatrixArray(parameter.m_pName, matrices, 26);
    case VECTOR:
        return pEffect->SetVector(parameter.m_pName, &vector);
    case FLOAT:
        return pEffect->SetFloat(parameter.m_pName, 0.5f);
    case INT:
        return pEffect->SetInt(parameter.m_pName, 1);
    default:
        // TEXTURE is the only kind left. A null texture is passed, since only the name and type
        // are being checked.
        return pEffect->SetTexture(parameter.m_pName, nullptr);
    }
}

TEST(ShippedEffectsTest, EachBuildsAndTakesWhatTheGameSets)
{
    CTestDevice device;
    // Without a device the test is skipped rather than failed, with the reason the device gives.
    if (!device.Open(16, 16))
    {
        GTEST_SKIP() << device.Failure();
    }
    for (const ShippedEffect& shipped : EFFECTS)
    {
        const std::string path = std::string(GAME_SOURCE_DIR) + "/data/" + shipped.m_pFile;
        ID3DXEffect* pEffect = nullptr;
        ID3DXBuffer* pErrors = nullptr;
        // When the build fails, the compiler's error buffer is printed, or the file name when
        // there is no buffer.
        ASSERT_EQ(D3DXCreateEffectFromFileA(device.Device(), path.c_str(), nullptr, nullptr, 0, nullptr, &pEffect,
                                            &pErrors),
                  D3D_OK)
            << (pErrors ? static_cast<const char*>(pErrors->GetBufferPointer()) : shipped.m_pFile);
        for (const Parameter& parameter : shipped.m_Parameters)
        {
            EXPECT_EQ(Set(pEffect, parameter), D3D_OK) << shipped.m_pFile << ": " << parameter.m_pName;
        }
        for (const char* pTechnique : shipped.m_Techniques)
        {
            // A technique must also begin and open pass 0, not merely be selectable.
            EXPECT_EQ(pEffect->SetTechnique(pTechnique), D3D_OK) << shipped.m_pFile << ": " << pTechnique;
            UINT u32Passes = 0;
            ASSERT_EQ(pEffect->Begin(&u32Passes, 0), D3D_OK);
            EXPECT_EQ(pEffect->BeginPass(0), D3D_OK);
            pEffect->EndPass();
            pEffect->End();
        }
        // A count of zero shows that setting parameters and running passes left no extra reference
        // on the effect.
        EXPECT_EQ(pEffect->Release(), 0u);
    }
}
} // namespace

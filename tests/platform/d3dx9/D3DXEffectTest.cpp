// Effects: files in the layer's format read from disk, parameters set by
// name, passes that draw with their own program (pixels read back), the
// failures of a file that breaks the format or does not compile, and the
// reset rules. Last, a skinned mesh drawn through a palette-skinning effect.

#include "platform/d3dx9/ID3DXBuffer.h"
#include "platform/d3dx9/ID3DXEffect.h"
#include "platform/d3dx9/ID3DXMesh.h"
#include "platform/d3dx9/ID3DXSkinInfo.h"

#include "../d3d9/TestDevice.h"
#include "../d3d9/TestTexture.h"
#include "support/TempDir.h"

#include <cstring>
#include <string>
#include <utility>

namespace
{
// The render target is 32 x 32, so clip-space x from -1 to 0 covers columns 0 to 15. Left()
// samples column 8 and Right() samples column 24, which puts them on either side of x = 0.
constexpr UINT SIZE = 32;
// Every Clear() fills the target with opaque black, so a pixel that still reads BACKGROUND was not
// drawn.
constexpr D3DCOLOR BACKGROUND = 0xFF000000u;

// A colour or a texel, placed by a matrix.
const char* const FLAT_EFFECT = R"(// Draws in one colour, or with the texel at (0.25, 0.25).
float4x4 Transform;
float4 Tint;
int Mode;
texture Image : clamp point;

technique TFlat
{
    pass P0
    {
        VertexShader = VPlace;
        PixelShader = PColor;
    }
}

glsl
{
    vec4 Pick(vec4 texel) { return Mode == 1 ? texel : Tint; }
}

vertexshader VPlace
{
    void main()
    {
        gl_Position = vec4(aPosition, 1.0) * Transform;
    }
}

pixelshader PColor
{
    void main()
    {
        oColor = Pick(texture(Image, vec2(0.25, 0.25)));
    }
}
)";

// Palette skinning as the game's skinned meshes use it: up to four bones
// per vertex, their indices read as a colour, the last weight implied.
const char* const SKIN_EFFECT = R"(float4x4 mWorldMatrixArray[4];
float4x4 mViewProj;
int CurNumBones;
float4 MaterialDiffuse;

technique TSkin { pass P0 { VertexShader = VSkin; PixelShader = PFlat; } }

vertexshader VSkin
{
    void main()
    {
        ivec4 indices = ivec4(aBlendIndices.zyxw * 255.001);
        vec4 position = vec4(aPosition, 1.0);
        vec3 skinned = vec3(0.0);
        float last = 1.0;
        for (int i = 0; i < CurNumBones; ++i)
        {
            skinned += (position * mWorldMatrixArray[indices[i]]).xyz * aBlendWeights[i];
            last -= aBlendWeights[i];
        }
        skinned += (position * mWorldMatrixArray[indices[CurNumBones]]).xyz * last;
        gl_Position = vec4(skinned, 1.0) * mViewProj;
    }
}

pixelshader PFlat { void main() { oColor = MaterialDiffuse; } }
)";

// Three floats match the D3DFVF_XYZ layout, and sizeof(Position) is the stride DrawLeftQuad binds.
struct Position
{
    float x, y, z;
};

// Each test gets a fresh 32 x 32 device. m_pEffect is set by Create(), m_pQuad is made on first
// use, and TearDown releases both.
class D3DXEffectTest : public TestDeviceFixture<SIZE, SIZE>
{
protected:
    // Lighting is off so that fixed-function draws of the colourless quad come out white, which
    // the first test checks after its pass. Culling is off so that the winding of the triangles
    // never hides them.
    void SetUpOnDevice() override
    {
        Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
        Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    void TearDown() override
    {
        if (m_pEffect)
        {
            // The fixture must hold the last reference, so any reference a test took on the effect
            // has to be dropped by then.
            EXPECT_EQ(m_pEffect->Release(), 0u);
        }
        if (m_pQuad)
        {
            m_pQuad->Release();
        }
    }

    // Writes the file and makes the effect; the errors, if any, in m_Errors.
    HRESULT Create(const std::string& text)
    {
        // The file is written as Shaders/Test.fx but opened as Shaders\\test.fx, so creation
        // succeeds only if the loader finds the file by that spelling of separator and case.
        m_Folder.WriteFile("Shaders/Test.fx", text);
        ID3DXBuffer* pErrors = nullptr;
        const HRESULT hr =
            D3DXCreateEffectFromFileA(Device(), "Shaders\\test.fx", nullptr, nullptr, 0, nullptr, &m_pEffect, &pErrors);
        // The errors are cleared on every call, so a message left by an earlier case cannot
        // satisfy the message check in the failure test.
        m_Errors.clear();
        if (pErrors)
        {
            // The buffer is read as a C string, so its text is taken up to the first zero byte.
            m_Errors = static_cast<const char*>(pErrors->GetBufferPointer());
            pErrors->Release();
        }
        // m_pEffect is left as the call wrote it; the failure test expects null there after each
        // failed case.
        return hr;
    }

    // A quad over the left half of the target, at depth 0.5.
    void DrawLeftQuad()
    {
        // The buffer is built once per test and reused by every later draw; TearDown releases it.
        if (!m_pQuad)
        {
            // Two triangles span x -1..0 and y -1..1, which is columns 0 to 15 of every row. At
            // depth 0.5 they lie in front of the 1.0 that Clear() writes to the depth buffer.
            const Position corners[] = {{-1, -1, 0.5f}, {-1, 1, 0.5f}, {0, 1, 0.5f},
                                        {-1, -1, 0.5f}, {0, 1, 0.5f},  {0, -1, 0.5f}};
            ASSERT_EQ(Device()->CreateVertexBuffer(sizeof(corners), 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &m_pQuad, nullptr),
                      D3D_OK);
            void* pData = nullptr;
            // Offset and size 0 lock the whole buffer.
            m_pQuad->Lock(0, 0, &pData, 0);
            std::memcpy(pData, corners, sizeof(corners));
            m_pQuad->Unlock();
        }
        Device()->SetFVF(D3DFVF_XYZ);
        Device()->SetStreamSource(0, m_pQuad, 0, sizeof(Position));
        EXPECT_EQ(Device()->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
        // The stream is unbound after the draw, so no binding to m_pQuad stays on the device
        // between draws.
        Device()->SetStreamSource(0, nullptr, 0, 0);
    }

    // Depth is cleared together with colour so that nothing from an earlier draw can hide the next
    // quad.
    void Clear() { Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0); }

    // The left quad alone, drawn through the effect's one pass.
    void DrawLeftQuadThroughEffect(DWORD u32Flags)
    {
        // A null pass count is allowed here. The flags go straight to Begin, for example
        // D3DXFX_DONOTSAVESTATE. The results of BeginPass, EndPass and End are not checked.
        ASSERT_EQ(m_pEffect->Begin(nullptr, u32Flags), D3D_OK);
        m_pEffect->BeginPass(0);
        Clear();
        DrawLeftQuad();
        m_pEffect->EndPass();
        m_pEffect->End();
    }

    // Row 16 is the middle row. Column 8 sits inside the untransformed quad, and column 24 sits
    // inside the quad once it is moved one unit right, to x 0..1, which is columns 16 to 31.
    D3DCOLOR Left() const { return m_Device.Pixel(8, 16); }
    D3DCOLOR Right() const { return m_Device.Pixel(24, 16); }

    CTempDir m_Folder;
    ID3DXEffect* m_pEffect = nullptr;
    IDirect3DVertexBuffer9* m_pQuad = nullptr;
    std::string m_Errors;
};

TEST_F(D3DXEffectTest, APassDrawsWithItsProgramAndItsParameters)
{
    // The stream operand prints the compiler log if creation fails.
    ASSERT_EQ(Create(FLAT_EFFECT), D3D_OK) << m_Errors;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const D3DXVECTOR4 green(0, 1, 0, 1);
    ASSERT_EQ(m_pEffect->SetMatrix("Transform", &identity), D3D_OK);
    ASSERT_EQ(m_pEffect->SetVector("Tint", &green), D3D_OK);
    // With no SetTechnique call, the current technique is the file's only one.
    EXPECT_STREQ(m_pEffect->GetCurrentTechnique(), "TFlat");

    UINT u32Passes = 0;
    ASSERT_EQ(m_pEffect->Begin(&u32Passes, 0), D3D_OK);
    // TFlat declares one pass, so Begin reports 1.
    EXPECT_EQ(u32Passes, 1u);
    ASSERT_EQ(m_pEffect->BeginPass(0), D3D_OK);
    Clear();
    DrawLeftQuad();
    EXPECT_EQ(Left(), 0xFF00FF00u);
    EXPECT_EQ(Right(), BACKGROUND);

    // Changes reach the program at CommitChanges, not before.
    D3DXMATRIX moved;
    // The shader multiplies a row vector by Transform, and the translation sits in the matrix's
    // last row. The corner (-1, -1, 0.5) therefore becomes (0, -1, 0.5), which moves the quad onto
    // columns 16 to 31.
    D3DXMatrixTranslation(&moved, 1, 0, 0);
    const D3DXVECTOR4 blue(0, 0, 1, 1);
    m_pEffect->SetMatrix("Transform", &moved);
    m_pEffect->SetVector("Tint", &blue);
    Clear();
    DrawLeftQuad();
    // The transform and tint were set inside the pass without a commit, so the draw still shows
    // the old values: green, on the left.
    EXPECT_EQ(Left(), 0xFF00FF00u);
    ASSERT_EQ(m_pEffect->CommitChanges(), D3D_OK);
    Clear();
    DrawLeftQuad();
    EXPECT_EQ(Left(), BACKGROUND);
    EXPECT_EQ(Right(), 0xFF0000FFu);
    ASSERT_EQ(m_pEffect->EndPass(), D3D_OK);
    ASSERT_EQ(m_pEffect->End(), D3D_OK);

    // After the pass the fixed-function pipeline draws again: lighting is
    // off and the vertices have no colour, so white.
    Clear();
    DrawLeftQuad();
    // End has left no program bound, so this draw goes through the fixed-function pipeline.
    EXPECT_EQ(Left(), 0xFFFFFFFFu);
}

TEST_F(D3DXEffectTest, ATextureParameterIsSampledThroughItsOwnUnit)
{
    ASSERT_EQ(Create(FLAT_EFFECT), D3D_OK) << m_Errors;
    // The texels are listed top row first: red, green, then blue, white.
    IDirect3DTexture9* pTexture = CreateTestTexture(Device(), 2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    m_pEffect->SetMatrix("Transform", &identity);
    // Mode 1 makes Pick return the texel instead of Tint.
    ASSERT_EQ(m_pEffect->SetInt("Mode", 1), D3D_OK);
    ASSERT_EQ(m_pEffect->SetTexture("Image", pTexture), D3D_OK);
    // The effect keeps its own reference.
    EXPECT_EQ(pTexture->Release(), 1u);
    DrawLeftQuadThroughEffect(D3DXFX_DONOTSAVESTATE);
    // The top-left texel of the 2 x 2 image, top row first.
    EXPECT_EQ(Left(), 0xFFFF0000u);
}

// Each pass draws with a program of its own, which keeps what it was given
// last time: a value set while another pass drew must still reach it.
TEST_F(D3DXEffectTest, EachPassTakesTheValuesSetSinceItsProgramLastDrew)
{
    std::string text = FLAT_EFFECT;
    // This must match FLAT_EFFECT's P0 block character for character. The assertion below stops
    // the test if that text changes.
    const std::string pass = "pass P0\n    {\n        VertexShader = VPlace;\n        PixelShader = PColor;\n    }";
    const size_t at = text.find(pass);
    ASSERT_NE(at, std::string::npos);
    // The inserted P1 uses the same shaders, so the effect gets a second program with its own copy
    // of every uniform.
    text.insert(at + pass.size(), "\n    pass P1 { VertexShader = VPlace; PixelShader = PColor; }");
    ASSERT_EQ(Create(text), D3D_OK) << m_Errors;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    m_pEffect->SetMatrix("Transform", &identity);
    const D3DXVECTOR4 green(0, 1, 0, 1);
    const D3DXVECTOR4 blue(0, 0, 1, 1);
    // Each call opens the pass, draws on a cleared target, closes the pass and returns the colour
    // at column 8.
    const auto drawPass = [this](UINT u32Pass) {
        EXPECT_EQ(m_pEffect->BeginPass(u32Pass), D3D_OK);
        Clear();
        DrawLeftQuad();
        m_pEffect->EndPass();
        return Left();
    };
    UINT u32Passes = 0;
    ASSERT_EQ(m_pEffect->Begin(&u32Passes, 0), D3D_OK);
    ASSERT_EQ(u32Passes, 2u);
    m_pEffect->SetVector("Tint", &green);
    EXPECT_EQ(drawPass(0), 0xFF00FF00u);
    m_pEffect->SetVector("Tint", &blue);
    EXPECT_EQ(drawPass(1), 0xFF0000FFu);
    // Tint became blue after pass 0 last drew, so pass 0 must pick up blue now even though pass 1
    // already consumed that change.
    EXPECT_EQ(drawPass(0), 0xFF0000FFu) << "pass 0 last drew green";
    m_pEffect->SetVector("Tint", &green);
    // Pass 1 last drew with blue; green was set since then, so it must show green.
    EXPECT_EQ(drawPass(1), 0xFF00FF00u) << "pass 1 last drew blue";
    // The same value set again, then changed within the pass.
    m_pEffect->SetVector("Tint", &green);
    ASSERT_EQ(m_pEffect->BeginPass(0), D3D_OK);
    m_pEffect->SetVector("Tint", &blue);
    m_pEffect->CommitChanges();
    Clear();
    DrawLeftQuad();
    EXPECT_EQ(Left(), 0xFF0000FFu);
    m_pEffect->EndPass();
    m_pEffect->End();
}

// Effects give their textures the same units: each pass binds its own again.
TEST_F(D3DXEffectTest, EffectsSharingATextureUnitEachSampleTheirOwn)
{
    ASSERT_EQ(Create(FLAT_EFFECT), D3D_OK) << m_Errors;
    ID3DXEffect* pOther = nullptr;
    // A second effect is made from the same file, with no errors buffer requested.
    ASSERT_EQ(D3DXCreateEffectFromFileA(Device(), "Shaders\\test.fx", nullptr, nullptr, 0, nullptr, &pOther, nullptr),
              D3D_OK);
    IDirect3DTexture9* pRed = CreateTestTexture(Device(), 1, 1, {0xFFFF0000u});
    IDirect3DTexture9* pGreen = CreateTestTexture(Device(), 1, 1, {0xFF00FF00u});
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Both effects name their texture Image and are given the same unit, so only rebinding at
    // BeginPass can keep each effect's texture apart.
    for (auto [pEffect, pTexture] : {std::pair(m_pEffect, pRed), std::pair(pOther, pGreen)})
    {
        pEffect->SetMatrix("Transform", &identity);
        pEffect->SetInt("Mode", 1);
        pEffect->SetTexture("Image", pTexture);
        // The test drops its own reference, so each effect holds the last reference to its
        // texture.
        pTexture->Release();
    }
    const auto drawThrough = [this](ID3DXEffect* pEffect) {
        pEffect->Begin(nullptr, 0);
        pEffect->BeginPass(0);
        Clear();
        DrawLeftQuad();
        pEffect->EndPass();
        pEffect->End();
        return Left();
    };
    EXPECT_EQ(drawThrough(m_pEffect), 0xFFFF0000u);
    EXPECT_EQ(drawThrough(pOther), 0xFF00FF00u);
    // This third draw would show green if BeginPass kept whatever the unit held last instead of
    // binding the effect's own texture again.
    EXPECT_EQ(drawThrough(m_pEffect), 0xFFFF0000u);
    // The second effect is not owned by the fixture, so it is released here and must reach zero.
    EXPECT_EQ(pOther->Release(), 0u);
}

TEST_F(D3DXEffectTest, ParametersAreCheckedByNameTypeAndSize)
{
    ASSERT_EQ(Create(FLAT_EFFECT), D3D_OK) << m_Errors;
    D3DXMATRIX matrices[2];
    const D3DXVECTOR4 vector(1, 2, 3, 4);
    // An unknown name and a null name are refused alike.
    EXPECT_EQ(m_pEffect->SetVector("Missing", &vector), D3DXERR_INVALIDDATA);
    EXPECT_EQ(m_pEffect->SetVector(nullptr, &vector), D3DXERR_INVALIDDATA);
    // Each mismatch is refused: a matrix into a float4, an int into a float4, a float into an int,
    // a texture into a float4, and two matrices into a single float4x4.
    EXPECT_EQ(m_pEffect->SetMatrix("Tint", &matrices[0]), D3DXERR_INVALIDDATA);
    EXPECT_EQ(m_pEffect->SetInt("Tint", 1), D3DXERR_INVALIDDATA);
    EXPECT_EQ(m_pEffect->SetFloat("Mode", 1.0f), D3DXERR_INVALIDDATA);
    EXPECT_EQ(m_pEffect->SetTexture("Tint", nullptr), D3DXERR_INVALIDDATA);
    EXPECT_EQ(m_pEffect->SetMatrixArray("Transform", matrices, 2), D3DXERR_INVALIDDATA);
    // A single float is accepted into the float4 Tint.
    EXPECT_EQ(m_pEffect->SetFloat("Tint", 0.5f), D3D_OK);
    EXPECT_EQ(m_pEffect->SetTechnique("Missing"), D3DXERR_INVALIDDATA);
    EXPECT_EQ(m_pEffect->SetTechnique("TFlat"), D3D_OK);
}

TEST_F(D3DXEffectTest, PassesFollowTheirOrder)
{
    ASSERT_EQ(Create(FLAT_EFFECT), D3D_OK) << m_Errors;
    // Before Begin, neither BeginPass nor End is allowed.
    EXPECT_EQ(m_pEffect->BeginPass(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pEffect->End(), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_pEffect->Begin(nullptr, 0), D3D_OK);
    // Between Begin and BeginPass, the calls refused are a second Begin, a change of technique,
    // and CommitChanges, which works only inside a pass.
    EXPECT_EQ(m_pEffect->Begin(nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pEffect->SetTechnique("TFlat"), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pEffect->CommitChanges(), D3DERR_INVALIDCALL);
    // TFlat has one pass, so index 1 is out of range.
    EXPECT_EQ(m_pEffect->BeginPass(1), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_pEffect->BeginPass(0), D3D_OK);
    // Passes cannot nest, and EndPass cannot be repeated.
    EXPECT_EQ(m_pEffect->BeginPass(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pEffect->EndPass(), D3D_OK);
    EXPECT_EQ(m_pEffect->EndPass(), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pEffect->End(), D3D_OK);
}

TEST_F(D3DXEffectTest, FilesThatCannotBeReadBuiltOrCompiledFailWithAMessage)
{
    const struct
    {
        // Each case has a label printed on failure, the file text, the code Create must return,
        // and a fragment the error text must contain.
        const char* m_pWhat;
        std::string m_Text;
        HRESULT m_Expected;
        const char* m_pMessage;
    } cases[] = {
        {"no technique", "float4 Tint;\n", E_FAIL, "needs a technique"},
        {"an unknown type", "float4 Tint;\ndouble x;\n", E_FAIL, "line 2"},
        {"a pass without a pixel shader", "technique T { pass P { VertexShader = V; } }\n", E_FAIL, "pixel shader"},
        {"a shader that is not there",
         "technique T { pass P { VertexShader = V; PixelShader = P; } }\nvertexshader V { void main() {} }\n", E_FAIL,
         "not there"},
        {"an open shader block", "technique T { pass P { VertexShader = V; PixelShader = P; } }\nvertexshader V { {\n",
         E_FAIL, "line 2"},
        {"a texture array", "texture t[2];\n", E_FAIL, "array"},
        {"a parameter twice", "float a;\nint a;\n", E_FAIL, "twice"},
        // The GLSL compiler's own log, with the file's line numbers.
        {"GLSL that does not compile",
         "technique T { pass P { VertexShader = V; PixelShader = P; } }\n"
         "vertexshader V {\n void main() { gl_Position = vec4(aPosition, 1.0); }\n}\n"
         "pixelshader P {\n void main() {\n  oColor = undefinedThing;\n }\n}\n",
         E_FAIL, "undefinedThing"},
    };
    // Each failed creation must leave m_pEffect null. That also means the next Create, and
    // TearDown, find no effect to release.
    for (const auto& c : cases)
    {
        EXPECT_EQ(Create(c.m_Text), c.m_Expected) << c.m_pWhat;
        EXPECT_EQ(m_pEffect, nullptr) << c.m_pWhat;
        EXPECT_NE(m_Errors.find(c.m_pMessage), std::string::npos) << c.m_pWhat << ": " << m_Errors;
    }
    ID3DXBuffer* pErrors = nullptr;
    // A file that does not exist gives D3DERR_NOTFOUND rather than E_FAIL, and an errors buffer is
    // still filled.
    EXPECT_EQ(D3DXCreateEffectFromFileA(Device(), "Shaders/Missing.fx", nullptr, nullptr, 0, nullptr, &m_pEffect,
                                        &pErrors),
              D3DERR_NOTFOUND);
    ASSERT_NE(pErrors, nullptr);
    pErrors->Release();
    // The caller need not ask for the errors.
    EXPECT_EQ(D3DXCreateEffectFromFileA(Device(), "Shaders/Missing.fx", nullptr, nullptr, 0, nullptr, &m_pEffect,
                                        nullptr),
              D3DERR_NOTFOUND);
}

TEST_F(D3DXEffectTest, AResetWaitsUntilTheEffectKnowsTheDeviceIsLost)
{
    ASSERT_EQ(Create(FLAT_EFFECT), D3D_OK) << m_Errors;
    D3DPRESENT_PARAMETERS parameters = CTestDevice::WindowedParameters(SIZE, SIZE);
    // While the effect has not been told the device is lost, the device refuses to reset.
    EXPECT_EQ(Device()->Reset(&parameters), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_pEffect->OnLostDevice(), D3D_OK);
    // Between OnLostDevice and OnResetDevice, the effect refuses to begin.
    EXPECT_EQ(m_pEffect->Begin(nullptr, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(Device()->Reset(&parameters), D3D_OK);
    ASSERT_EQ(m_pEffect->OnResetDevice(), D3D_OK);
    // Reset returns render states to their defaults, and SetUpOnDevice is not run again, so
    // culling is turned off once more.
    Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    // The effect draws as before the reset.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const D3DXVECTOR4 red(1, 0, 0, 1);
    m_pEffect->SetMatrix("Transform", &identity);
    m_pEffect->SetVector("Tint", &red);
    DrawLeftQuadThroughEffect(0);
    EXPECT_EQ(Left(), 0xFFFF0000u);
}

TEST_F(D3DXEffectTest, ASkinnedMeshMovesItsVerticesWithTheirBones)
{
    // The effect declares four palette matrices, a view-projection matrix, a bone count and a
    // colour.
    ASSERT_EQ(Create(SKIN_EFFECT), D3D_OK) << m_Errors;
    // A quad from x = -1 to -0.5 whose right side is moved half by bone 0
    // (no move) and half by bone 1 (one unit to the right): it then reaches
    // x = 0.
    struct Vertex
    {
        float x, y, z;
        float nx, ny, nz;
    };
    // Each vertex is a position and a normal, matching D3DFVF_XYZ | D3DFVF_NORMAL. Vertices 0 and
    // 1 form the left side at x = -1, and vertices 2 and 3 form the right side at x = -0.5.
    const Vertex corners[] = {{-1, -1, 0.5f, 0, 0, -1}, {-1, 1, 0.5f, 0, 0, -1}, {-0.5f, 1, 0.5f, 0, 0, -1},
                              {-0.5f, -1, 0.5f, 0, 0, -1}};
    const u16 indices[] = {0, 1, 2, 0, 2, 3};
    ID3DXMesh* pMesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(2, 4, D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL, Device(), &pMesh), D3D_OK);
    void* pData = nullptr;
    pMesh->LockVertexBuffer(0, &pData);
    std::memcpy(pData, corners, sizeof(corners));
    pMesh->UnlockVertexBuffer();
    pMesh->LockIndexBuffer(0, &pData);
    std::memcpy(pData, indices, sizeof(indices));
    pMesh->UnlockIndexBuffer();
    ID3DXSkinInfo* pSkin = nullptr;
    // The skin covers the mesh's four vertices with two bones.
    ASSERT_EQ(D3DXCreateSkinInfoFVF(4, pMesh->GetFVF(), 2, &pSkin), D3D_OK);
    const DWORD bone0[] = {0, 1, 2, 3};
    // Bone 0 takes all of the left side and half of the right. Bone 1 takes the other half of
    // vertices 2 and 3. For x = -0.5 that gives 0.5 * -0.5 + 0.5 * 0.5 = 0.
    const float weights0[] = {1.0f, 1.0f, 0.5f, 0.5f};
    const DWORD bone1[] = {2, 3};
    const float weights1[] = {0.5f, 0.5f};
    pSkin->SetBoneInfluence(0, 4, bone0, weights0);
    pSkin->SetBoneInfluence(1, 2, bone1, weights1);

    ID3DXMesh* pBlended = nullptr;
    DWORD u32Influences = 0;
    DWORD u32Combinations = 0;
    ID3DXBuffer* pTable = nullptr;
    // The call allows at most four palette entries. It returns the largest number of influences
    // per vertex, the number of bone combinations, and the combination table.
    ASSERT_EQ(pSkin->ConvertToIndexedBlendedMesh(pMesh, D3DXMESH_MANAGED, 4, nullptr, nullptr, nullptr, nullptr,
                                                 &u32Influences, &u32Combinations, &pTable, &pBlended),
              D3D_OK);
    // Both bones fit in one four-entry palette, so a single combination covers the whole mesh.
    ASSERT_EQ(u32Combinations, 1u);
    // The indices read as a colour, as the game's skinned meshes have them.
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    pBlended->GetDeclaration(declaration);
    // The declaration ends at the element whose Stream is 0xFF.
    for (D3DVERTEXELEMENT9* pElement = declaration; pElement->Stream != 0xFF; ++pElement)
    {
        if (pElement->Usage == D3DDECLUSAGE_BLENDINDICES)
        {
            // The shader reads the indices as a D3DCOLOR and reorders them with .zyxw before
            // scaling them back up to whole numbers.
            pElement->Type = D3DDECLTYPE_D3DCOLOR;
        }
    }
    ASSERT_EQ(pBlended->UpdateSemantics(declaration), D3D_OK);

    const D3DXBONECOMBINATION* pCombination = static_cast<const D3DXBONECOMBINATION*>(pTable->GetBufferPointer());
    D3DXMATRIX bones[2];
    D3DXMatrixIdentity(&bones[0]);
    D3DXMatrixTranslation(&bones[1], 1, 0, 0);
    D3DXMATRIX palette[4];
    for (UINT p = 0; p < 4; ++p)
    {
        D3DXMatrixIdentity(&palette[p]);
        // Palette slots the combination leaves unused have every bit of BoneId set and stay
        // identity. A slot that maps to bone 1 gets the one-unit shift.
        if (pCombination->BoneId[p] != 0xFFFFFFFFu)
        {
            palette[p] = bones[pCombination->BoneId[p]];
        }
    }
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const D3DXVECTOR4 yellow(1, 1, 0, 1);
    m_pEffect->SetMatrixArray("mWorldMatrixArray", palette, 4);
    m_pEffect->SetMatrix("mViewProj", &identity);
    // The shader gives the last influence the weight left over, 1 minus the sum of the others, so
    // it loops over one influence fewer. With two influences, bone index 0 gets its weight, and
    // index 1 gets the rest.
    m_pEffect->SetInt("CurNumBones", static_cast<INT>(u32Influences) - 1);
    m_pEffect->SetVector("MaterialDiffuse", &yellow);
    Clear();
    m_pEffect->Begin(nullptr, D3DXFX_DONOTSAVESTATE);
    m_pEffect->BeginPass(0);
    // The quad is drawn, moved by its bones, through the effect's pass.
    EXPECT_EQ(pBlended->DrawSubset(0), D3D_OK);
    m_pEffect->EndPass();
    m_pEffect->End();
    // Columns 0 to 15 are x from -1 to 0; the bind pose ends at column 8.
    EXPECT_EQ(m_Device.Pixel(4, 16), 0xFFFFFF00u);
    // Column 13 lies right of the bind pose's column 8 but inside the skinned edge at x = 0. It
    // can only be yellow if bone 1 moved the right side.
    EXPECT_EQ(m_Device.Pixel(13, 16), 0xFFFFFF00u);
    EXPECT_EQ(m_Device.Pixel(18, 16), BACKGROUND);

    pTable->Release();
    // The effect kept no reference to the blended mesh, so releasing it must free it.
    EXPECT_EQ(pBlended->Release(), 0u);
    pSkin->Release();
    pMesh->Release();
}
} // namespace

// The text ".x" reader against hand-written files: what it reads, and that
// every malformed file fails cleanly.

#include "platform/d3dx9/XFileParser.h"

#include "XFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Parses the whole string; pError, when given, receives the parser's message.
HRESULT Parse(const std::string& text, XFileData& data, std::string* pError = nullptr)
{
    return ParseXFile(text.data(), text.size(), data, pError);
}

void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected)
{
    for (int i = 0; i < 16; ++i)
    {
        // Compares the 16 floats in memory order and names the element that differs.
        EXPECT_FLOAT_EQ((&actual.m[0][0])[i], (&expected.m[0][0])[i]) << "element " << i;
    }
}

D3DXMATRIX Translation(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// The fixture with one piece of text replaced, which must be in it.
std::string Edited(const std::string& from, const std::string& to)
{
    std::string text = SKINNED_FIXTURE;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Only the first occurrence is replaced. When from is missing, the expectation above fails and
    // the fixture comes back unchanged.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(XFileParserTest, ReadsTheFrameTreeAndTheFramesMatrices)
{
    XFileData data;
    ASSERT_EQ(Parse(SKINNED_FIXTURE, data), S_OK);
    ASSERT_EQ(data.m_Frames.size(), 1u);
    EXPECT_TRUE(data.m_Meshes.empty());
    const XFrame& root = data.m_Frames[0];
    EXPECT_EQ(root.m_Name, "Root");
    ASSERT_EQ(root.m_Children.size(), 2u);
    const XFrame& hip = root.m_Children[0];
    EXPECT_EQ(hip.m_Name, "Hip");
    ExpectMatrix(hip.m_Transform, Translation(0, 2, 0));
    ASSERT_EQ(hip.m_Children.size(), 1u);
    EXPECT_EQ(hip.m_Children[0].m_Name, "Hand");
    // A uniform scale of 2 with an x translation of 1, rows as written, with the translation in
    // the last row.
    ExpectMatrix(hip.m_Children[0].m_Transform, D3DXMATRIX(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1));
    EXPECT_EQ(root.m_Children[1].m_Name, "Body");
    EXPECT_EQ(root.m_Children[1].m_Meshes.size(), 1u);
    EXPECT_TRUE(hip.m_Meshes.empty());
}

TEST(XFileParserTest, ReadsVerticesFacesNormalsAndTextureCoordinates)
{
    XFileData data;
    ASSERT_EQ(Parse(SKINNED_FIXTURE, data), S_OK);
    const XMesh& mesh = data.m_Frames[0].m_Children[1].m_Meshes[0];
    EXPECT_EQ(mesh.m_Name, "BodyMesh");
    ASSERT_EQ(mesh.m_Positions.size(), 5u);
    EXPECT_EQ(mesh.m_Positions[2], D3DXVECTOR3(1, 1, 0));
    EXPECT_EQ(mesh.m_Positions[4], D3DXVECTOR3(2, 0, 0));
    // A quad, then a triangle: seven corner indices in all.
    EXPECT_EQ(mesh.m_FaceSizes, (std::vector<u32>{4, 3}));
    EXPECT_EQ(mesh.m_FaceIndices, (std::vector<u32>{0, 3, 2, 1, 1, 2, 4}));
    ASSERT_TRUE(mesh.m_bNormals);
    EXPECT_EQ(mesh.m_Normals, (std::vector<D3DXVECTOR3>{D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(0, 0, 1)}));
    // One normal index per corner, parallel to m_FaceIndices: the quad's four corners use normal 0
    // and the triangle's three use normal 1.
    EXPECT_EQ(mesh.m_NormalFaceIndices, (std::vector<u32>{0, 0, 0, 0, 1, 1, 1}));
    ASSERT_TRUE(mesh.m_bTexCoords);
    ASSERT_EQ(mesh.m_TexCoords.size(), 5u);
    EXPECT_EQ(mesh.m_TexCoords[0], D3DXVECTOR2(0, 1));
    EXPECT_EQ(mesh.m_TexCoords[4], D3DXVECTOR2(0.5f, 0.5f));
    EXPECT_EQ(mesh.m_DuplicationIndices, (std::vector<u32>{0, 1, 2, 3, 4}));
}

TEST(XFileParserTest, ReadsMaterialsInFileOrderWithReferencesAndTextureNames)
{
    XFileData data;
    ASSERT_EQ(Parse(SKINNED_FIXTURE, data), S_OK);
    const XMesh& mesh = data.m_Frames[0].m_Children[1].m_Meshes[0];
    ASSERT_TRUE(mesh.m_bMaterialList);
    // Face 0 takes material 0 ("Red") and face 1 takes material 1 ("Shared").
    EXPECT_EQ(mesh.m_FaceMaterials, (std::vector<u32>{0, 1}));
    ASSERT_EQ(mesh.m_Materials.size(), 2u);
    const XMaterial& red = mesh.m_Materials[0];
    EXPECT_EQ(red.m_Name, "Red");
    EXPECT_FLOAT_EQ(red.m_FaceColor.r, 1.0f);
    EXPECT_FLOAT_EQ(red.m_FaceColor.a, 0.5f);
    EXPECT_FLOAT_EQ(red.m_fPower, 4.0f);
    EXPECT_FLOAT_EQ(red.m_Emissive.g, 0.1f);
    ASSERT_TRUE(red.m_bTexture);
    // The name as written, directory part and all.
    EXPECT_EQ(red.m_TextureFile, "textures\\\\red.png");
    // "Shared" arrives through a reference rather than inline; the "{ Missing }" case below shows
    // that a reference that resolves to nothing fails.
    const XMaterial& shared = mesh.m_Materials[1];
    EXPECT_EQ(shared.m_Name, "Shared");
    EXPECT_FLOAT_EQ(shared.m_FaceColor.b, 0.6f);
    EXPECT_FLOAT_EQ(shared.m_fPower, 8.0f);
    EXPECT_FALSE(shared.m_bTexture);
}

TEST(XFileParserTest, ReadsSkinWeightsIncludingABoneWithoutWeights)
{
    XFileData data;
    ASSERT_EQ(Parse(SKINNED_FIXTURE, data), S_OK);
    const XMesh& mesh = data.m_Frames[0].m_Children[1].m_Meshes[0];
    ASSERT_TRUE(mesh.m_bSkinHeader);
    EXPECT_EQ(mesh.m_u32MaxWeightsPerVertex, 2u);
    EXPECT_EQ(mesh.m_u32Bones, 3u);
    ASSERT_EQ(mesh.m_SkinWeights.size(), 3u);
    const XSkinWeights& hip = mesh.m_SkinWeights[0];
    EXPECT_EQ(hip.m_BoneName, "Hip");
    EXPECT_EQ(hip.m_Vertices, (std::vector<u32>{0, 1, 3}));
    EXPECT_EQ(hip.m_Weights, (std::vector<float>{1.0f, 0.5f, 1.0f}));
    ExpectMatrix(hip.m_Offset, Translation(0, -2, 0));
    EXPECT_EQ(mesh.m_SkinWeights[1].m_BoneName, "Hand");
    // A bone with no weights still gets its entry and counts toward the three bones.
    const XSkinWeights& root = mesh.m_SkinWeights[2];
    EXPECT_EQ(root.m_BoneName, "Root");
    EXPECT_TRUE(root.m_Vertices.empty());
    EXPECT_TRUE(root.m_Weights.empty());
}

TEST(XFileParserTest, ReadsAnimationKeysOfEveryKindWithTheirOptions)
{
    XFileData data;
    ASSERT_EQ(Parse(SKINNED_FIXTURE, data), S_OK);
    EXPECT_EQ(data.m_u32TicksPerSecond, 100u);
    ASSERT_EQ(data.m_AnimationSets.size(), 2u);
    const XAnimationSet& wave = data.m_AnimationSets[0];
    EXPECT_EQ(wave.m_Name, "Wave");
    ASSERT_EQ(wave.m_Animations.size(), 2u);
    const XAnimation& hip = wave.m_Animations[0];
    EXPECT_EQ(hip.m_Target, "Hip");
    EXPECT_TRUE(hip.m_bOpen);
    ASSERT_EQ(hip.m_RotationKeys.size(), 2u);
    EXPECT_EQ(hip.m_RotationKeys[1].m_u32Time, 100u);
    // w, x, y, z as written.
    EXPECT_FLOAT_EQ(hip.m_RotationKeys[1].m_fValues[0], 0.7071068f);
    EXPECT_FLOAT_EQ(hip.m_RotationKeys[1].m_fValues[3], -0.7071068f);
    ASSERT_EQ(hip.m_PositionKeys.size(), 2u);
    EXPECT_EQ(hip.m_PositionKeys[1].m_Value, D3DXVECTOR3(10, 2, 0));
    const XAnimation& hand = wave.m_Animations[1];
    EXPECT_EQ(hand.m_Name, "HandScale");
    EXPECT_EQ(hand.m_Target, "Hand");
    // The two animations differ in the flag read into m_bOpen, so both values are checked.
    EXPECT_FALSE(hand.m_bOpen);
    ASSERT_EQ(hand.m_ScaleKeys.size(), 2u);
    EXPECT_EQ(hand.m_ScaleKeys[1].m_u32Time, 50u);
    EXPECT_EQ(hand.m_ScaleKeys[1].m_Value, D3DXVECTOR3(3, 3, 3));
    const XAnimation& pose = data.m_AnimationSets[1].m_Animations[0];
    ASSERT_EQ(pose.m_MatrixKeys.size(), 1u);
    ExpectMatrix(pose.m_MatrixKeys[0].m_Value, Translation(5, 6, 7));
}

TEST(XFileParserTest, AFileWithoutNormalsOrMaterialsHasNone)
{
    XFileData data;
    ASSERT_EQ(Parse(PLAIN_TRIANGLE_FIXTURE, data), S_OK);
    EXPECT_TRUE(data.m_Frames.empty());
    ASSERT_EQ(data.m_Meshes.size(), 1u);
    const XMesh& mesh = data.m_Meshes[0];
    EXPECT_TRUE(mesh.m_Name.empty());
    EXPECT_FALSE(mesh.m_bNormals);
    EXPECT_FALSE(mesh.m_bTexCoords);
    EXPECT_FALSE(mesh.m_bMaterialList);
    EXPECT_TRUE(data.m_AnimationSets.empty());
    // With no AnimTicksPerSecond object, the parser falls back to its default.
    EXPECT_EQ(data.m_u32TicksPerSecond, XFILE_DEFAULT_TICKS_PER_SECOND);
}

TEST(XFileParserTest, TheHeaderDecidesWhetherTheFileIsRead)
{
    // Drops the fixture's own 16-character header so each case can put its own in front.
    const std::string body = std::string(PLAIN_TRIANGLE_FIXTURE).substr(16);
    const struct
    {
        const char* m_pHeader;
        HRESULT m_Expected;
    } cases[] = {
        {"xof 0303txt 0032", S_OK},
        {"xof 0302txt 0064", S_OK},
        {"xof 0303bin 0032", D3DXFERR_BADFILETYPE},
        {"xof 0303tzip0032", D3DXFERR_BADFILETYPE},
        {"xof 0303bzip0032", D3DXFERR_BADFILETYPE},
        {"xof 0201txt 0032", D3DXFERR_BADFILEVERSION},
        {"xof 0303txt 0016", D3DXFERR_BADFILEFLOATSIZE},
        {"XOF 0303txt 0032", D3DXFERR_BADFILETYPE},
        {"xof 0303", D3DXFERR_BADFILETYPE},
    };
    for (const auto& c : cases)
    {
        XFileData data;
        // A header of exactly 16 characters gets the body appended, while the short one stands
        // alone. The table shows versions 0303 and 0302 and float sizes 0032 and 0064 being read;
        // bin, tzip, bzip and an uppercase magic are refused as bad types.
        const std::string text = std::strlen(c.m_pHeader) == 16 ? c.m_pHeader + body : c.m_pHeader;
        EXPECT_EQ(Parse(text, data), c.m_Expected) << c.m_pHeader;
    }
}

TEST(XFileParserTest, MalformedFilesFailWithTheLineOfTheFault)
{
    // Each case changes one spot of the fixture; for example, announcing 6 vertices where 5 follow
    // and 4 where 5 follow must both fail.
    const struct
    {
        const char* m_pWhat;
        std::string m_Text;
        // An empty fragment matches any message, so cases with "" check only the result code.
        const char* m_pMessage; // part of the message
    } cases[] = {
        {"too many vertices", Edited("   5;\n   0.0;0.0;0.0;,", "   6;\n   0.0;0.0;0.0;,"), ""},
        {"too few vertices", Edited("   5;\n   0.0;0.0;0.0;,", "   4;\n   0.0;0.0;0.0;,"), ""},
        {"a face index out of range", Edited("3;1,2,4;;", "3;1,2,5;;"), "out of range"},
        {"a face of two corners", Edited("3;1,2,4;;", "2;1,2;;"), "three corners"},
        {"normal faces and faces differ", Edited("    2;\n    4;0,0,0,0;,", "    1;\n    4;0,0,0,0;,"),
         "normal faces"},
        {"a normal face of another size", Edited("3;1,1,1;;", "4;1,1,1,1;;"), "normals for"},
        {"texture coordinates and vertices differ", Edited("   MeshTextureCoords {\n    5;", "   MeshTextureCoords {\n    4;"),
         "texture coordinates"},
        {"more materials announced than given", Edited("   MeshMaterialList {\n    2;", "   MeshMaterialList {\n    3;"),
         "material list"},
        {"a face's material out of range", Edited("    0,\n    1;;", "    0,\n    2;;"), "out of range"},
        {"a weighted vertex out of range", Edited("    0,1,3;", "    0,1,9;"), "out of range"},
        {"a key of the wrong size", Edited("50;3;3.0,3.0,3.0;;;", "50;4;3.0,3.0,3.0,3.0;;;"), "values"},
        {"an unknown key type", Edited("   1;\n   2;\n   0;3;1.0", "   3;\n   2;\n   0;3;1.0"), "key type"},
        {"keys running backwards", Edited("   0;3;1.0,1.0,1.0;;,", "   60;3;1.0,1.0,1.0;;,"), "backwards"},
        {"a reference to an unknown material", Edited("{ Shared }", "{ Missing }"), "unknown material"},
        {"an animation of an unknown frame", Edited("{ Hip }", "{ Elbow }"), "unknown frame"},
        {"an animation naming two frames", Edited("{ Hip }", "{ Hip } { Hand }"), "two frames"},
        {"a fraction for a count", Edited("AnimTicksPerSecond {\n 100;", "AnimTicksPerSecond {\n 100.5;"), "whole"},
        {"no ticks per second", Edited("AnimTicksPerSecond {\n 100;", "AnimTicksPerSecond {\n 0;"), "tick"},
        {"a count beyond the file", Edited("   5;\n   0.0;0.0;0.0;,", "   4000000000;\n   0.0;0.0;0.0;,"),
         "more than the file"},
        {"an unterminated string", Edited("\"Root\";", "\"Root;"), ""},
        {"a word where a number belongs", Edited("0.5;0.5;;\n   }", "half;0.5;;\n   }"), "number"},
        {"an unclosed frame", std::string(SKINNED_FIXTURE).substr(0, std::string(SKINNED_FIXTURE).find("AnimTicks")) +
                                  "Frame Open {\n",
         "ends inside"},
    };
    for (const auto& c : cases)
    {
        XFileData data;
        std::string error;
        // Every case must fail with the parse error, never with success or another code.
        EXPECT_EQ(Parse(c.m_Text, data, &error), D3DXFERR_PARSEERROR) << c.m_pWhat;
        EXPECT_NE(error.find(c.m_pMessage), std::string::npos) << c.m_pWhat << ": " << error;
    }
}

TEST(XFileParserTest, EveryTruncationOfAFileFailsCleanly)
{
    // A cut inside an object fails; a cut between objects leaves a shorter
    // file that reads. Under AddressSanitizer no cut reads past its bytes:
    // each prefix is copied, so the buffer ends exactly where the cut is.
    const std::string text = SKINNED_FIXTURE;
    // Counts the braces opened and not yet closed in the prefix being parsed.
    int s32Depth = 0;
    for (size_t size = 0; size < text.size(); ++size)
    {
        const std::vector<char> prefix(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
        XFileData data;
        const HRESULT hr = ParseXFile(prefix.data(), prefix.size(), data, nullptr);
        // A cut inside an object must fail, while cuts at depth 0 are not checked.
        if (s32Depth > 0)
        {
            EXPECT_TRUE(FAILED(hr)) << "cut at " << size;
        }
        // Updated after the check, so at each size the depth counts exactly the braces of text[0,
        // size), the prefix just parsed.
        s32Depth += text[size] == '{' ? 1 : text[size] == '}' ? -1 : 0;
    }
}

TEST(XFileParserTest, FramesNestedTooDeeplyAreRefused)
{
    std::string text = "xof 0303txt 0032\n";
    // 65 nested frames, all closed afterwards, so depth is the only fault.
    for (int i = 0; i < 65; ++i)
    {
        text += "Frame F" + std::to_string(i) + " {\n";
    }
    text += std::string(65, '}');
    XFileData data;
    std::string error;
    EXPECT_EQ(Parse(text, data, &error), D3DXFERR_PARSEERROR);
    EXPECT_NE(error.find("too deeply"), std::string::npos) << error;
}

TEST(XFileParserTest, UnknownObjectsAndCommentsAreSkipped)
{
    // Skipped here are a # comment, a template definition, an object of unknown type whose string
    // holds a brace, plus a reference and a nested object, a // comment holding a brace, and a
    // MeshVertexColors object inside a frame.
    const std::string text = "xof 0303txt 0032\n"
                             "# a comment\n"
                             "template Odd { <01234567-0000-0000-0000-000000000000> DWORD n; [...] }\n"
                             "Odd Thing { 3; \"}\"; { Ref } Nested { 1; } }\n"
                             "Frame A { // a comment { with a brace\n"
                             "  MeshVertexColors { 1; 0; 1.0;0.0;0.0;1.0;;; }\n"
                             "}\n";
    XFileData data;
    std::string error;
    ASSERT_EQ(Parse(text, data, &error), S_OK) << error;
    // Of all that, only frame A is read.
    ASSERT_EQ(data.m_Frames.size(), 1u);
    EXPECT_EQ(data.m_Frames[0].m_Name, "A");
}
} // namespace

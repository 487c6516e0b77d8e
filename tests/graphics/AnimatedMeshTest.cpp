// Animated meshes: their blocks, the tree their allocator builds from a ".x"
// file, skinning set-up, merged animation files, the polygon list, and what
// a display-mode change keeps and renews.

#include "GraphicsFixture.h"

#include "../platform/d3dx9/XFixtures.h"
#include "app/Game.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/MeshContainer.h"
#include "graphics/MeshFrame.h"
#include "graphics/Texture.h"
#include "platform/d3dx9/D3DX9.h"
#include "support/ImageBytes.h"

#include <set>
#include <sstream>

namespace
{
class AnimatedMeshTest : public GraphicsFixture
{
protected:
    void TearDown() override
    {
        // The asset registry and the mesh archive are emptied before the base fixture's tear-down,
        // so no loaded mesh or open pack carries into the next test.
        g_AssetRegistry.Clear();
        g_MeshesPack.Close();
        GraphicsFixture::TearDown();
    }

    // "Meshes.zip" holding these entries, opened as the game opens it.
    void PackMeshes(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        CZipWriter writer;
        for (const auto& [name, bytes] : entries)
        {
            writer.AddEntry(name, bytes);
        }
        // The archive is written into the fixture's folder under the exact name the game asks for,
        // and a failed write stops the test before Open runs.
        ASSERT_TRUE(writer.WriteFile(m_Folder.Path() + "/Meshes.zip"));
        g_MeshesPack.Open("Meshes.zip");
    }

    CAnimatedMesh* LoadMesh(const std::string& block, const char* pName)
    {
        // The block is parsed as a script, and the mesh is then looked up by its block name, so a
        // block that failed to load gives a null pointer to the caller.
        LoadScript<CAnimatedMesh>(block);
        return Find<CAnimatedMesh>(pName);
    }

    static MeshFrame* FindFrame(const CAnimatedMesh* pMesh, const char* pName)
    {
        // D3DXFrameFind searches the whole tree by name and gives null when no frame matches; the
        // cast relies on the mesh's allocator building each frame as a MeshFrame.
        return static_cast<MeshFrame*>(D3DXFrameFind(pMesh->m_pRootFrame, pName));
    }

    static std::vector<std::string> SetNames(ID3DXAnimationController* pController)
    {
        std::vector<std::string> names;
        // The sets are listed in the controller's own index order, which is the order the merge
        // tests compare against.
        for (UINT i = 0; i < pController->GetNumAnimationSets(); ++i)
        {
            ID3DXAnimationSet* pSet = nullptr;
            pController->GetAnimationSet(i, &pSet);
            // The name is copied into a std::string before Release drops the reference that
            // GetAnimationSet added.
            names.push_back(pSet->GetName());
            pSet->Release();
        }
        return names;
    }
};

const char* const TRIANGLE_MESH = R"(
 Mesh Tri {
  3;
  0.0;0.0;0.0;,
  0.0;1.0;0.0;,
  1.0;0.0;0.0;;
  1;
  3;0,1,2;;
 }
)";

// A frame "Root", with a triangle when asked, and per name a set that
// moves Root to (1, y, 3); y is 10 times the name's letter's place in the
// alphabet plus its digit ("C0" gives 20), so that each set is known by its
// pose.
std::string SetsFile(const std::vector<std::string>& sets, bool bMesh)
{
    std::ostringstream file;
    // Root is closed before any set is written, so the sets are top-level objects whose Animation
    // blocks refer to Root by name.
    file << "xof 0303txt 0032\nFrame Root {\n" << (bMesh ? TRIANGLE_MESH : "") << "}\n";
    for (const std::string& set : sets)
    {
        // For "B2" this gives 10 * 1 + 2 = 12, and for "A0" it gives 0, so no two sets with
        // different names share a pose.
        const int s32Y = 10 * (set[0] - 'A') + (set[1] - '0');
        file << "AnimationSet " << set << " {\n Animation {\n  { Root }\n  AnimationKey {\n   2;\n   1;\n"
             << "   0;3;1.0," << s32Y << ".0,3.0;;;\n  }\n }\n}\n";
    }
    return file.str();
}

// A chain of u32Bones frames B0 { B1 { ... } }, each moved one unit along x,
// and a mesh of one triangle per bone, each weighted whole to its bone.
std::string ChainFile(u32 u32Bones)
{
    std::ostringstream file;
    // Three vertices per bone: with 2 bones the list holds 6 vertices, and vertex 4 is (1, 1, 0).
    file << "xof 0303txt 0032\nFrame Body {\n Mesh Strip {\n  " << u32Bones * 3 << ";\n";
    for (u32 i = 0; i < u32Bones * 3; ++i)
    {
        // Vertex i sits at x = i / 3, and its second and third corners step one unit along y and
        // along z, which keeps each triangle from being degenerate.
        file << "  " << i / 3 << ".0;" << (i % 3 == 1 ? 1 : 0) << ".0;" << (i % 3 == 2 ? 1 : 0) << ".0;"
             << (i + 1 < u32Bones * 3 ? ",\n" : ";\n");
    }
    file << "  " << u32Bones << ";\n";
    for (u32 i = 0; i < u32Bones; ++i)
    {
        // Face i uses vertices 3i to 3i+2, so each triangle is owned by exactly one bone.
        file << "  3;" << i * 3 << "," << i * 3 + 1 << "," << i * 3 + 2 << ";" << (i + 1 < u32Bones ? ",\n" : ";\n");
    }
    for (u32 i = 0; i < u32Bones; ++i)
    {
        // Each SkinWeights block gives its three vertices the full weight 1.0, with an offset
        // matrix that moves by -i along x.
        file << "  SkinWeights {\n   \"B" << i << "\";\n   3;\n   " << i * 3 << "," << i * 3 + 1 << ","
             << i * 3 + 2 << ";\n   1.0,1.0,1.0;\n   1,0,0,0, 0,1,0,0, 0,0,1,0, " << -static_cast<int>(i)
             << ",0,0,1;;\n  }\n";
    }
    file << " }\n}\n";
    for (u32 i = 0; i < u32Bones; ++i)
    {
        // The frames are opened without being closed, so each one nests inside the one before it
        // and adds its own one-unit x move.
        file << "Frame B" << i << " {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,0,1;; }\n";
    }
    // The closing braces are written all at once here, one for each frame left open above.
    file << std::string(u32Bones, '}') << "\n";
    return file.str();
}

// The skinned fixture is loaded through a script block, and the test reads the frame tree, the
// mesh container and the blended vertex layout that loading produced.
TEST_F(AnimatedMeshTest, ASkinnedFileGivesBonesPointersTexturesAndABlendedMesh)
{
    // The material names "textures\red.png": the part after the backslash
    // is looked for in the Graphics archive.
    PackGraphics({{"red.png", EncodePng(RgbaPng(1, 1, {0xFFFF0000u}))}});
    PackMeshes({{"skinned.x", SKINNED_FIXTURE}});
    CAnimatedMesh* pMesh = LoadMesh("AnimatedMesh body { asset_type game src skinned.x }", "body");
    ASSERT_NE(pMesh, nullptr);
    EXPECT_TRUE(pMesh->m_bInit);
    EXPECT_TRUE(pMesh->m_bSkinned);
    EXPECT_EQ(pMesh->m_eMeshType, MESH_ANIMATED);
    EXPECT_TRUE(pMesh->IsAnimated());
    // The sets must come back in file order, "Wave" before "Pose".
    EXPECT_EQ(SetNames(pMesh->m_pAnimController), (std::vector<std::string>{"Wave", "Pose"}));

    const MeshContainer* pContainer = static_cast<MeshContainer*>(FindFrame(pMesh, "Body")->pMeshContainer);
    ASSERT_NE(pContainer, nullptr);
    ASSERT_EQ(pContainer->NumMaterials, 2u);
    EXPECT_FLOAT_EQ(pContainer->pMaterials[0].MatD3D.Diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(pContainer->pMaterials[1].MatD3D.Diffuse.b, 0.6f) << "materials stay in file order";
    ASSERT_NE(pContainer->m_ppTextures[0], nullptr);
    EXPECT_EQ(Pixels(pContainer->m_ppTextures[0]), std::vector<u32>{0xFFFF0000u});
    // Only the first material has a texture; the second is expected to have a null slot rather
    // than an empty texture.
    EXPECT_EQ(pContainer->m_ppTextures[1], nullptr);

    // Every bone, weights or not, points at its frame's combined matrix.
    ASSERT_EQ(pContainer->pSkinInfo->GetNumBones(), 3u);
    const char* const bones[] = {"Hip", "Hand", "Root"};
    for (u32 i = 0; i < 3; ++i)
    {
        // The bone order follows the skin info, so bone 2 is "Root", which carries no weights in
        // the fixture yet still gets a pointer.
        EXPECT_EQ(pContainer->m_ppBoneMatrixPtrs[i], &FindFrame(pMesh, bones[i])->m_CombinedTransformationMatrix)
            << bones[i];
    }
    EXPECT_EQ(pContainer->u32NumPaletteEntries, 3u);
    EXPECT_EQ(pContainer->u32NumInfl, 2u);
    EXPECT_FLOAT_EQ(pContainer->m_pBoneOffsetMatrices[1]._41, -1.0f);
    ASSERT_NE(pContainer->m_pOrigMesh, nullptr);
    // The loaded mesh is kept beside the blended mesh that is drawn, rather than being replaced by
    // it.
    EXPECT_NE(pContainer->m_pOrigMesh, pContainer->MeshData.pMesh);
    // The blended mesh: weights and byte indices after the position, read as
    // a colour by the skinning effect, then the normal and one texture
    // coordinate.
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(pContainer->MeshData.pMesh->GetDeclaration(declaration), D3D_OK);
    std::vector<std::pair<int, int>> elements; // usage, type
    // The declaration ends with the D3DDECL_END entry, whose Stream is 0xFF, so the loop stops
    // without reading past it.
    for (const D3DVERTEXELEMENT9* p = declaration; p->Stream != 0xFF; ++p)
    {
        elements.emplace_back(p->Usage, p->Type);
    }
    EXPECT_EQ(elements, (std::vector<std::pair<int, int>>{{D3DDECLUSAGE_POSITION, D3DDECLTYPE_FLOAT3},
                                                           {D3DDECLUSAGE_BLENDWEIGHT, D3DDECLTYPE_FLOAT1},
                                                           {D3DDECLUSAGE_BLENDINDICES, D3DDECLTYPE_D3DCOLOR},
                                                           {D3DDECLUSAGE_NORMAL, D3DDECLTYPE_FLOAT3},
                                                           {D3DDECLUSAGE_TEXCOORD, D3DDECLTYPE_FLOAT2}}));

    // None of the six special bones is in this file; the leaf frames are
    // the named frames without mesh or child.
    EXPECT_EQ(pMesh->m_pRightHandMatrix, nullptr);
    // "Hand" is the only frame here that is named and has neither a mesh nor a child.
    EXPECT_EQ(pMesh->m_LeafFrames, std::vector<MeshFrame*>{FindFrame(pMesh, "Hand")});
    EXPECT_TRUE(pMesh->m_Polygons.empty()) << "no calc_polys";
}

TEST_F(AnimatedMeshTest, TheSixSpecialBonesAreFoundByTheirExactNames)
{
    std::string file = ChainFile(7);
    const char* const names[] = {"Bip01_R_Hand", "Bip01_L_Hand", "Bip01_R_Foot", "Bip01_L_Foot",
                                 "Bip01_Head",   "Bip01_Prop",   "bip01_head"};
    for (u32 i = 0; i < 7; ++i)
    {
        const std::string bone = "B" + std::to_string(i);
        // The trailing quote matches only the bone name inside SkinWeights, and the replacement
        // keeps that quote; the next search starts at the new name, which cannot match again.
        for (size_t at = file.find(bone + "\""); at != std::string::npos; at = file.find(bone + "\"", at))
        {
            file.replace(at, bone.size(), names[i]);
        }
        for (size_t at = file.find("Frame " + bone + " "); at != std::string::npos;
             at = file.find("Frame " + bone + " ", at))
        {
            // The offset of 6 skips "Frame ", and the trailing space keeps "B1" from matching
            // inside a longer frame name.
            file.replace(at + 6, bone.size(), names[i]);
        }
    }
    PackMeshes({{"bip.x", file}});
    CAnimatedMesh* pMesh = LoadMesh("AnimatedMesh bip { asset_type game src bip.x }", "bip");
    ASSERT_NE(pMesh, nullptr);
    D3DXMATRIX* const pointers[] = {pMesh->m_pRightHandMatrix, pMesh->m_pLeftHandMatrix, pMesh->m_pRightFootMatrix,
                                    pMesh->m_pLeftFootMatrix,  pMesh->m_pHeadMatrix,     pMesh->m_pPropMatrix};
    // Only the first six names have a special pointer; the seventh is checked separately below.
    for (u32 i = 0; i < 6; ++i)
    {
        ASSERT_NE(FindFrame(pMesh, names[i]), nullptr) << names[i];
        EXPECT_EQ(pointers[i], &FindFrame(pMesh, names[i])->m_CombinedTransformationMatrix) << names[i];
    }
    EXPECT_EQ(pMesh->m_pHeadMatrix, &FindFrame(pMesh, "Bip01_Head")->m_CombinedTransformationMatrix)
        << "a name in another case is another bone";
}

TEST_F(AnimatedMeshTest, FortyBonesAreDrawnWithPalettesOf26)
{
    PackMeshes({{"chain.x", ChainFile(40)}});
    CAnimatedMesh* pMesh = LoadMesh("AnimatedMesh chain { asset_type game src chain.x }", "chain");
    ASSERT_NE(pMesh, nullptr);
    const MeshContainer* pContainer = static_cast<MeshContainer*>(FindFrame(pMesh, "Body")->pMeshContainer);
    EXPECT_EQ(pContainer->u32NumPaletteEntries, 26u);
    // Forty bones do not fit into one palette of 26, so the mesh must be split into at least two
    // attribute groups.
    ASSERT_GE(pContainer->m_u32NumAttributeGroups, 2u);
    const D3DXBONECOMBINATION* pCombinations =
        static_cast<const D3DXBONECOMBINATION*>(pContainer->m_pBoneCombinationBuf->GetBufferPointer());
    std::set<DWORD> bones;
    DWORD u32Faces = 0;
    for (u32 a = 0; a < pContainer->m_u32NumAttributeGroups; ++a)
    {
        for (u32 p = 0; p < 26; ++p)
        {
            // UINT_MAX marks a palette slot that no bone uses.
            if (pCombinations[a].BoneId[p] != UINT_MAX)
            {
                bones.insert(pCombinations[a].BoneId[p]);
            }
        }
        u32Faces += pCombinations[a].FaceCount;
    }
    EXPECT_EQ(bones.size(), 40u) << "every bone is in some palette";
    // The face counts across all groups must add up to the 40 triangles, one per bone.
    EXPECT_EQ(u32Faces, 40u);
}

TEST_F(AnimatedMeshTest, AMeshWithoutMaterialsOrNormalsGetsThemAndPolygonsUseTheFramesOwnMatrix)
{
    // Outer moves by 100 along x, Inner by 10 along y: only Inner's move
    // reaches the polygon list.
    PackMeshes({{"plain.x", std::string("xof 0303txt 0032\nFrame Outer {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, "
                                        "0,0,1,0, 100,0,0,1;; }\n Frame Inner {\n  FrameTransformMatrix { 2,0,0,0, "
                                        "0,1,0,0, 0,0,1,0, 0,10,0,1;; }\n") +
                                TRIANGLE_MESH + " }\n}\n"}});
    CAnimatedMesh* pMesh = LoadMesh("AnimatedMesh plain { asset_type game src plain.x calc_polys True }", "plain");
    ASSERT_NE(pMesh, nullptr);
    EXPECT_FALSE(pMesh->IsAnimated());
    // The pointer starts at a non-null value, so the check below shows that the call writes null
    // rather than leaving the pointer unchanged.
    ID3DXAnimationController* pController = reinterpret_cast<ID3DXAnimationController*>(1);
    pMesh->GetAnimationController(&pController);
    EXPECT_EQ(pController, nullptr);

    const MeshContainer* pContainer = static_cast<MeshContainer*>(FindFrame(pMesh, "Inner")->pMeshContainer);
    ASSERT_EQ(pContainer->NumMaterials, 1u);
    const D3DMATERIAL9& material = pContainer->pMaterials[0].MatD3D;
    EXPECT_FLOAT_EQ(material.Diffuse.r, 0.5f);
    // A material is made up for a file that has none; this is the value it gets.
    EXPECT_FLOAT_EQ(material.Diffuse.a, 1.0f) << "an alpha of 0 would be discarded by the alpha test";
    EXPECT_FLOAT_EQ(material.Specular.g, 0.5f);
    EXPECT_EQ(pContainer->m_ppTextures[0], nullptr);
    // Normals are added even though the file gives none.
    EXPECT_TRUE(pContainer->MeshData.pMesh->GetFVF() & D3DFVF_NORMAL);

    ASSERT_EQ(pMesh->m_Polygons.size(), 1u);
    const Polygon& polygon = pMesh->m_Polygons[0];
    // Inner's matrix doubles x and adds 10 to y: (0,0,0), (0,1,0) and (1,0,0) become (0,10,0),
    // (0,11,0) and (2,10,0), and Outer's 100 along x is never applied.
    const D3DXVECTOR3 corners[] = {{0, 10, 0}, {0, 11, 0}, {2, 10, 0}};
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(polygon.m_Vertices[i].x, corners[i].x) << i;
        EXPECT_FLOAT_EQ(polygon.m_Vertices[i].y, corners[i].y) << i;
        EXPECT_FLOAT_EQ(polygon.m_Vertices[i].z, corners[i].z) << i;
    }
    // (second - first) x (third - first) = (0, 1, 0) x (2, 0, 0) = (0, 0, -2).
    EXPECT_FLOAT_EQ(polygon.m_Normal.z, -1.0f);
    EXPECT_EQ(pMesh->GetPolygonsEnd() - pMesh->GetPolygonsBegin(), 1);
}

TEST_F(AnimatedMeshTest, TextureSetsKeepTheirOrderAndAnIndexBeyondThemSelectsNone)
{
    PackGraphics({{"a.png", EncodePng(RgbaPng(1, 1, {0xFF0000FFu}))}});
    PackMeshes({{"plain.x", PLAIN_TRIANGLE_FIXTURE}});
    LoadScript<CTexture>("Texture one { ImageFilename a.png }\nTexture two { ImageFilename a.png }\n"
                         "Texture three { ImageFilename a.png }\n");
    CTexture* pOne = Find<CTexture>("one");
    CTexture* pTwo = Find<CTexture>("two");
    CTexture* pThree = Find<CTexture>("three");
    CAnimatedMesh* pMesh = LoadMesh(
        "AnimatedMesh sets { asset_type game src plain.x texture_set 2 two one texture_set 1 three cel_shading True }", "sets");
    ASSERT_NE(pMesh, nullptr);
    EXPECT_TRUE(pMesh->m_bCelShading);
    ASSERT_EQ(pMesh->m_TextureSets.size(), 2u);
    EXPECT_EQ(pMesh->m_TextureSets[0], (CAnimatedMesh::TextureSet{pTwo, pOne}));
    EXPECT_EQ(pMesh->m_TextureSets[1], (CAnimatedMesh::TextureSet{pThree}));

    pMesh->SetTextureSet(1);
    EXPECT_EQ(pMesh->m_pCurrentTextureSet, &pMesh->m_TextureSets[1]);
    // Only 0 and 1 are valid with two sets; a negative index and any index from 2 up all clear the
    // current set.
    for (const s32 s32Index : {-1, 2, 7})
    {
        pMesh->SetTextureSet(s32Index);
        EXPECT_EQ(pMesh->m_pCurrentTextureSet, nullptr) << s32Index;
    }
}

TEST_F(AnimatedMeshTest, AnimationFilesAddTheirSetsInOrderOnlyToAMeshWithAController)
{
    // still.x has a mesh but no sets and three.x has sets but no mesh, so the two loads below test
    // where the controller comes from.
    PackMeshes({{"two.x", SetsFile({"A0", "A1"}, true)},
                {"three.x", SetsFile({"B0", "B1", "B2"}, false)},
                {"one.x", SetsFile({"C0"}, false)},
                {"still.x", SetsFile({}, true)}});
    CAnimatedMesh* pMerged =
        LoadMesh("AnimatedMesh merged { asset_type game src two.x animation three.x animation one.x }", "merged");
    ASSERT_NE(pMerged, nullptr);
    EXPECT_EQ(SetNames(pMerged->m_pAnimController),
              (std::vector<std::string>{"A0", "A1", "B0", "B1", "B2", "C0"}));
    // The merged sets pose this mesh's frames.
    ID3DXAnimationController* pClone = nullptr;
    pMerged->GetAnimationController(&pClone);
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->GetMaxNumTracks(), 2u);
    ID3DXAnimationSet* pSet = nullptr;
    ASSERT_EQ(pClone->GetAnimationSetByName("C0", &pSet), D3D_OK);
    // C0 is put on track 0 so that one call to AdvanceTime applies its key to the frames.
    pClone->SetTrackAnimationSet(0, pSet);
    pSet->Release();
    pClone->AdvanceTime(0.0, nullptr);
    // C0's key puts Root at y = 10 * 2 + 0 = 20, and _42 is the y translation of the frame's
    // matrix.
    EXPECT_FLOAT_EQ(FindFrame(pMerged, "Root")->TransformationMatrix._42, 20.0f);
    pClone->Release();

    CAnimatedMesh* pStill = LoadMesh("AnimatedMesh still { asset_type game src still.x animation three.x }", "still");
    ASSERT_NE(pStill, nullptr);
    EXPECT_FALSE(pStill->IsAnimated()) << "a mesh without a controller takes no sets";
}

// The tree outlives a display-mode change, so that what points into it (the
// special bones, the bone palettes, the controllers cloned from the mesh)
// stays good; letting the mesh go forgets the special bones with the tree.
TEST_F(AnimatedMeshTest, ADisplayModeChangeKeepsTheTreeAndReleaseForgetsItsBones)
{
    std::string file = ChainFile(3);
    // Only the B1 bone and its frame are renamed, which puts the head bone in the middle of the
    // three-bone chain.
    file.replace(file.find("\"B1\""), 4, "\"Bip01_Head\"");
    file.replace(file.find("Frame B1 "), 9, "Frame Bip01_Head ");
    PackMeshes({{"chain.x", file}});
    CAnimatedMesh* pMesh = LoadMesh("AnimatedMesh chain { asset_type game src chain.x calc_polys True }", "chain");
    ASSERT_NE(pMesh, nullptr);
    // The list is copied so it can be compared byte for byte after the display mode changes.
    const PolygonList polygons = pMesh->m_Polygons;
    ASSERT_EQ(polygons.size(), 3u);
    MeshFrame* pHead = FindFrame(pMesh, "Bip01_Head");

    ASSERT_TRUE(g_Game.ChangeDisplayMode({800, 600, 0, 0, 32, 0}));
    EXPECT_EQ(FindFrame(pMesh, "Bip01_Head"), pHead);
    const MeshContainer* pContainer = static_cast<MeshContainer*>(FindFrame(pMesh, "Body")->pMeshContainer);
    // The bone's pointer still targets the same frame object after the mode change.
    EXPECT_EQ(pContainer->m_ppBoneMatrixPtrs[1], &pHead->m_CombinedTransformationMatrix);
    EXPECT_EQ(pMesh->m_pHeadMatrix, &pHead->m_CombinedTransformationMatrix);
    // B2 is the deepest frame of the chain and has no child, so it is the only leaf.
    EXPECT_EQ(pMesh->m_LeafFrames, std::vector<MeshFrame*>{FindFrame(pMesh, "B2")});
    ASSERT_EQ(pMesh->m_Polygons.size(), polygons.size());
    EXPECT_EQ(std::memcmp(pMesh->m_Polygons.data(), polygons.data(), polygons.size() * sizeof(Polygon)), 0);
    EXPECT_TRUE(pMesh->m_bReady);

    // Letting the mesh go frees the tree, and the special bone pointers are cleared along with it.
    ASSERT_TRUE(pMesh->Release());
    EXPECT_EQ(pMesh->m_pRootFrame, nullptr);
    EXPECT_EQ(pMesh->m_pHeadMatrix, nullptr);
}

TEST_F(AnimatedMeshTest, ABlockWhoseSourceIsMissingEndsTheProgram)
{
    PackMeshes({{"plain.x", PLAIN_TRIANGLE_FIXTURE}});
    // The death test expects exit code 255 and a log line that names the block, not the missing
    // file.
    EXPECT_EXIT(LoadScript<CAnimatedMesh>("AnimatedMesh lost { asset_type game src gone.x }"),
                testing::ExitedWithCode(255), "CAnimatedMesh::VerifyParsedData - \"lost\" has no source file");

    // Without "src" the loose path is the folder Meshes itself, which is no file.
    m_Folder.WriteFile("Meshes/loose.x", PLAIN_TRIANGLE_FIXTURE);
    // The archive is packed again after the loose file is written, so only the missing "src" makes
    // this block fail.
    PackMeshes({{"plain.x", PLAIN_TRIANGLE_FIXTURE}});
    EXPECT_EXIT(LoadScript<CAnimatedMesh>("AnimatedMesh blank { asset_type game }"), testing::ExitedWithCode(255),
                "CAnimatedMesh::VerifyParsedData - \"blank\" has no source file");
}

TEST_F(AnimatedMeshTest, AFileTheReaderRefusesIsLoggedAndFailsTheBlock)
{
    // The header asks for the binary .x format, which the reader refuses.
    PackMeshes({{"binary.x", "xof 0303bin 0032 binary bytes"}});
    m_Folder.WriteFile("bad.qs", "AnimatedMesh bad { asset_type game src binary.x }");
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.Load("bad.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    CAnimatedMesh mesh;
    // Init is called directly, so the failure comes back as false and can be checked; loading
    // through a script, as the later tests do, ends the program instead.
    EXPECT_FALSE(mesh.Init(buffer));
    EXPECT_FALSE(mesh.m_bInit);
    EXPECT_EQ(mesh.m_pRootFrame, nullptr);
    EXPECT_NE(Log().find("CAnimatedMesh::Restore"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Unable to read mesh file <binary.x>: not a text .x file"), std::string::npos) << Log();
    // Three lines must appear: the method that failed, the reader's reason with the file name, and
    // the call that failed.
    EXPECT_NE(Log().find("Error in D3DXLoadMeshHierarchyFromXInMemory"), std::string::npos) << Log();
}

// A damaged animation file would otherwise leave its sets out and let the
// game run on; either file's damage is logged with its name and line.
TEST_F(AnimatedMeshTest, AnAnimationFileTheReaderRefusesEndsTheProgramAsTheMeshsOwnFileDoes)
{
    std::string damaged = SetsFile({"B0"}, true);
    // B0's pose is y = 10, so its key is written as "10.0,3.0;", and replacing the four characters
    // "10.0" leaves a word where a number must be.
    damaged.replace(damaged.find("10.0,3.0;"), 4, "ten"); // the key on line 19 holds a word
    PackMeshes({{"two.x", SetsFile({"A0", "A1"}, true)}, {"damaged.x", damaged}});
    const char* const blocks[] = {"AnimatedMesh walk { asset_type game src damaged.x }",
                                  "AnimatedMesh walk { asset_type game src two.x animation damaged.x }"};
    for (const char* pBlock : blocks)
    {
        EXPECT_EXIT(
            {
                ShowLogWhenFatal();
                LoadScript<CAnimatedMesh>(pBlock);
            },
            testing::ExitedWithCode(255),
            "Unable to read mesh file <damaged.x>: line 19: a key's value must be a number.*"
            "Unable to intialize object \"walk\" of type \"class CAnimatedMesh\"")
            << pBlock;
    }
}

TEST_F(AnimatedMeshTest, ABoneWithoutItsFrameEndsTheProgramNamingTheBone)
{
    std::string file = ChainFile(3);
    // Only the skin weight's bone name is changed; frame B1 keeps its name, so bone 1 names a
    // frame that does not exist.
    file.replace(file.find("\"B1\""), 4, "\"Bip01_Tail\"");
    PackMeshes({{"chain.x", file}});
    EXPECT_EXIT(
        {
            ShowLogWhenFatal();
            LoadScript<CAnimatedMesh>("AnimatedMesh chain { asset_type game src chain.x }");
        },
        testing::ExitedWithCode(255),
        "Bone 1 \"Bip01_Tail\" of mesh file <chain.x> names no frame of the file.*"
        "CAnimatedMesh::Restore - Unable to set up bone pointers\\.");
}
} // namespace

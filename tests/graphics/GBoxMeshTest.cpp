// G-box meshes built from pixel art: the boxes and faces of the vertex
// buffer and the burst, where the figure stands, its sphere and collision
// box, its block and its drawing.

#include "GBoxFixture.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "graphics/CollisionMesh.h"
#include "support/ImageBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{
class GBoxMeshTest : public GBoxFixture
{
};

struct GeometryCase
{
    const char* name;
    std::vector<std::string> rows;
    u32 u32DrawTriangles;
    u32 u32Boxes;
};

class GBoxGeometryTest : public GBoxFixture, public testing::WithParamInterface<GeometryCase>
{
};

TEST_P(GBoxGeometryTest, DrawsTheUncoveredFacesAndBurstsEveryBoxWhole)
{
    const GeometryCase& c = GetParam();
    CGBoxMesh* pMesh = MakeMesh(c.rows);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_TRUE(pMesh->m_bReady);
    EXPECT_EQ(pMesh->m_u32NumDrawTriangles, c.u32DrawTriangles);
    D3DVERTEXBUFFER_DESC desc;
    ASSERT_EQ(pMesh->m_pVB->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, c.u32DrawTriangles * 3 * sizeof(GBoxFVFVertex));
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.FVF, GBOX_FVF_FORMAT);
    // The last pass is the burst's: 36 vertices a box.
    EXPECT_EQ(pMesh->m_u32NumVertices, c.u32Boxes * 36);
    EXPECT_EQ(pMesh->m_Effect.m_Boxes.size(), c.u32Boxes);
    EXPECT_EQ(pMesh->m_u32NumBoxes, 2 * c.u32Boxes);
    EXPECT_EQ(pMesh->m_u32GridWidth, c.rows[0].size());
    EXPECT_EQ(pMesh->m_u32GridHeight, c.rows.size());
}

INSTANTIATE_TEST_SUITE_P(
    Images, GBoxGeometryTest,
    testing::Values(GeometryCase{"OnePixel", {"x"}, 12, 1},
                    // Shared sides are dropped: 10 faces.
                    GeometryCase{"TwoSideBySide", {"xx"}, 20, 2}, GeometryCase{"TwoStacked", {"x", "x"}, 20, 2},
                    GeometryCase{"AlphaOneIsOpaque", {"a"}, 12, 1},
                    GeometryCase{"AlphaZeroIsEmpty", {".x", ".."}, 12, 1},
                    // Corners only touch: nothing is shared.
                    GeometryCase{"Diagonal", {"x.", ".x"}, 24, 2},
                    // 9 boxes: both depth faces each and the 12 outer sides.
                    GeometryCase{"FullSquare", {"xxx", "xxx", "xxx"}, 60, 9},
                    // The hole shows four more sides.
                    GeometryCase{"Ring", {"xxx", "x.x", "xxx"}, 64, 8}),
    [](const testing::TestParamInfo<GeometryCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(GBoxMeshTest, APixelTheColourKeyTookOutIsEmpty)
{
    PackGraphics({{"keyed.png", EncodePng(RgbaPng(3, 1, {0xFFFF00FFu, 0xFF00FF00u, 0xFFFF00FFu}))}});
    LoadScript<CTexture>("Texture keyed { asset_type game ImageFilename \"keyed.png\" ColorKey True }");
    LoadMeshes("GBoxMesh gem Texture keyed");
    CGBoxMesh* pMesh = Find<CGBoxMesh>("gem");
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->m_u32NumDrawTriangles, 12u);
    ASSERT_EQ(pMesh->m_Effect.m_Boxes.size(), 1u);
    EXPECT_EQ(pMesh->m_Effect.m_Boxes[0].m_Vertices[0].color, 0xFF00FF00u);
    // The middle column of three stands on y = 0.
    EXPECT_EQ(pMesh->m_Effect.m_Boxes[0].m_Vertices[0].y, -1.5f);
}

TEST_F(GBoxMeshTest, EdgesAndEmptyNeighboursExposeTheSides)
{
    CGBoxMesh* pMesh = MakeMesh({"xx", "x."});
    ASSERT_NE(pMesh, nullptr);
    std::vector<GBoxBuilder> builders;
    pMesh->CreateGBoxBuilderList(builders, false);
    ASSERT_EQ(builders.size(), 3u);
    // Both depth faces (0x11) always; 0x02 above, 0x20 below, 0x04 on the
    // column-0 side, 0x08 on the other, where the image ends or the
    // neighbour is empty.
    EXPECT_EQ(builders[0].u32FaceMask, 0x11u | 0x02u | 0x04u);
    EXPECT_EQ(builders[1].u32FaceMask, 0x11u | 0x02u | 0x08u | 0x20u);
    EXPECT_EQ(builders[2].u32FaceMask, 0x11u | 0x20u | 0x04u | 0x08u);
    EXPECT_EQ(builders[1].color, 0xFF808080u);

    pMesh->CreateGBoxBuilderList(builders, true);
    ASSERT_EQ(builders.size(), 3u);
    for (const GBoxBuilder& builder : builders)
    {
        EXPECT_EQ(builder.u32FaceMask, 0x3Fu);
    }
}

TEST_F(GBoxMeshTest, ABoxIsSixOutwardFacesOfItsSizeAroundItsPixel)
{
    // PixelWidth 2 along y, PixelHeight 4 along z, Depth 6 along x; one
    // pixel stands centred on y = 0 with its centre at z = 4.
    CGBoxMesh* pMesh = MakeMesh({"r"}, "PixelWidth 2 PixelHeight 4 Depth 6");
    ASSERT_NE(pMesh, nullptr);
    const std::vector<GBoxFVFVertex> vertices = DrawnVertices(pMesh);
    ASSERT_EQ(vertices.size(), 36u);
    const D3DXVECTOR3 centre(0.0f, 0.0f, 4.0f);
    const D3DXVECTOR3 half(3.0f, 1.0f, 2.0f);
    std::vector<D3DXVECTOR3> normals;
    for (u32 u32Face = 0; u32Face < 6; ++u32Face)
    {
        const GBoxFVFVertex* pFace = &vertices[u32Face * 6];
        const D3DXVECTOR3 normal(pFace[0].nx, pFace[0].ny, pFace[0].nz);
        normals.push_back(normal);
        for (u32 i = 0; i < 6; ++i)
        {
            const GBoxFVFVertex& v = pFace[i];
            EXPECT_EQ(v.color, 0xFFFF0000u);
            EXPECT_EQ(D3DXVECTOR3(v.nx, v.ny, v.nz), normal);
            // A corner of the box, on the face the normal names.
            const D3DXVECTOR3 offset = D3DXVECTOR3(v.x, v.y, v.z) - centre;
            EXPECT_EQ(std::fabs(offset.x), half.x);
            EXPECT_EQ(std::fabs(offset.y), half.y);
            EXPECT_EQ(std::fabs(offset.z), half.z);
            EXPECT_GT(D3DXVec3Dot(&offset, &normal), 0.0f) << "face " << u32Face << " vertex " << i;
        }
        // Clockwise seen from outside, so that culling counter-clockwise
        // triangles keeps the faces that look at the viewer.
        for (u32 u32Triangle = 0; u32Triangle < 2; ++u32Triangle)
        {
            const GBoxFVFVertex* t = pFace + 3 * u32Triangle;
            const D3DXVECTOR3 e1(t[1].x - t[0].x, t[1].y - t[0].y, t[1].z - t[0].z);
            const D3DXVECTOR3 e2(t[2].x - t[0].x, t[2].y - t[0].y, t[2].z - t[0].z);
            D3DXVECTOR3 cross;
            D3DXVec3Cross(&cross, &e1, &e2);
            EXPECT_GT(D3DXVec3Dot(&cross, &normal), 0.0f) << "face " << u32Face;
        }
    }
    // In their fixed order: -x, +z, +y, -y, +x, -z.
    const std::vector<D3DXVECTOR3> order = {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}};
    EXPECT_EQ(normals, order);
}

// The box a draw covers, by which the level leaves out a figure wholly out
// of view: exactly the extent of the vertices drawn; a mesh not yet built
// cannot tell.
TEST_F(GBoxMeshTest, TheDrawnBoundsAreTheExtentOfTheDrawnVertices)
{
    D3DXVECTOR3 min;
    D3DXVECTOR3 max;
    EXPECT_FALSE(CGBoxMesh().GetDrawnBounds(&min, &max));
    CGBoxMesh* pMesh = MakeMesh({"rr.", ".rr"}, "PixelWidth 2 PixelHeight 4 Depth 6");
    ASSERT_NE(pMesh, nullptr);
    ASSERT_TRUE(pMesh->GetDrawnBounds(&min, &max));
    D3DXVECTOR3 expectedMin(FLT_MAX, FLT_MAX, FLT_MAX);
    D3DXVECTOR3 expectedMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const GBoxFVFVertex& v : DrawnVertices(pMesh))
    {
        expectedMin =
            D3DXVECTOR3(std::min(expectedMin.x, v.x), std::min(expectedMin.y, v.y), std::min(expectedMin.z, v.z));
        expectedMax =
            D3DXVECTOR3(std::max(expectedMax.x, v.x), std::max(expectedMax.y, v.y), std::max(expectedMax.z, v.z));
    }
    EXPECT_EQ(min, expectedMin);
    EXPECT_EQ(max, expectedMax);
    EXPECT_EQ(max - min, D3DXVECTOR3(6.0f, 6.0f, 8.0f)) << "three pixels wide, two high, one deep";
}

struct PlacementCase
{
    const char* name;
    std::vector<std::string> rows;
    const char* keywords;
    std::vector<std::pair<float, float>> centres; // (y, z) of each box, in pixel order
};

class GBoxPlacementTest : public GBoxFixture, public testing::WithParamInterface<PlacementCase>
{
};

TEST_P(GBoxPlacementTest, PlacesTheFigureAsStated)
{
    const PlacementCase& c = GetParam();
    CGBoxMesh* pMesh = MakeMesh(c.rows, c.keywords);
    ASSERT_NE(pMesh, nullptr);
    std::vector<GBoxBuilder> builders;
    pMesh->CreateGBoxBuilderList(builders, false);
    ASSERT_EQ(builders.size(), c.centres.size());
    for (size_t i = 0; i < builders.size(); ++i)
    {
        EXPECT_EQ(builders[i].x, c.centres[i].first) << "box " << i;
        EXPECT_EQ(builders[i].y, c.centres[i].second) << "box " << i;
    }
}

// Pixels 3 wide and 3 high unless the case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Images, GBoxPlacementTest,
    testing::Values(
        // An odd width puts the middle column on y = 0.
        PlacementCase{"OddWidthIsCentred", {"xxx"}, "", {{3, 3}, {0, 3}, {-3, 3}}},
        // An even width leaves the centre half a pixel towards column 0.
        PlacementCase{"EvenWidthLeansToColumnZero", {"xx"}, "", {{3, 3}, {0, 3}}},
        // The bottom row is centred at one pixel height: the figure stands on
        // the origin plus half a pixel.
        PlacementCase{"StandsOnTheOrigin", {"x", "x"}, "PixelHeight 5", {{0, 10}, {0, 5}}},
        PlacementCase{"PivotCentresAnOddHeight", {"x", "x", "x"}, "CenterPivot True", {{0, 3}, {0, 0}, {0, -3}}},
        PlacementCase{"PivotLeavesAnEvenHeightHalfAPixelUp", {"x", "x"}, "CenterPivot 1", {{0, 3}, {0, 0}}},
        PlacementCase{"WholePixelsAreHalvedFirst", {"xxxxx"}, "PixelWidth 2", {{4, 3}, {2, 3}, {0, 3}, {-2, 3}, {-4, 3}}}),
    [](const testing::TestParamInfo<PlacementCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(GBoxMeshTest, TheSphereAndTheCollisionBoxFollowTheGridAndTheWorldMatrix)
{
    CGBoxMesh* pMesh = MakeMesh({"xxxx", "xxxx", "xxxx"}, "PixelWidth 2 Depth 5");
    ASSERT_NE(pMesh, nullptr);
    D3DXVECTOR3 centre;
    float fRadius = 0.0f;
    pMesh->GetBoundingSphere(&centre, &fRadius);
    // Half sizes of whole pixels: 2 x 2 and 1 x 3.
    EXPECT_FLOAT_EQ(fRadius, 5.0f);
    EXPECT_EQ(centre, D3DXVECTOR3(0, 0, 3));
    pMesh->m_bCenterPivot = true;
    pMesh->GetBoundingSphere(&centre, &fRadius);
    EXPECT_EQ(centre, D3DXVECTOR3(0, 0, 0));

    CCollisionMesh collision;
    pMesh->CreateCollisionBoxes(&collision);
    ASSERT_EQ(collision.m_Boxes.size(), 1u);
    const CCollisionBox& box = collision.m_Boxes[0];
    // 0.8 of the width (8) and height (9) and 20 depths, in that order.
    EXPECT_FLOAT_EQ(box.m_vAxis2.y, 0.8f * 8.0f);
    EXPECT_FLOAT_EQ(box.m_vAxis0.z, 0.8f * 9.0f);
    EXPECT_FLOAT_EQ(box.m_vAxis1.x, 100.0f);
    EXPECT_EQ(box.m_pMatrix, &pMesh->m_orientationMtx);
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 7.0f, 8.0f, 9.0f);
    pMesh->SetWorldMatrix(&moved);
    EXPECT_EQ(*box.m_pMatrix, moved);
}

TEST_F(GBoxMeshTest, BlocksTakeTheirKeywordsWithoutClosingAndKeepNoLifetimeClass)
{
    AddTexture("t", {"x"});
    LoadMeshes("GBoxMesh plain Texture t\n"
               "gboxmesh sized texture T pixelwidth 1.5 PIXELHEIGHT 2 depth 4 centerpivot True cel_shading 1\n"
               "GBoxMesh last Texture t");
    CGBoxMesh* pPlain = Find<CGBoxMesh>("plain");
    CGBoxMesh* pSized = Find<CGBoxMesh>("SIZED");
    ASSERT_NE(pPlain, nullptr);
    ASSERT_NE(pSized, nullptr);
    ASSERT_NE(Find<CGBoxMesh>("last"), nullptr);
    EXPECT_EQ(pPlain->m_fPixelWidth, 3.0f);
    EXPECT_EQ(pPlain->m_fPixelHeight, 3.0f);
    EXPECT_EQ(pPlain->m_fDepth, 3.0f);
    EXPECT_FALSE(pPlain->m_bCenterPivot);
    EXPECT_FALSE(pPlain->m_bCelShading);
    EXPECT_EQ(pSized->m_TextureName, "T");
    EXPECT_EQ(pSized->m_fPixelWidth, 1.5f);
    EXPECT_EQ(pSized->m_fPixelHeight, 2.0f);
    EXPECT_EQ(pSized->m_fDepth, 4.0f);
    EXPECT_TRUE(pSized->m_bCenterPivot);
    EXPECT_TRUE(pSized->m_bCelShading);
    EXPECT_EQ(pSized->m_eMeshType, MESH_GBOX);
    EXPECT_EQ(pSized->m_Effect.m_pParent, pSized);
    EXPECT_FALSE(pSized->IsAnimated());

    // Lifetime class 0: no release by mask takes them.
    g_AssetRegistry.ReleaseAssets(0xFF);
    EXPECT_EQ(Find<CGBoxMesh>("plain"), pPlain);
}

struct FatalCase
{
    const char* name;
    const char* script;
    const char* message;
};

class GBoxFatalTest : public GBoxFixture, public testing::WithParamInterface<FatalCase>
{
};

TEST_P(GBoxFatalTest, EndsTheProgram)
{
    AddTexture("clear", {"..", ".."});
    AddTexture("t", {"x"});
    EXPECT_EXIT(
        {
            ShowLogWhenFatal();
            LoadMeshes(GetParam().script);
        },
        testing::ExitedWithCode(255), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, GBoxFatalTest,
    testing::Values(FatalCase{"NoTexture", "GBoxMesh a PixelWidth 2", "CGBoxMesh: No texture name specified"},
                    FatalCase{"UnknownTexture", "GBoxMesh a Texture nowhere",
                              "Unable to find asset \"nowhere\" of type <class CTexture>"},
                    // No box: a vertex buffer of no length cannot be made. The
                    // log says which mesh and image it was.
                    FatalCase{"NoOpaquePixel", "GBoxMesh a Texture clear",
                              "G-box mesh \"a\" in \"Scripts/Test.qs\": texture \"clear\" of 2 x 2 pixels, 0 of "
                              "them opaque, gives no mesh.*CGBoxMesh::Init: Unable to build G-Box mesh"},
                    // The asset keywords end the block; the next block then
                    // starts at a word that is no block.
                    FatalCase{"AssetKeywords", "GBoxMesh a Texture t asset_type game",
                              "Unable to intialize object \"\" of type \"class CGBoxMesh\""}),
    [](const testing::TestParamInfo<FatalCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Every box must fit the burst's shared buffer; a large opaque image would
// otherwise ask for gigabytes of vertices. The figure is refused before
// anything is built, with a line naming the mesh, its script and its image.
TEST_F(GBoxMeshTest, AnImageOfMoreOpaquePixelsThanTheBurstHoldsEndsTheProgram)
{
    // 65 x 64 opaque pixels: 4160 boxes.
    AddTexture("wide", std::vector<std::string>(64, std::string(65, 'x')));
    Find<CTexture>("wide")->m_ImageFilename = "gbox/wide.png";
    EXPECT_EXIT(
        {
            ShowLogWhenFatal();
            LoadMeshes("GBoxMesh big Texture wide");
        },
        testing::ExitedWithCode(255),
        "<CGBoxMesh::Init> G-box mesh \"big\" in \"Scripts/Test.qs\": image \"gbox/wide.png\" of texture \"wide\" "
        "has 4160 opaque pixels, more than the 4096 boxes a figure may have\n\n\n"
        "CGBoxMesh::Init: Unable to build G-Box mesh\n$");

    // As many as the buffer holds, with empty pixels beside them.
    std::vector<std::string> rows(64, std::string(64, 'x') + "..");
    rows.push_back(std::string(66, '.'));
    CGBoxMesh* pMesh = MakeMesh(rows);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->m_Effect.m_Boxes.size(), MAX_GBOX_EFFECT_BOXES);
}

TEST_F(GBoxMeshTest, AnEffectMaterialLastsOneDraw)
{
    CGBoxMesh* pMesh = MakeMesh({"x"});
    ASSERT_NE(pMesh, nullptr);
    D3DMATERIAL9 effect;
    effect.Emissive = {1.0f, 0.0f, 0.0f, 1.0f};
    D3DMATERIAL9 other;
    other.Emissive = {0.0f, 0.0f, 1.0f, 1.0f};
    D3DMATERIAL9 held;

    pMesh->SetEffectMaterial(&effect);
    pMesh->Draw();
    EXPECT_EQ(pMesh->m_pEffectMaterial, nullptr);
    ASSERT_EQ(Device()->GetMaterial(&held), D3D_OK);
    EXPECT_EQ(held.Emissive.r, 1.0f);

    // Without a new one the device keeps whatever material it holds.
    ASSERT_EQ(Device()->SetMaterial(&other), D3D_OK);
    pMesh->Draw();
    ASSERT_EQ(Device()->GetMaterial(&held), D3D_OK);
    EXPECT_EQ(held.Emissive.b, 1.0f);
    EXPECT_EQ(held.Emissive.r, 0.0f);

    // The draw leaves its world matrix and unbinds its vertices.
    D3DXMATRIX world;
    ASSERT_EQ(Device()->GetTransform(D3DTS_WORLD, &world), D3D_OK);
    EXPECT_EQ(world, pMesh->m_orientationMtx);
    IDirect3DVertexBuffer9* pBound = nullptr;
    UINT u32Offset = 0;
    UINT u32Stride = 0;
    ASSERT_EQ(Device()->GetStreamSource(0, &pBound, &u32Offset, &u32Stride), D3D_OK);
    EXPECT_EQ(pBound, nullptr);
    EXPECT_EQ(Log().find("CGBoxMesh::Draw"), std::string::npos);
}
} // namespace

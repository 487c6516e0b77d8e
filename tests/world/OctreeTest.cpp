// The octree asset: its block, its checks, and the one root node it builds
// around a display object's world-space triangles.

#include "DemoLevelFixture.h"
#include "core/AssetRegistry.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/GBoxMesh.h"
#include "support/ScriptAssets.h"
#include "support/TempDir.h"
#include "support/TestMesh.h"
#include "world/Level.h"
#include "world/Octree.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Builds a test triangle from three corners. Every triangle gets the same +z normal, so the tests
// here vary only the positions.
Polygon Triangle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c)
{
    Polygon polygon;
    polygon.m_Vertices[0] = a;
    polygon.m_Vertices[1] = b;
    polygon.m_Vertices[2] = c;
    polygon.m_Normal = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    return polygon;
}

class OctreeTest : public testing::Test
{
protected:
    // Clearing the registry after each test frees the names box, ground-mesh, ground and tree for
    // the next test's Find calls.
    void TearDown() override { g_AssetRegistry.Clear(); }

    // A display object "ground" placed at "pos" over the test mesh's triangles.
    void AddGround(const char* pos)
    {
        // Registered first so that the block's "GBoxMesh box" reference resolves when the display
        // object is read.
        CGBoxMesh* pBox = new CGBoxMesh; // what the block names, replaced below
        pBox->m_Name = "box";
        g_AssetRegistry.AddAsset(pBox);
        CTestMesh* pMesh = new CTestMesh;
        pMesh->m_Name = "ground-mesh";
        // The triangles are copied at this point, so a test must fill m_Triangles before it calls
        // AddGround.
        pMesh->m_Polygons = m_Triangles;
        g_AssetRegistry.AddAsset(pMesh);
        LoadScript<CDisplayObject3D>(m_Dir, "objects.qs",
                                     std::string("DisplayObject3D ground { asset_type level GBoxMesh box pos ") + pos +
                                         " }");
        CDisplayObject3D* pGround = Find<CDisplayObject3D>("ground");
        // The mesh is swapped in before Setup. The world polygons the octree later reads then come
        // from the test triangles moved by pos: a corner at x = 10 with pos 100 ends up at x =
        // 110.
        pGround->m_pMesh = pMesh;
        pGround->Setup();
    }

    // Every block passed here must name its octree "tree", because that is the only name looked
    // up.
    COctree* Read(const char* block)
    {
        LoadScript<COctree>(m_Dir, "octree.qs", block);
        return Find<COctree>("tree");
    }

    CTempDir m_Dir;
    PolygonList m_Triangles;
};

TEST_F(OctreeTest, TheBlockNamesTheObjectAndTheDepth)
{
    COctree* pTree = Read("octree tree { asset_type level do3d ground depth 4 }");
    ASSERT_NE(pTree, nullptr);
    EXPECT_EQ(pTree->m_DisplayObjectName, "ground");
    EXPECT_EQ(pTree->m_u32Depth, 4u);
    EXPECT_EQ(pTree->m_eAssetType, ASSET_TYPE_LEVEL);
    EXPECT_TRUE(pTree->m_bInit);
    // Init is set once the block is read, but no polygons are gathered until Build is called.
    EXPECT_TRUE(pTree->m_Root.m_Polygons.empty()) << "reading builds nothing";

    pTree->Clear();
    EXPECT_EQ(pTree->m_u32Depth, 0u);
    EXPECT_FALSE(pTree->m_bInit);
    EXPECT_FALSE(pTree->m_bReady);
}

TEST_F(OctreeTest, BadBlocksEndTheProgram)
{
    // Each EXPECT_EXIT runs the read in a child process, which must exit with 255 and print the
    // matching message on stderr.
    EXPECT_EXIT(Read("octree tree { asset_type level depth 4 }"), testing::ExitedWithCode(255),
                "^COctree::VerifyParsedData - No do3d set for: tree\n$");
    EXPECT_EXIT(Read("octree tree { do3d ground }"), testing::ExitedWithCode(255),
                "Asset tree was not assigned an asset type");
    // A missing object passes reading and fails only in Build, where the do3d name is looked up.
    // Either of the two lookup messages is accepted.
    EXPECT_EXIT(Read("octree tree { asset_type level do3d nowhere }")->Build(), testing::ExitedWithCode(255),
                "Unable to find asset \"nowhere\" of type <class CDisplayObject3D>|"
                "No assets of type <class CDisplayObject3D>");
}

// Two triangles placed at (100, 0, 0): the box runs from (100, -6, 0) to
// (110, 4, 5), so the cube is centred at (105, -1, 2.5) with half of
// 110 - (-6) on each side.
TEST_F(OctreeTest, TheRootIsACubeAroundEveryTriangleOfTheObject)
{
    m_Triangles = {Triangle({0, 0, 0}, {10, 0, 0}, {0, 4, 0}), Triangle({2, -6, 1}, {3, 2, 5}, {1, 1, 1})};
    AddGround("100 0 0");
    COctree* pTree = Read("octree tree { asset_type level do3d ground depth 2 }");
    pTree->Build();

    const CDisplayObject3D* pGround = Find<CDisplayObject3D>("ground");
    ASSERT_EQ(pTree->m_Root.m_Polygons.size(), 2u);
    // The root holds pointers into the object's m_WorldPolygons, not copies, so the display object
    // must outlive the tree's use of them.
    EXPECT_EQ(pTree->m_Root.m_Polygons[0], &pGround->m_WorldPolygons[0]) << "the object's own triangles";
    EXPECT_EQ(pTree->m_Root.m_Polygons[1], &pGround->m_WorldPolygons[1]);
    EXPECT_EQ(pTree->m_Root.m_vCentre, D3DXVECTOR3(105.0f, -1.0f, 2.5f));
    // The half size spans the lowest to the highest coordinate over all three axes together. The
    // widths are x 10, y 10 and z 5, yet (110 - (-6)) / 2 = 58.
    EXPECT_EQ(pTree->m_Root.m_f32HalfSize, 58.0f);

    pTree->Build();
    // The count is 2 and not 4, so Build drops the previous list before gathering again.
    EXPECT_EQ(pTree->m_Root.m_Polygons.size(), 2u) << "a second build starts afresh";
}

TEST_F(OctreeTest, AnObjectWithoutTrianglesGivesAnEmptyRoot)
{
    // m_Triangles is empty here, so the mesh has no polygons. The block also leaves out depth.
    AddGround("5 5 5");
    COctree* pTree = Read("octree tree { asset_type level do3d ground }");
    pTree->Build();
    EXPECT_TRUE(pTree->m_Root.m_Polygons.empty());
    EXPECT_EQ(pTree->m_Root.m_f32HalfSize, 0.0f);
}

// Over the demo level's course, as the level placed it: the one node holds
// every triangle, and the cube holds every corner.
class DemoOctreeTest : public DemoLevelFixture
{
protected:
    // The level's objects are deleted before the demo fixture tears down, while the level pointer
    // set by the test is still valid.
    void TearDown() override
    {
        m_pLevel->DeleteObjects();
        DemoLevelFixture::TearDown();
    }

    CLevel* m_pLevel = nullptr;
};

TEST_F(DemoOctreeTest, TheRootOverTheDemoCourseHoldsEveryTriangle)
{
    m_pLevel = Find<CLevel>("demo");
    // The course's world polygons exist only once the level has loaded and placed its objects.
    m_pLevel->Load();
    LoadScript<COctree>("octree tree { asset_type level do3d course depth 5 }");
    COctree* pTree = Find<COctree>("tree");
    pTree->Build();

    const CDisplayObject3D* pCourse = Find<CDisplayObject3D>("course");
    // More than ten triangles makes sure the containment loop below checks a real set of corners.
    ASSERT_GT(pCourse->m_WorldPolygons.size(), 10u);
    ASSERT_EQ(pTree->m_Root.m_Polygons.size(), pCourse->m_WorldPolygons.size());
    const COctree::Node& root = pTree->m_Root;
    for (const Polygon* pPolygon : root.m_Polygons)
    {
        for (const D3DXVECTOR3& vCorner : pPolygon->m_Vertices)
        {
            const D3DXVECTOR3 vAway = vCorner - root.m_vCentre;
            for (const f32 f32Distance : {vAway.x, vAway.y, vAway.z})
            {
                // The 1.0001 factor allows float rounding in the centre and the half size.
                EXPECT_LE(std::fabs(f32Distance), root.m_f32HalfSize * 1.0001f);
            }
        }
    }
}
} // namespace

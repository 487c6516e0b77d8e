// What every kind of mesh shares: its defaults, the effect material and the
// "cel_shading" keyword.

#include "graphics/BaseMesh.h"

#include "core/DataBuffer.h"
#include "support/TempDir.h"
#include "support/TestMesh.h"

#include <gtest/gtest.h>

namespace
{
TEST(BaseMeshTest, TheSharedKeywordIsCelShadingAndAnyOtherWordIsLeftUnread)
{
    CTempDir dir;
    dir.WriteFile("mesh.qs", "TestMesh a cel_shading True TestMesh b cel_shading 0 name c");
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.Load("mesh.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    CTestMesh a;
    CTestMesh b;
    ASSERT_TRUE(a.Init(buffer));
    EXPECT_TRUE(a.m_bCelShading);
    ASSERT_TRUE(b.Init(buffer));
    EXPECT_FALSE(b.m_bCelShading);
    // Not even the keywords every asset knows: they are the kind's to try.
    EXPECT_EQ(buffer.GetToken(), "name");
}

TEST(BaseMeshTest, ClearForgetsTheEffectMaterialAndKeepsTheKind)
{
    CTestMesh mesh;
    EXPECT_EQ(mesh.m_eMeshType, MESH_ANIMATED);
    D3DMATERIAL9 material;
    EXPECT_EQ(mesh.SetEffectMaterial(&material), &material);
    EXPECT_EQ(mesh.m_pEffectMaterial, &material);
    mesh.m_bCelShading = true;
    mesh.m_bSkinned = true;
    mesh.m_bInit = mesh.m_bReady = true;

    mesh.Clear();
    EXPECT_EQ(mesh.m_pEffectMaterial, nullptr);
    EXPECT_FALSE(mesh.m_bCelShading);
    EXPECT_FALSE(mesh.m_bSkinned);
    EXPECT_FALSE(mesh.m_bInit);
    EXPECT_FALSE(mesh.m_bReady);
    EXPECT_EQ(mesh.m_eMeshType, MESH_ANIMATED);
}
} // namespace

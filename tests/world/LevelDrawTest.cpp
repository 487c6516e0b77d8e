// The level's display objects are drawn only where the view may show them:
// an object whose mesh tells the box its draws cover is left out when that
// box lies wholly outside the view the device draws with; one whose mesh
// cannot tell is always drawn.

#include "../graphics/GraphicsFixture.h"

#include "core/MathHelpers.h"
#include "graphics/DisplayObject3D.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "support/TestMesh.h"
#include "world/Level.h"

namespace
{
class LevelDrawTest : public GraphicsFixture
{
protected:
    // The eye at the origin looking along +z, 90 degrees high and wide.
    static void LookAlongZ()
    {
        D3DXMATRIX projection;
        D3DXMatrixPerspectiveFovLH(&projection, 1.5707964f, 1.0f, 1.0f, 1000.0f);
        Device()->SetTransform(D3DTS_PROJECTION, &projection);
        Device()->SetTransform(D3DTS_VIEW, &MATRIX_IDENTITY);
    }

    // An object of the mesh at (x, 0, 10).
    CDisplayObject3D& Add(CTestMesh& mesh, float x)
    {
        CDisplayObject3D& object = m_Objects[m_u32Objects++];
        object.m_pMesh = &mesh;
        D3DXMatrixTranslation(&object.m_WorldMtx, x, 0.0f, 10.0f);
        m_Level.AddDisplayObject(&object);
        return object;
    }

    void TearDown() override
    {
        m_Level.m_DisplayObjects.clear();
        for (CDisplayObject3D& object : m_Objects)
        {
            object.m_pMesh = nullptr;
        }
        GraphicsFixture::TearDown();
    }

    CLevel m_Level;
    CDisplayObject3D m_Objects[3];
    u32 m_u32Objects = 0;
};

TEST_F(LevelDrawTest, ADisplayObjectWhollyOutOfViewIsNotDrawn)
{
    LookAlongZ();
    CTestMesh inView;
    CTestMesh bounded;
    CTestMesh unbounded;
    for (CTestMesh* pMesh : {&inView, &bounded})
    {
        pMesh->m_bHasDrawnBounds = true;
        pMesh->m_DrawnMin = D3DXVECTOR3(-1, -1, -1);
        pMesh->m_DrawnMax = D3DXVECTOR3(1, 1, 1);
    }
    Add(inView, 0.0f);
    CDisplayObject3D& aside = Add(bounded, 30.0f);
    Add(unbounded, 30.0f);

    m_Level.Draw(LEVEL_PASS_DISPLAY_OBJECTS);
    EXPECT_EQ(inView.m_u32Draws, 1u);
    EXPECT_EQ(bounded.m_u32Draws, 0u) << "30 to the side at depth 10";
    EXPECT_EQ(unbounded.m_u32Draws, 1u) << "a mesh that cannot tell its box is drawn";

    // Its box reaching into the view from the side: drawn.
    D3DXMatrixTranslation(&aside.m_WorldMtx, 10.5f, 0.0f, 10.0f);
    m_Level.Draw(LEVEL_PASS_DISPLAY_OBJECTS);
    EXPECT_EQ(inView.m_u32Draws, 2u);
    EXPECT_EQ(bounded.m_u32Draws, 1u);
    // The view turned away from all of them: only the unbounded one.
    D3DXMATRIX turned;
    D3DXMatrixRotationY(&turned, 3.1415927f);
    Device()->SetTransform(D3DTS_VIEW, &turned);
    m_Level.Draw(LEVEL_PASS_DISPLAY_OBJECTS);
    EXPECT_EQ(inView.m_u32Draws, 2u);
    EXPECT_EQ(bounded.m_u32Draws, 1u);
    EXPECT_EQ(unbounded.m_u32Draws, 3u);
}
} // namespace

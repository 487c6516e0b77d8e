// What every camera does: hand its view to the device, and tell whether a
// world point lands on the screen through the device's projection.

#include "GraphicsFixture.h"

#include "graphics/Camera.h"
#include "platform/d3d9/IDirect3DDevice9.h"

#include <gtest/gtest.h>

namespace
{
class FixedCamera : public CCamera
{
public:
    void Update() override {}
};

class CameraTest : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        // The view moves points 10 along x; the projection halves x and y.
        D3DXMatrixTranslation(&m_Camera.m_ViewMatrix, 10.0f, 0.0f, 0.0f);
        D3DXMATRIX projection;
        D3DXMatrixScaling(&projection, 0.5f, 0.5f, 1.0f);
        Device()->SetTransform(D3DTS_PROJECTION, &projection);
    }

    FixedCamera m_Camera;
};

TEST_F(CameraTest, ApplyViewMatrixSetsTheDevicesView)
{
    m_Camera.ApplyViewMatrix();
    D3DXMATRIX view;
    Device()->GetTransform(D3DTS_VIEW, &view);
    EXPECT_EQ(view, m_Camera.m_ViewMatrix);
}

TEST_F(CameraTest, OnlyPointsStrictlyInsideTheScreenAndInFrontOfTheEyeAreOnIt)
{
    struct Case
    {
        const char* pName;
        D3DXVECTOR3 point;
        bool bOnScreen;
        D3DXVECTOR3 projected;
    };
    const Case cases[] = {
        {"centre", {-10, 0, 5}, true, {0, 0, 5}},
        {"just inside the right edge", {-8.01f, 0, 5}, true, {0.995f, 0, 5}},
        {"on the right edge", {-8, 0, 5}, false, {1, 0, 5}},
        {"on the left edge", {-12, 0, 5}, false, {-1, 0, 5}},
        {"on the top edge", {-10, 2, 5}, false, {0, 1, 5}},
        {"on the bottom edge", {-10, -2, 5}, false, {0, -1, 5}},
        {"in the eye's plane", {-10, 0, 0}, false, {0, 0, 0}},
        // The point stays in view space: the projection never halves it.
        {"behind the eye", {-9, 1, -5}, false, {1, 1, -5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        D3DXVECTOR3 projected;
        EXPECT_EQ(m_Camera.IsPointOnScreen(c.point, projected), c.bOnScreen);
        EXPECT_NEAR(projected.x, c.projected.x, 1e-4f);
        EXPECT_NEAR(projected.y, c.projected.y, 1e-4f);
        EXPECT_NEAR(projected.z, c.projected.z, 1e-4f);
        EXPECT_EQ(m_Camera.IsPointOnScreen(c.point), c.bOnScreen);
    }
}

TEST_F(CameraTest, TheViewsTranslationIsWhereTheWorldOriginLandsInViewSpace)
{
    // Looking along +z from (3, 4, -10), the view's axes are the world's:
    // the origin lies 3 left, 4 down and 10 ahead of the eye.
    const D3DXVECTOR3 eye(3.0f, 4.0f, -10.0f);
    const D3DXVECTOR3 at(3.0f, 4.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&m_Camera.m_ViewMatrix, &eye, &at, &up);
    EXPECT_EQ(m_Camera.GetViewTranslation(), D3DXVECTOR3(-3.0f, -4.0f, 10.0f));
}
} // namespace

// What the view shows of a box: only a box wholly beyond one clip plane is
// left out, whatever the planes its corners lie beyond one by one.

#include "graphics/ViewVolume.h"

#include "core/MathHelpers.h"

#include <gtest/gtest.h>

namespace
{
// The eye at the origin looking along +z, 90 degrees high and wide, from
// depth 1 to 100: at depth z the view spans -z..z on both axes.
CViewVolume Volume()
{
    D3DXMATRIX view;
    const D3DXVECTOR3 eye(0, 0, 0);
    const D3DXVECTOR3 at(0, 0, 1);
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.5707964f, 1.0f, 1.0f, 100.0f);
    D3DXMATRIX viewProjection;
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    return CViewVolume(viewProjection);
}

TEST(ViewVolumeTest, OnlyABoxWhollyBeyondOneClipPlaneIsLeftOut)
{
    struct Case
    {
        const char* m_pWhat;
        D3DXVECTOR3 m_Min;
        D3DXVECTOR3 m_Max;
        bool m_bMayShow;
    };
    const Case cases[] = {
        {"in the middle", {-1, -1, 9}, {1, 1, 11}, true},
        {"across the left edge", {-12, -1, 9}, {-9, 1, 11}, true},
        {"across the view, corners left and right of it", {-50, -1, 9}, {50, 1, 11}, true},
        {"around the eye", {-1, -1, -1}, {1, 1, 1}, true},
        {"across the far plane", {-1, -1, 90}, {1, 1, 110}, true},
        {"left of the view", {-14, -1, 9}, {-12, 1, 11}, false},
        {"right of the view", {12, -1, 9}, {14, 1, 11}, false},
        {"above the view", {-1, 12, 9}, {1, 14, 11}, false},
        {"below the view", {-1, -14, 9}, {1, -12, 11}, false},
        {"behind the eye", {-1, -1, -11}, {1, 1, -9}, false},
        {"beyond the far plane", {-1, -1, 110}, {1, 1, 120}, false},
    };
    const CViewVolume volume = Volume();
    for (const Case& box : cases)
    {
        EXPECT_EQ(volume.MayShow(box.m_Min, box.m_Max, MATRIX_IDENTITY), box.m_bMayShow) << box.m_pWhat;
    }
}

TEST(ViewVolumeTest, TheWorldMatrixPlacesTheBox)
{
    const CViewVolume volume = Volume();
    const D3DXVECTOR3 min(-1, -1, -1);
    const D3DXVECTOR3 max(1, 1, 1);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 0, 0, 10);
    EXPECT_TRUE(volume.MayShow(min, max, world));
    D3DXMatrixTranslation(&world, 30, 0, 10);
    EXPECT_FALSE(volume.MayShow(min, max, world));
    // Scaled up in place, it reaches into the view again.
    world._11 = world._22 = world._33 = 20.0f;
    EXPECT_TRUE(volume.MayShow(min, max, world));
}
} // namespace

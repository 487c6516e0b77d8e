#pragma once
// A level for level objects to move in (on a fixture of the test's choice): the current level of the game with
// no gravity, drag or bounce unless a test sets them, a straight path along
// world x, and the game's frame time under the test's control.

#include "core/FrameTimer.h"
#include "graphics/Camera.h"
#include "support/Triangles.h"
#include "world/BSpline.h"
#include "world/Level.h"
#include "world/LevelObject.h"
#include "world/PixelCollision.h"

#include <gtest/gtest.h>

template <class Base = testing::Test>
class LevelObjectFixtureOn : public Base
{
protected:
    // Path distance s lies at world x = PATH_START + s, at z = 0.
    static constexpr float PATH_START = 500.0f;

    void SetUp() override
    {
        Base::SetUp();
        m_Level.m_f32Bounce = 0.0f;
        g_pCurrentLevel = &m_Level;
        g_GameDelta = 1.0f / 60.0f;
        m_Path.m_ControlPoints = {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}};
        m_Path.BuildMidpoints();
        m_Path.BuildArcTable();
    }

    void TearDown() override
    {
        // The pixel contact keeps the player it was started with: the next
        // test's player must start it again.
        g_PixelCollision.Release();
        g_PixelCollision.Clear();
        g_pCamera = nullptr;
        g_pCurrentLevel = nullptr;
        g_GameDelta = 0.0f;
        Base::TearDown();
    }

    // A flat floor at height h under path distances s0 to s1, facing up.
    static void AddFloor(PolygonList& triangles, float s0, float s1, float h)
    {
        const float x0 = PATH_START + s0;
        const float x1 = PATH_START + s1;
        triangles.push_back(MakeTriangle({x0, h, -50}, {x0, h, 50}, {x1, h, -50}));
        triangles.push_back(MakeTriangle({x1, h, -50}, {x0, h, 50}, {x1, h, 50}));
    }

    // The floor records of these triangles; the list must outlive the path.
    void SetFloors(const PolygonList& triangles) { m_Path.GenerateHeightData(triangles, CONTOUR_SEARCH_ALL); }

    // An object on the path at (s, y), its world position where the path
    // puts it, as after a step.
    void Place(CLevelObject& object, float s, float y, bool bAirborne)
    {
        object.m_pPath = &m_Path;
        object.m_PathPos = D3DXVECTOR3(s, y, 0.0f);
        object.m_WorldPos = D3DXVECTOR3(PATH_START + s, y, 0.0f);
        object.m_bAirborne = bAirborne ? 1 : 0;
    }

    // A camera looking at world x = centre along +z from far in front, with
    // world x = centre + halfWidth at the right edge of the screen and
    // y = halfWidth at the top (the projection stays the identity).
    void SetCamera(float f32Centre, float f32HalfWidth)
    {
        const float k = 1.0f / f32HalfWidth;
        m_Camera.m_ViewMatrix = D3DXMATRIX(k, 0, 0, 0, 0, k, 0, 0, 0, 0, 0, 0, -f32Centre * k, 0, 1, 1);
        g_pCamera = &m_Camera;
    }

    class CTestCamera : public CCamera
    {
    public:
        void Update() override {}
    };

    CTestCamera m_Camera;
    CLevel m_Level;
    CBSpline m_Path;
};

using LevelObjectFixture = LevelObjectFixtureOn<>;

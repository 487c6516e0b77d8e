// The player camera: the view beside the path, the lock stack, easing,
// scrolling and flying.

#include "../world/LevelObjectFixture.h"

#include "actors/PlayerCamera.h"
#include "core/FrameTimer.h"
#include "support/UpwardHooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Checks each axis on its own, so a failure names the one that is off. The default 1e-3 fits the
// hand-computed places, and the path cases pass 0.01 for coordinates far out in the world.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float fTolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, fTolerance);
    EXPECT_NEAR(actual.y, expected.y, fTolerance);
    EXPECT_NEAR(actual.z, expected.z, fTolerance);
}

// Carries a world point through the camera's view matrix, so a test can read where the point lands
// in view space: z along the line of sight, x across it.
D3DXVECTOR3 ToView(const CCamera& camera, const D3DXVECTOR3& point)
{
    D3DXVECTOR3 view;
    D3DXVec3TransformCoord(&view, &point, &camera.m_ViewMatrix);
    return view;
}

// A path of three control points a step apart, starting one step from the
// first (the curve runs between the midpoints).
void BuildStraightPath(CBSpline& path, const D3DXVECTOR3& first, const D3DXVECTOR3& step)
{
    // With first at the origin and a step of 1000 along x, the curve runs from x 500 to 1500, so a
    // path x of 200 lies at world x 700; the view cases below rely on this.
    path.m_ControlPoints = {first, first + step, first + 2.0f * step};
    path.BuildMidpoints();
    path.BuildArcTable();
}

class PlayerCameraTest : public LevelObjectFixture
{
protected:
    void SetUp() override
    {
        LevelObjectFixture::SetUp();
        // The target stands at path x 200, 30 up. The easing and lock tests measure their moves
        // towards these values.
        Place(m_Target, 200.0f, 30.0f, false);
    }

    // Resets the globals the tests write (the frame delta, both fly places, the shared camera and
    // the player pointer) so that none of them carries into the next test.
    void TearDown() override
    {
        g_FrameDelta = 0.0f;
        // The fly places belong to no camera, so without this reset the next flying test would
        // start from wherever this one stopped.
        g_FlyEyeParam = 0.0f;
        g_FlyLookParam = 0.0f;
        g_PlayerCamera.Clear();
        g_pPlayer = nullptr;
        LevelObjectFixture::TearDown();
    }

    CPlayerCamera m_Camera;
    CLevelObject m_Target;
};

TEST_F(PlayerCameraTest, ClearGivesTheDefaultsAndARightHandedPlaceholderView)
{
    EXPECT_FALSE(m_Camera.m_bInit);
    EXPECT_FALSE(m_Camera.m_bReady);
    EXPECT_FALSE(m_Camera.m_bLocked);
    EXPECT_EQ(m_Camera.m_u32Mode, PLAYER_CAMERA_FOLLOW);
    EXPECT_EQ(m_Camera.m_f32Speed, 0.2f);
    EXPECT_EQ(m_Camera.m_f32PathParam, 100.0f);
    EXPECT_EQ(m_Camera.m_pTarget, nullptr);
    EXPECT_TRUE(m_Camera.m_LockStack.empty());
    // From the origin towards +x, right-handed: +x lies down the view's -z
    // axis, +z to its right.
    ExpectNear(ToView(m_Camera, D3DXVECTOR3(5, 0, 0)), D3DXVECTOR3(0, 0, -5));
    ExpectNear(ToView(m_Camera, D3DXVECTOR3(0, 2, 3)), D3DXVECTOR3(3, 2, 0));
}

TEST_F(PlayerCameraTest, FollowTakesTheTargetAndStartsFromItsWorldPositionKeepingTheMode)
{
    D3DXMatrixTranslation(&m_Target.m_WorldMtx, 700.0f, 30.0f, 4.0f);
    // Set before Follow, the scroll mode survives it: Follow takes the target, offset and distance
    // and leaves the mode, unlike SetFollowMode.
    m_Camera.m_u32Mode = PLAYER_CAMERA_SCROLL;
    m_Camera.Follow(&m_Target, D3DXVECTOR3(-10, 50, 5), 200.0f);
    EXPECT_TRUE(m_Camera.m_bInit);
    EXPECT_TRUE(m_Camera.m_bReady);
    EXPECT_EQ(m_Camera.m_pTarget, &m_Target);
    EXPECT_EQ(m_Camera.m_vOffset, D3DXVECTOR3(-10, 50, 5));
    EXPECT_EQ(m_Camera.m_f32Distance, 200.0f);
    // The look position starts from the translation of the target's world matrix, (700, 30, 4),
    // not from its path place.
    EXPECT_EQ(m_Camera.m_vLook, D3DXVECTOR3(700.0f, 30.0f, 4.0f));
    EXPECT_EQ(m_Camera.m_u32Mode, PLAYER_CAMERA_SCROLL);
    // Still the placeholder view.
    ExpectNear(ToView(m_Camera, D3DXVECTOR3(5, 0, 0)), D3DXVECTOR3(0, 0, -5));
}

// The view stands beside the path: the look-at point is the look position
// moved by the offset's x along the tangent and its y up; the eye stands
// the distance to the viewer's side of it, and the offset's z moves it out
// from the path by (1 + z) at any place in the world.
TEST_F(PlayerCameraTest, TheViewStandsBesideThePathAtHandComputedPlaces)
{
    // a is cos 45°, so (a, 0, a) is the diagonal path's unit tangent and (a, 0, -a) the viewer's
    // side. Moving 100 / a along the diagonal moves 100 in x and 100 in z.
    const float a = std::sqrt(0.5f);
    struct Case
    {
        const char* pName;
        D3DXVECTOR3 first; // control points
        D3DXVECTOR3 step;
        float fPathX;
        D3DXVECTOR3 offset;
        float fDistance;
        D3DXVECTOR3 at;
        D3DXVECTOR3 eye;
    };
    // Worked for zoom 5 along x: the look (700, 30, 0) plus six times (-10 along the tangent, 50
    // up, 200 to the -z side) gives the eye (640, 330, -1200). The look-at point (690, 80, 0)
    // takes no zoom. The far-out case gives the same numbers shifted by its first control point.
    const Case cases[] = {
        // Along +x from world x 500: the look position (200, 30) is at
        // (700, 30, 0), the viewer's side is -z.
        {"along x, no zoom", {0, 0, 0}, {1000, 0, 0}, 200, {-10, 50, 0}, 200, {690, 80, 0}, {690, 80, -200}},
        {"along x, zoom 5", {0, 0, 0}, {1000, 0, 0}, 200, {-10, 50, 5}, 200, {690, 80, 0}, {640, 330, -1200}},
        {"far out in the world, zoom 5", {90000, 0, -40000}, {1000, 0, 0}, 200, {-10, 50, 5}, 200,
         {90690, 80, -40000}, {90640, 330, -41200}},
        // Along (1, 0, 1) from (500, 0, 500): path x 100 sqrt 2 is at (600, 30, 600).
        {"diagonal, no zoom", {0, 0, 0}, {1000, 0, 1000}, 100 / a, {10, 20, 0}, 100,
         {600 + 10 * a, 50, 600 + 10 * a}, {600 + 110 * a, 50, 600 - 90 * a}},
        {"diagonal, zoom 1", {0, 0, 0}, {1000, 0, 1000}, 100 / a, {10, 20, 1}, 100,
         {600 + 10 * a, 50, 600 + 10 * a}, {600 + 220 * a, 70, 600 - 180 * a}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CBSpline path;
        BuildStraightPath(path, c.first, c.step);
        // The target's path and path x decide where the look position lands. SnapToTarget puts the
        // view there without the easing that Update applies.
        m_Target.m_pPath = &path;
        m_Target.m_PathPos = D3DXVECTOR3(c.fPathX, 30.0f, 0.0f);
        CPlayerCamera camera;
        camera.Follow(&m_Target, c.offset, c.fDistance);
        camera.SnapToTarget();
        ExpectNear(camera.m_vAt, c.at, 0.01f);
        ExpectNear(camera.m_vEye, c.eye, 0.01f);
        // The view vector points from the look-at point back to the eye.
        ExpectNear(camera.m_vViewVector, c.eye - c.at, 0.01f);
        // Left-handed: the look-at point lies straight ahead, and the
        // path's forward direction to the right.
        const D3DXVECTOR3 sight = c.at - c.eye;
        ExpectNear(ToView(camera, c.at), D3DXVECTOR3(0, 0, D3DXVec3Length(&sight)), 0.01f);
        EXPECT_GT(ToView(camera, c.at + c.step * 0.01f).x, 0.0f);
    }
}

TEST_F(PlayerCameraTest, ALockKeepsTheFollowedPathXWithinItsExtents)
{
    struct Case
    {
        const char* pName;
        bool bLocked;
        float fTargetX;
        float fExpectedX;
    };
    const Case cases[] = {
        {"beyond the maximum", true, 500, 300},
        {"below the minimum", true, 50, 100},
        {"inside", true, 200, 200},
        {"on the maximum", true, 300, 300},
        {"unlocked", false, 500, 500},
    };
    // The look starts where the clamp should leave it, so the step's size never shows. With a gap,
    // 0.1 s would close half of it.
    g_GameDelta = 0.1f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CPlayerCamera camera;
        camera.Follow(&m_Target, D3DXVECTOR3(0, 0, 0), 100.0f);
        if (c.bLocked)
        {
            camera.LockExtents(100.0f, 300.0f);
        }
        m_Target.m_PathPos.x = c.fTargetX;
        // With no gap along x the easing stays put, so the look and at positions show the clamp
        // alone. Its y of 30 already matches the target's height.
        camera.m_vLook = D3DXVECTOR3(c.fExpectedX, 30.0f, 0.0f);
        camera.Update();
        EXPECT_EQ(camera.m_f32PathParam, c.fExpectedX);
        EXPECT_EQ(camera.m_vLook.x, c.fExpectedX) << "the look position rests on the clamped x";
        // With a zero offset, the look-at x is the path x counted from the path's start in world
        // x.
        EXPECT_NEAR(camera.m_vAt.x, PATH_START + c.fExpectedX, 1e-3f);
    }
}

TEST_F(PlayerCameraTest, LocksNestAndEachUnlockRestoresTheExtentsBelow)
{
    struct Step
    {
        const char* pName;
        bool bLock; // else unlock
        float fMin;
        float fMax;
        bool bExpectedLocked;
        float fExpectedMin;
        float fExpectedMax;
    };
    // After the outer unlock the extents read zero instead of keeping 100 and 300. The inner
    // unlock brings back the outer pair exactly.
    const Step steps[] = {
        {"outer lock", true, 100, 300, true, 100, 300},
        {"inner lock", true, 400, 600, true, 400, 600},
        {"inner unlock", false, 0, 0, true, 100, 300},
        {"outer unlock", false, 0, 0, false, 0, 0},
        {"unlock with nothing locked", false, 0, 0, false, 0, 0},
        {"lock again", true, -50, 50, true, -50, 50},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.pName);
        if (s.bLock)
        {
            m_Camera.LockExtents(s.fMin, s.fMax);
        }
        else
        {
            m_Camera.UnlockExtents();
        }
        EXPECT_EQ(m_Camera.m_bLocked, s.bExpectedLocked);
        EXPECT_EQ(m_Camera.m_f32LockMin, s.fExpectedMin);
        EXPECT_EQ(m_Camera.m_f32LockMax, s.fExpectedMax);
    }
    // Two locks, three unlocks and one more lock leave one entry, so the unlock on an empty stack
    // took nothing away.
    EXPECT_EQ(m_Camera.m_LockStack.size(), 1u);
}

TEST_F(PlayerCameraTest, EasingCoversFiveTimesTheFrameOfTheGapAndOvershootsPastAFifthOfASecond)
{
    struct Case
    {
        float fDelta;
        float fExpectedX;
    };
    // The look eases by five times the frame's delta of the gap. From 100 towards the target's
    // 200: 0.1 s covers 50, 0.2 s lands exactly, and 0.3 s and 0.5 s overshoot to 250 and 350.
    const Case cases[] = {{0.1f, 150}, {0.2f, 200}, {0.3f, 250}, {0.5f, 350}};
    m_Camera.Follow(&m_Target, D3DXVECTOR3(0, 0, 0), 100.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fDelta);
        g_GameDelta = c.fDelta;
        // Reset before each case so that every Update starts from the same gaps: 100 in x, 20 in y
        // and 4 in z.
        m_Camera.m_vLook = D3DXVECTOR3(100.0f, 10.0f, 4.0f);
        m_Camera.Update();
        EXPECT_NEAR(m_Camera.m_vLook.x, c.fExpectedX, 1e-3f);
        EXPECT_NEAR(m_Camera.m_vLook.y, 10.0f + (30.0f - 10.0f) * 5.0f * c.fDelta, 1e-3f);
        EXPECT_NEAR(m_Camera.m_vLook.z, 4.0f - 4.0f * 5.0f * c.fDelta, 1e-3f);
    }
}

TEST_F(PlayerCameraTest, ScrollingMovesOnAtItsSpeedPastAnyLockAtTheTargetsHeight)
{
    m_Camera.Follow(&m_Target, D3DXVECTOR3(0, 0, 0), 100.0f);
    m_Camera.SetScrollMode(40.0f);
    m_Camera.LockExtents(0.0f, 10.0f);
    // The parameter starts beyond the lock's maximum of 10 and beyond the target's x of 200, and
    // neither pulls it back.
    m_Camera.m_f32PathParam = 300.0f;
    m_Camera.m_vLook = D3DXVECTOR3(300.0f, 30.0f, 0.0f);
    g_GameDelta = 0.5f;
    m_Camera.Update();
    // 300 plus the speed of 40 times 0.5 s.
    EXPECT_EQ(m_Camera.m_f32PathParam, 320.0f);
    // Eased 2.5 times the gap of 20.
    ExpectNear(m_Camera.m_vLook, D3DXVECTOR3(350.0f, 30.0f, 0.0f));
    // The at point follows the eased look, not the scroll parameter.
    ExpectNear(m_Camera.m_vAt, D3DXVECTOR3(PATH_START + 350.0f, 30.0f, 0.0f));
}

TEST_F(PlayerCameraTest, WithoutATargetOnAPathOrInAnUnknownModeTheViewStays)
{
    g_GameDelta = 0.1f;
    // Copied so that each step below can be compared with the untouched placeholder view.
    const D3DXMATRIX placeholder = m_Camera.m_ViewMatrix;
    // Modes 0 and 1 with no target: neither Update nor SnapToTarget rebuilds the view.
    for (u32 u32Mode : {0u, 1u})
    {
        m_Camera.m_u32Mode = u32Mode;
        m_Camera.Update();
        m_Camera.SnapToTarget();
        EXPECT_EQ(m_Camera.m_ViewMatrix, placeholder) << "mode " << u32Mode << " without a target";
    }
    m_Camera.Follow(&m_Target, D3DXVECTOR3(0, 0, 0), 100.0f);
    m_Camera.m_u32Mode = 3;
    m_Camera.Update();
    EXPECT_EQ(m_Camera.m_ViewMatrix, placeholder) << "mode 3";
    m_Camera.m_u32Mode = PLAYER_CAMERA_FLY;
    // Only the follow path is given. With no look path set, the fly update leaves the view as it
    // was.
    m_Camera.m_pFollowPath = &m_Path;
    m_Camera.Update();
    EXPECT_EQ(m_Camera.m_ViewMatrix, placeholder) << "flying with one path";
}

// Flying runs on the "app" clock, so that it also runs while the game
// clock stands; its places go on from level to level and wrap at the end.
TEST_F(PlayerCameraTest, FlyingRunsOnTheAppClockWrapsAndKeepsItsPlaces)
{
    CBSpline lookPath;
    BuildStraightPath(lookPath, D3DXVECTOR3(0, 100, 3000), D3DXVECTOR3(1000, 0, 0));
    m_Camera.SetFlyMode(&lookPath, &m_Path, 0.5f);
    // The game clock stands still, so only the frame delta moves the fly places.
    g_GameDelta = 0.0f;
    g_FrameDelta = 0.5f;
    g_FlyEyeParam = 0.8f;
    g_FlyLookParam = 0.1f;
    m_Camera.Update();
    // The eye place goes 0.8 + 0.5 × 0.5 = 1.05 and wraps to 0.05. The look place goes 0.1 + 0.25
    // = 0.35.
    EXPECT_NEAR(g_FlyEyeParam, 0.05f, 1e-5f) << "1.05 wraps";
    EXPECT_NEAR(g_FlyLookParam, 0.35f, 1e-5f);
    // 0.05 of the follow path comes out 50 along it. 0.35 of the look path comes out 350 along it,
    // at that path's height of 100 and depth of 3000.
    ExpectNear(m_Camera.m_vEye, D3DXVECTOR3(PATH_START + 50.0f, 0.0f, 0.0f), 0.01f);
    ExpectNear(m_Camera.m_vAt, D3DXVECTOR3(PATH_START + 350.0f, 100.0f, 3000.0f), 0.01f);
    ExpectNear(m_Camera.m_vViewVector, m_Camera.m_vEye - m_Camera.m_vAt);
    const D3DXVECTOR3 sight = m_Camera.m_vAt - m_Camera.m_vEye;
    ExpectNear(ToView(m_Camera, m_Camera.m_vAt), D3DXVECTOR3(0, 0, D3DXVec3Length(&sight)), 0.01f);

    CPlayerCamera nextLevels;
    nextLevels.SetFlyMode(&lookPath, &m_Path, 0.5f);
    g_FrameDelta = 0.1f;
    // The new camera starts from the shared place of 0.05 and adds 0.1 × 0.5, reaching 0.1.
    nextLevels.Update();
    EXPECT_NEAR(g_FlyEyeParam, 0.1f, 1e-5f) << "another camera flies on from the same place";
}

TEST_F(PlayerCameraTest, TheSettersChooseTheirModes)
{
    CBSpline other;
    m_Camera.SetFlyMode(&other, &m_Path, 0.25f);
    EXPECT_EQ(m_Camera.m_u32Mode, PLAYER_CAMERA_FLY);
    EXPECT_EQ(m_Camera.m_pLookPath, &other);
    EXPECT_EQ(m_Camera.m_pFollowPath, &m_Path);
    EXPECT_EQ(m_Camera.m_f32Speed, 0.25f);
    // Scroll mode reuses the speed field, replacing the fly speed of 0.25.
    m_Camera.SetScrollMode(60.0f);
    EXPECT_EQ(m_Camera.m_u32Mode, PLAYER_CAMERA_SCROLL);
    EXPECT_EQ(m_Camera.m_f32Speed, 60.0f);
    m_Camera.SetFollowMode(&m_Target, D3DXVECTOR3(1, 2, 3), 50.0f);
    EXPECT_EQ(m_Camera.m_u32Mode, PLAYER_CAMERA_FOLLOW);
    EXPECT_EQ(m_Camera.m_pTarget, &m_Target);
    EXPECT_EQ(m_Camera.m_vOffset, D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(m_Camera.m_f32Distance, 50.0f);
}

// A respawn scrolls a scrolling camera on from where the player last stood,
// and lets go of the lock of a stretch the player respawns outside of.
TEST_F(PlayerCameraTest, ARespawnMovesTheScrollPositionAndLetsGoOfALockItIsOutsideOf)
{
    struct Case
    {
        const char* pName;
        u32 u32Mode;
        bool bRespawnOutside;
        float fExpectedPathParam;
        bool bExpectedLocked;
        float fExpectedMin;
    };
    const Case cases[] = {
        {"scrolling", PLAYER_CAMERA_SCROLL, false, 250, true, 120},
        {"following", PLAYER_CAMERA_FOLLOW, false, 100, true, 120},
        {"flying", PLAYER_CAMERA_FLY, false, 100, true, 120},
        {"following, respawning outside", PLAYER_CAMERA_FOLLOW, true, 100, true, 100},
        {"scrolling, respawning outside", PLAYER_CAMERA_SCROLL, true, 250, true, 100},
    };
    // The level asks the camera through the game's hooks.
    const CInstalledUpwardHooks hooks;
    // The level reaches the player through this pointer, and the respawn reads the target's last
    // ground place.
    g_pPlayer = &m_Target;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // The cases share the global camera, so without clearing it the locks would pile up from
        // case to case.
        g_PlayerCamera.Clear();
        g_PlayerCamera.Follow(&m_Target, D3DXVECTOR3(0, 0, 0), 100.0f);
        g_PlayerCamera.m_u32Mode = c.u32Mode;
        g_PlayerCamera.LockExtents(100.0f, 300.0f);
        g_PlayerCamera.LockExtents(120.0f, 180.0f);
        // The flag, not the place, decides whether the lock is let go. x 250 lies outside the
        // inner stretch of 120 to 180 in every case, yet without the flag the inner lock stays.
        m_Level.m_bRespawnOutside = c.bRespawnOutside;
        m_Target.m_LastGroundPos = D3DXVECTOR3(250.0f, 10.0f, 0.0f);
        m_Level.RestartFromRespawn();
        // Only scrolling moves to the last ground x of 250. Following and flying keep the 100 that
        // a cleared camera starts with.
        EXPECT_EQ(g_PlayerCamera.m_f32PathParam, c.fExpectedPathParam);
        EXPECT_EQ(g_PlayerCamera.m_bLocked, c.bExpectedLocked);
        // Letting go pops only the inner lock, so the outer lock's minimum of 100 shows and the
        // camera stays locked.
        EXPECT_EQ(g_PlayerCamera.m_f32LockMin, c.fExpectedMin);
    }
}
} // namespace

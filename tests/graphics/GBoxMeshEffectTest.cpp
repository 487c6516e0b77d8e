// The burst of G-box figures: ranks, scattering, the frames it plays and
// what it writes into the shared buffer, and the drawn fade.

#include "GBoxFixture.h"

#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "core/RandomTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
class GBoxMeshEffectTest : public GBoxFixture
{
protected:
    // The direction table is copied before any test overwrites it with DrawDirectionsAs.
    void SetUp() override
    {
        GBoxFixture::SetUp();
        m_pSavedDirections = std::make_unique<CRandomTable<D3DXVECTOR3>>(g_RandomDirectionTable);
    }

    // Restoring the table and zeroing the game delta keep one test's directions and time step from
    // reaching the next test.
    void TearDown() override
    {
        g_RandomDirectionTable = *m_pSavedDirections;
        g_GameDelta = 0.0f;
        GBoxFixture::TearDown();
    }

    // Every direction drawn from now on is d.
    static void DrawDirectionsAs(const D3DXVECTOR3& d)
    {
        // Every entry of the table is overwritten, so whichever entry is read next gives d.
        std::fill(std::begin(g_RandomDirectionTable.m_Values), std::end(g_RandomDirectionTable.m_Values), d);
    }

    // Locks the first u32Count vertices of the shared buffer read-only and copies them out,
    // unlocking before it returns so the next Draw can lock the buffer again.
    static std::vector<GBoxFVFVertex> SharedVertices(u32 u32Count)
    {
        std::vector<GBoxFVFVertex> vertices(u32Count);
        void* pData = nullptr;
        EXPECT_EQ(CGBoxMeshEffect::m_pVBPixels->Lock(0, u32Count * sizeof(GBoxFVFVertex), &pData, D3DLOCK_READONLY),
                  D3D_OK);
        std::memcpy(vertices.data(), pData, u32Count * sizeof(GBoxFVFVertex));
        CGBoxMeshEffect::m_pVBPixels->Unlock();
        return vertices;
    }

    // With every velocity zero the boxes stay in place, so only colour and timing change between
    // frames.
    static void Hold(CGBoxMeshEffect& effect)
    {
        for (GBoxPixel& box : effect.m_Boxes)
        {
            box.m_Velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        }
    }

    // A copy of the direction table taken in SetUp and written back in TearDown.
    std::unique_ptr<CRandomTable<D3DXVECTOR3>> m_pSavedDirections;
};

TEST_F(GBoxMeshEffectTest, RanksCountOccupiedRowsFromTheTopAndColumnsFromColumnZero)
{
    // 'x' is opaque and '.' is empty, giving five boxes. The empty middle row and the empty second
    // column are skipped in the ranks: the bottom row is rank 2, and columns 0, 2 and 3 are ranks
    // 1, 2 and 3.
    CGBoxMesh* pMesh = MakeMesh({"x.xx", "....", "x..x"});
    ASSERT_NE(pMesh, nullptr);
    const CGBoxMeshEffect& effect = pMesh->m_Effect;
    ASSERT_EQ(effect.m_Boxes.size(), 5u);
    const u32 rows[] = {1, 1, 1, 2, 2};
    const u32 columns[] = {1, 2, 3, 1, 3};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(effect.m_Boxes[i].m_u32RowRank, rows[i]) << "box " << i;
        EXPECT_EQ(effect.m_Boxes[i].m_u32ColumnRank, columns[i]) << "box " << i;
    }
    // The grid sizes count every row and column, empty ones included: 4 wide and 3 high.
    EXPECT_EQ(effect.m_u32GridWidth, 4u);
    EXPECT_EQ(effect.m_u32GridHeight, 3u);
    EXPECT_FALSE(effect.m_bActive);
    EXPECT_FALSE(effect.m_bFinished);
    EXPECT_EQ(effect.m_fElapsed, 0.0f);
    // A box holds all six faces of its pixel, in the drawn layout.
    CGBoxMesh* pOne = MakeMesh({"r"});
    ASSERT_NE(pOne, nullptr);
    const std::vector<GBoxFVFVertex> drawn = DrawnVertices(pOne);
    // One opaque pixel makes one box, whose 36 vertices match, byte for byte, the 36 the mesh
    // itself draws.
    EXPECT_EQ(std::memcmp(drawn.data(), pOne->m_Effect.m_Boxes[0].m_Vertices, sizeof(GBoxFVFVertex) * 36), 0);
}

TEST_F(GBoxMeshEffectTest, HalvesByTheWidthFlyApartAlongYAndZ)
{
    // A unit direction with components of equal size. Velocity x follows it, while the signs of y
    // and z come from the box's ranks, not from the direction's signs.
    const float fComponent = 1.0f / std::sqrt(3.0f);
    DrawDirectionsAs(D3DXVECTOR3(fComponent, -fComponent, fComponent));
    struct Case
    {
        u32 u32Width;
        u32 u32Height;
        u32 u32LastColumnUp; // columns of rank up to this fly towards +y
        u32 u32LastRowUp;    // rows of rank up to this fly towards +z
    };
    // Rows split at half the width too: in a 4 x 16 image only the top row
    // flies up.
    for (const Case& c : {Case{8, 8, 3, 3}, Case{4, 16, 1, 1}})
    {
        // A fully opaque image of Height rows of Width 'x' pixels.
        CGBoxMesh* pMesh = MakeMesh(std::vector<std::string>(c.u32Height, std::string(c.u32Width, 'x')));
        ASSERT_NE(pMesh, nullptr);
        for (const GBoxPixel& box : pMesh->m_Effect.m_Boxes)
        {
            // The scatter speed, 5.25, spread over the three components of the direction.
            const float fUp = 5.25f * fComponent;
            EXPECT_FLOAT_EQ(box.m_Velocity.x, fUp);
            // Column ranks below half the width fly toward +y: ranks 1..3 of 8, and only rank 1 of
            // 4.
            EXPECT_FLOAT_EQ(box.m_Velocity.y, box.m_u32ColumnRank <= c.u32LastColumnUp ? fUp : -fUp)
                << c.u32Width << " x " << c.u32Height << ", column rank " << box.m_u32ColumnRank;
            // Rows split at half the width as well, not half the height, so in the 4 x 16 case
            // only row rank 1 flies toward +z.
            EXPECT_FLOAT_EQ(box.m_Velocity.z, box.m_u32RowRank <= c.u32LastRowUp ? fUp : -fUp)
                << c.u32Width << " x " << c.u32Height << ", row rank " << box.m_u32RowRank;
            // A freshly built burst has not moved yet: every offset is zero.
            EXPECT_EQ(box.m_Offset, D3DXVECTOR3(0, 0, 0));
        }
    }
}

TEST_F(GBoxMeshEffectTest, PlaysForOneSecondOfGameTimeFadingAsItGoes)
{
    CGBoxMesh* pMesh = MakeMesh({"r"});
    ASSERT_NE(pMesh, nullptr);
    // A copy of the mesh's burst, so drawing it leaves the mesh's own burst untouched.
    CGBoxMeshEffect burst = pMesh->m_Effect;
    Hold(burst);
    burst.m_bActive = true;
    g_GameDelta = 0.25f;
    // At 0.25 s a frame, alpha is 255 times the time remaining, truncated: 0.75 gives 191, 0.5
    // gives 127 and 0.25 gives 63. Red stays 0xFF0000.
    for (u32 u32Alpha : {191u, 127u, 63u})
    {
        burst.Draw();
        EXPECT_TRUE(burst.m_bActive);
        for (const GBoxFVFVertex& v : SharedVertices(36))
        {
            EXPECT_EQ(v.color, (u32Alpha << 24) | 0xFF0000u);
        }
    }
    // The fourth frame brings the elapsed time to 1.0, which ends the burst: inactive and
    // finished.
    burst.Draw();
    EXPECT_FALSE(burst.m_bActive);
    EXPECT_TRUE(burst.m_bFinished);
    EXPECT_EQ(burst.m_fElapsed, 1.0f);

    // Started again after a reset, it plays anew; a paused game (no game
    // time) holds it where it is.
    burst.Reset();
    EXPECT_FALSE(burst.m_bActive);
    EXPECT_FALSE(burst.m_bFinished);
    EXPECT_EQ(burst.m_fElapsed, 0.0f);
    burst.m_bActive = true;
    burst.Draw();
    const D3DXVECTOR3 offset = burst.m_Boxes[0].m_Offset;
    // With no game time, two more draws leave the elapsed time at one step, 0.25 s, and leave the
    // box where it was.
    g_GameDelta = 0.0f;
    burst.Draw();
    burst.Draw();
    EXPECT_EQ(burst.m_fElapsed, 0.25f);
    EXPECT_EQ(burst.m_Boxes[0].m_Offset, offset);
    EXPECT_EQ(Log().find("CGBoxMeshEffect::Draw"), std::string::npos);
}

TEST_F(GBoxMeshEffectTest, EveryVertexMovesOnSoBoxesStretchAlongTheirVelocity)
{
    CGBoxMesh* pMesh = MakeMesh({"r"});
    ASSERT_NE(pMesh, nullptr);
    CGBoxMeshEffect burst = pMesh->m_Effect;
    // A velocity with no x component, so x must stay exactly where the source vertex is.
    burst.m_Boxes[0].m_Velocity = D3DXVECTOR3(0.0f, 2.0f, -4.0f);
    burst.m_bActive = true;
    g_GameDelta = 0.25f;
    const GBoxFVFVertex* pSource = burst.m_Boxes[0].m_Vertices;
    for (int frame = 0; frame < 2; ++frame)
    {
        burst.Draw();
        const std::vector<GBoxFVFVertex> written = SharedVertices(36);
        // Vertex k: the offset of the frames before plus (k + 1) steps of
        // 0.25 s.
        for (int k = 0; k < 36; ++k)
        {
            // The offset grows before each vertex is written, so vertex k of frame f has moved 36f
            // + k + 1 steps, and the box's vertices spread along the velocity.
            const float fSteps = static_cast<float>(36 * frame + k + 1) * 0.25f;
            EXPECT_FLOAT_EQ(written[k].x, pSource[k].x) << k;
            EXPECT_FLOAT_EQ(written[k].y, pSource[k].y + 2.0f * fSteps) << k;
            EXPECT_FLOAT_EQ(written[k].z, pSource[k].z - 4.0f * fSteps) << k;
            EXPECT_EQ(written[k].nx, pSource[k].nx);
        }
    }
    // Two frames of 36 steps is 72 steps of 0.25 s at a y speed of 2, giving an offset of 36.
    EXPECT_FLOAT_EQ(burst.m_Boxes[0].m_Offset.y, 2.0f * 72 * 0.25f);
}

TEST_F(GBoxMeshEffectTest, CopiesBurstIndependently)
{
    CGBoxMesh* pMesh = MakeMesh({"xx"});
    ASSERT_NE(pMesh, nullptr);
    // Two copies of one burst: each keeps its own time and offsets, while both point back to the
    // same mesh.
    CGBoxMeshEffect first = pMesh->m_Effect;
    CGBoxMeshEffect second = pMesh->m_Effect;
    first.m_bActive = true;
    g_GameDelta = 0.1f;
    first.Draw();
    first.Draw();
    EXPECT_FALSE(second.m_bActive);
    EXPECT_EQ(second.m_fElapsed, 0.0f);
    EXPECT_EQ(second.m_Boxes[0].m_Offset, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(second.m_pParent, pMesh);

    second.m_bActive = true;
    second.Draw();
    // Resetting the first copy leaves the second copy's time and offset as they were.
    first.Reset();
    EXPECT_FLOAT_EQ(second.m_fElapsed, 0.1f);
    EXPECT_NE(second.m_Boxes[0].m_Offset, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(first.m_fElapsed, 0.0f);
}

TEST_F(GBoxMeshEffectTest, ABurstOfMoreThan4096BoxesDrawsItsFirst4096)
{
    // No mesh builds more boxes than the shared buffer holds (its Init ends
    // the program first), but a burst given more still stays inside it:
    // 64 x 64 opaque pixels, and 64 boxes more.
    CGBoxMesh* pMesh = MakeMesh(std::vector<std::string>(64, std::string(64, 'x')));
    ASSERT_NE(pMesh, nullptr);
    CGBoxMeshEffect burst = pMesh->m_Effect;
    ASSERT_EQ(burst.m_Boxes.size(), 4096u);
    burst.m_Boxes.insert(burst.m_Boxes.end(), pMesh->m_Effect.m_Boxes.begin(), pMesh->m_Effect.m_Boxes.begin() + 64);
    Hold(burst);
    burst.m_bActive = true;
    g_GameDelta = 0.25f;
    burst.Draw();
    EXPECT_EQ(Log().find("CGBoxMeshEffect::Draw"), std::string::npos);
    GBoxFVFVertex expected = burst.m_Boxes[4095].m_Vertices[35];
    expected.color = (191u << 24) | (expected.color & 0xFFFFFFu);
    // The last vertex in the shared buffer is the last vertex of box 4095, faded to alpha 191
    // after one step, so the extra boxes were not written.
    const GBoxFVFVertex last = SharedVertices(MAX_GBOX_EFFECT_VERTICES).back();
    EXPECT_EQ(std::memcmp(&last, &expected, sizeof(last)), 0);
}

TEST_F(GBoxMeshEffectTest, WithoutTheSharedBufferEveryFrameIsLogged)
{
    CGBoxMesh* pMesh = MakeMesh({"x"});
    ASSERT_NE(pMesh, nullptr);
    // With the shared buffer gone, each Draw logs the failed lock and the failed draw call.
    CGBoxMeshEffect::ReleaseEffectVertexBuffer();
    CGBoxMeshEffect burst = pMesh->m_Effect;
    burst.m_bActive = true;
    g_GameDelta = 0.25f;
    burst.Draw();
    burst.Draw();
    const std::string log = Log();
    const std::string lock = "<CGBoxMeshEffect::Draw> Error in m_pVBPixels->Lock( 0, m_pParent->m_u32NumVertices * "
                             "sizeof( GBoxFVFVertex ), (void **)&pVerts, 0 )";
    const size_t first = log.find(lock);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(lock, first + 1), std::string::npos);
    EXPECT_NE(log.find("Error in pD3D->DrawPrimitive( D3DPT_TRIANGLELIST, 0, u32TotalTriangles )"), std::string::npos);
    // The time still advances with each of the two draws: 2 * 0.25 s.
    EXPECT_EQ(burst.m_fElapsed, 0.5f);
}

TEST_F(GBoxMeshEffectTest, TheKeptScatterRulesFollowTheRanks)
{
    // Each scatter pattern is run on the same 2 x 2 burst.
    CGBoxMesh* pMesh = MakeMesh({"xx", "xx"});
    ASSERT_NE(pMesh, nullptr);
    CGBoxMeshEffect& effect = pMesh->m_Effect;
    // Boxes by (row rank, column rank): (1, 1), (1, 2), (2, 1), (2, 2).
    struct Case
    {
        const char* name;
        void (*pfnScatter)(CGBoxMeshEffect&);
        D3DXVECTOR3 velocities[4];
    };
    const Case cases[] = {
        {"1", [](CGBoxMeshEffect& e) { e.ScatterPattern1(2); }, {{0, 0, -3.9f}, {0, 0, 3.9f}, {0, 0, -5.4f}, {0, 0, 2.4f}}},
        {"2", [](CGBoxMeshEffect& e) { e.ScatterPattern2(2); }, {{0, -3.9f, 0}, {0, -5.4f, 0}, {0, 3.9f, 0}, {0, 2.4f, 0}}},
        {"3",
         [](CGBoxMeshEffect& e) { e.ScatterPattern3(2, 2); },
         {{0, 0, -3.9f}, {0, -5.4f, 0}, {0, 0, -5.4f}, {0, 2.4f, 0}}},
        {"4",
         [](CGBoxMeshEffect& e) { e.ScatterPattern4(2, 2); },
         {{0, 0, -3.125f}, {0, -4.375f, 0}, {0, 0, -4.375f}, {0, -4.375f, -0.075f}}},
        {"5",
         [](CGBoxMeshEffect& e) { e.ScatterPattern5(2, 2); },
         {{0, 0, -3.9f}, {0, -0.075f, -3.9f}, {0, 0, -5.4f}, {0, -0.075f, -5.4f}}},
        {"6",
         [](CGBoxMeshEffect& e) { e.ScatterPattern6(2, 2); },
         {{0, -3.9f, 0}, {0, -5.4f, 0}, {0, -3.9f, -0.075f}, {0, -5.4f, -0.075f}}},
        {"8", [](CGBoxMeshEffect& e) { e.ScatterPattern8(2); }, {{0.4f, -0.4f, -0.4f}, {0.4f, -0.4f, -0.4f}, {0.4f, -0.4f, -0.4f}, {0.4f, -0.4f, -0.4f}}},
    };
    // Every direction read by the patterns below is (1, 1, 1).
    DrawDirectionsAs(D3DXVECTOR3(1.0f, 1.0f, 1.0f));
    for (const Case& c : cases)
    {
        for (GBoxPixel& box : effect.m_Boxes)
        {
            // Offsets are set to 1 before each pattern, to show that every scatter puts them back
            // to zero.
            box.m_Offset = D3DXVECTOR3(1, 1, 1);
        }
        c.pfnScatter(effect);
        for (size_t i = 0; i < 4; ++i)
        {
            const D3DXVECTOR3& v = effect.m_Boxes[i].m_Velocity;
            EXPECT_NEAR(v.x, c.velocities[i].x, 1e-5f) << "pattern " << c.name << ", box " << i;
            EXPECT_NEAR(v.y, c.velocities[i].y, 1e-5f) << "pattern " << c.name << ", box " << i;
            EXPECT_NEAR(v.z, c.velocities[i].z, 1e-5f) << "pattern " << c.name << ", box " << i;
            EXPECT_EQ(effect.m_Boxes[i].m_Offset, D3DXVECTOR3(0, 0, 0));
        }
    }
    // Pattern 7 takes no sizes; with the same directions its last box gets 5.25 on every axis.
    effect.ScatterPattern7();
    EXPECT_EQ(effect.m_Boxes[3].m_Velocity, D3DXVECTOR3(5.25f, 5.25f, 5.25f));
}
} // namespace

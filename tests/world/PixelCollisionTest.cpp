// Pixel collision: candidates drawn in front of the target under occlusion
// queries, read back every second frame, and the threshold of hidden pixels
// that makes a contact.

#include "../graphics/GraphicsFixture.h"
#include "RectMesh.h"

#include "core/MathHelpers.h"
#include "display/Display.h"
#include "world/Level.h"
#include "world/LevelObject.h"
#include "world/PixelCollision.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
class PixelCollisionTest : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
        const D3DXMATRIX identity = MATRIX_IDENTITY;
        for (D3DTRANSFORMSTATETYPE state : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
        {
            pDevice->SetTransform(state, &identity);
        }
        pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
        pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
        pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        // The target: 10 x 10 pixels, behind everything the candidates draw.
        m_Target.m_pMesh = Mesh(100, 100, 110, 110, 0.8f);
        ASSERT_TRUE(g_PixelCollision.Init(&m_Target, 2));
    }

    void TearDown() override
    {
        g_PixelCollision.Release();
        g_PixelCollision.Clear();
        GraphicsFixture::TearDown();
    }

    CBaseMesh* Mesh(float x0, float y0, float x1, float y1, float z)
    {
        m_Meshes.push_back(std::make_unique<CRectMesh>(x0, y0, x1, y1, z));
        return m_Meshes.back().get();
    }

    // A candidate whose rectangle hides that many pixels of the target's
    // top row (none for 0).
    CLevelObject& Candidate(u32 u32Hidden)
    {
        m_Objects.push_back(std::make_unique<CLevelObject>());
        CLevelObject& object = *m_Objects.back();
        object.m_pMesh = Mesh(100, 100, 100.0f + static_cast<float>(u32Hidden), 101, 0.2f);
        return object;
    }

    // One frame as the level runs it: read back, start the pass, feed the
    // candidates.
    CLevelObject* Frame(const std::vector<CLevelObject*>& candidates)
    {
        CLevelObject* pHit = g_PixelCollision.Update();
        g_PixelCollision.InitPass();
        for (CLevelObject* pObject : candidates)
        {
            g_PixelCollision.AddCollision(pObject);
        }
        return pHit;
    }

    CLevelObject m_Target;
    std::vector<std::unique_ptr<CRectMesh>> m_Meshes;
    std::vector<std::unique_ptr<CLevelObject>> m_Objects;
};

TEST_F(PixelCollisionTest, ACandidateIsReportedTwoFramesAfterItWasQueuedAndOnEveryReadBackAfter)
{
    CLevelObject& touching = Candidate(10);
    const std::vector<CLevelObject*> candidates = {&touching};
    // Init counts down from 2: frame 1 answers nothing and passes nothing.
    EXPECT_EQ(Frame(candidates), nullptr);
    EXPECT_TRUE(g_PixelCollision.m_Candidates.empty());
    // Frame 2 is the first read-back: nothing was queued yet.
    EXPECT_EQ(Frame(candidates), nullptr);
    EXPECT_EQ(g_PixelCollision.m_Candidates.size(), 1u);
    EXPECT_EQ(Frame(candidates), nullptr) << "no read-back in between";
    EXPECT_EQ(Frame(candidates), &touching);
    EXPECT_EQ(Frame(candidates), nullptr);
    EXPECT_EQ(Frame(candidates), &touching);
    // Once it hides nothing, the next read-back but one says so.
    static_cast<CRectMesh*>(touching.m_pMesh)->m_X1 = 100.0f;
    EXPECT_EQ(Frame(candidates), nullptr);
    EXPECT_EQ(Frame(candidates), &touching) << "queued before it moved";
    EXPECT_EQ(Frame(candidates), nullptr);
    EXPECT_EQ(Frame(candidates), nullptr);
}

TEST_F(PixelCollisionTest, MoreThanFourHiddenPixelsTouchAndTheFirstQueuedWins)
{
    CLevelObject& four = Candidate(4);
    CLevelObject& five = Candidate(5);
    CLevelObject& six = Candidate(6);
    Frame({});
    Frame({&four});
    Frame({});
    EXPECT_EQ(Frame({&five, &six}), nullptr) << "4 hidden pixels do not touch";
    Frame({});
    EXPECT_EQ(Frame({}), &five);

    // A candidate whose sphere does not reach the target's is never queued.
    CLevelObject& far = Candidate(10);
    D3DXMatrixTranslation(&far.m_WorldMtx, 3.0f, 0.0f, 0.0f);
    Frame({});
    Frame({&far});
    EXPECT_TRUE(g_PixelCollision.m_Candidates.empty());
}

// A level that goes takes its objects with it: pixel collision made again
// keeps no candidate for the next level's first read-back.
TEST_F(PixelCollisionTest, MadeAgainItForgetsTheQueuedCandidates)
{
    const std::vector<CLevelObject*> candidates = {&Candidate(10)};
    Frame(candidates);
    Frame(candidates);
    ASSERT_EQ(g_PixelCollision.m_Candidates.size(), 1u);
    g_PixelCollision.Release();
    ASSERT_TRUE(g_PixelCollision.Init(&m_Target, 2));
    EXPECT_TRUE(g_PixelCollision.m_Candidates.empty());
    EXPECT_EQ(Frame({}), nullptr);
    EXPECT_EQ(Frame({}), nullptr) << "the first read-back finds nothing queued";
}

TEST_F(PixelCollisionTest, APassQueriesFiftyCandidatesAndTheRestComeNext)
{
    std::vector<CLevelObject*> candidates;
    for (u32 i = 0; i < CPixelCollision::MAX_CANDIDATES; ++i)
    {
        candidates.push_back(&Candidate(0));
    }
    CLevelObject& last = Candidate(10);
    candidates.push_back(&last);
    Frame(candidates);
    Frame(candidates);
    EXPECT_EQ(g_PixelCollision.m_Candidates.size(), CPixelCollision::MAX_CANDIDATES);
    Frame(candidates);
    EXPECT_EQ(Frame(candidates), nullptr) << "the first fifty hide nothing";
    EXPECT_EQ(g_PixelCollision.m_Candidates, std::vector<CLevelObject*>{&last});
    Frame(candidates);
    EXPECT_EQ(Frame(candidates), &last);
    EXPECT_EQ(g_PixelCollision.m_Candidates.size(), CPixelCollision::MAX_CANDIDATES) << "from the start again";
}

// A level object that stands still and counts the contacts it is told of.
class CRecordingObject : public CLevelObject
{
public:
    void Update() override {}
    void OnCollide(CLevelObject*) override { ++m_u32Contacts; }
    u32 m_u32Contacts = 0;
};

TEST_F(PixelCollisionTest, TheLevelIgnoresAReadBackNamingAnObjectThatDiedOrLeftSinceItsPass)
{
    struct Case
    {
        const char* m_pWhat;
        std::function<void(CRecordingObject&)> m_Change;
        u32 m_u32Contacts;
    };
    const std::vector<Case> cases = {
        {"still there: told", [](CRecordingObject&) {}, 1},
        {"died", [](CRecordingObject& object) { object.m_bDead = 1; }, 0},
        {"left the level", [](CRecordingObject& object) { object.m_bRemove = 1; }, 0},
    };
    for (const Case& c : cases)
    {
        m_Target.m_bBoundingSphere = 1;
        g_pPlayer = &m_Target;
        CLevel level;
        CRecordingObject object;
        object.m_pMesh = Mesh(100, 100, 110, 101, 0.2f);
        object.m_bBoundingSphere = 1;
        level.AddObject(&object);
        g_PixelCollision.Restart();
        level.Update();
        level.Update(); // the pass that queues it
        c.m_Change(object);
        level.Update(); // it leaves the list here when it was removed
        if (object.m_bRemove)
        {
            // Taken back by its spawn point's pool, as good as new.
            object.m_bRemove = 0;
        }
        level.Update(); // the read-back of that pass
        EXPECT_EQ(object.m_u32Contacts, c.m_u32Contacts) << c.m_pWhat;
        g_pPlayer = nullptr;
    }
}
} // namespace

// Pixel collision: candidates drawn in front of the target under occlusion
// queries, read back every second frame, and the threshold of hidden pixels
// that makes a contact.

#include "../graphics/GraphicsFixture.h"

#include "core/MathHelpers.h"
#include "display/Display.h"
#include "graphics/BaseMesh.h"
#include "world/LevelObject.h"
#include "world/PixelCollision.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// A mesh that draws a rectangle of pixels of the 320 x 240 collision target
// at a depth, whatever its object's matrices: what the test lays out is what
// the queries count.
class CRectMesh : public CBaseMesh
{
public:
    CRectMesh(float x0, float y0, float x1, float y1, float z)
        : CBaseMesh(MESH_ANIMATED), m_X0(x0), m_Y0(y0), m_X1(x1), m_Y1(y1), m_Z(z)
    {
    }

    bool Init(CDataBuffer&) override { return false; }
    void SetWorldMatrix(const D3DXMATRIX*) override {}
    void SetAlpha(float) override {}
    void SetTint(const D3DXCOLOR*) override {}
    void SetTextureSet(s32) override {}
    bool IsAnimated() override { return false; }
    void GetAnimationController(ID3DXAnimationController** ppController) override { *ppController = nullptr; }
    PolygonList::const_iterator GetPolygonsBegin() override { return m_Polygons.begin(); }
    PolygonList::const_iterator GetPolygonsEnd() override { return m_Polygons.end(); }
    void GetBoundingSphere(D3DXVECTOR3* pCentre, float* pRadius) override
    {
        *pCentre = D3DXVECTOR3(0, 0, 0);
        *pRadius = 1.0f;
    }
    void CreateCollisionBoxes(CCollisionMesh*) override {}

    void Draw() override
    {
        if (m_X1 <= m_X0)
        {
            return;
        }
        struct Vertex
        {
            float x, y, z;
            D3DCOLOR color;
        };
        const float l = m_X0 / 160.0f - 1.0f;
        const float r = m_X1 / 160.0f - 1.0f;
        const float t = 1.0f - m_Y0 / 120.0f;
        const float b = 1.0f - m_Y1 / 120.0f;
        const Vertex quad[6] = {{l, b, m_Z, 0xFFFFFFFFu}, {r, b, m_Z, 0xFFFFFFFFu}, {r, t, m_Z, 0xFFFFFFFFu},
                                {l, b, m_Z, 0xFFFFFFFFu}, {r, t, m_Z, 0xFFFFFFFFu}, {l, t, m_Z, 0xFFFFFFFFu}};
        IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
        IDirect3DVertexBuffer9* pBuffer = nullptr;
        pDevice->CreateVertexBuffer(sizeof(quad), 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED, &pBuffer, nullptr);
        void* pData = nullptr;
        pBuffer->Lock(0, 0, &pData, 0);
        std::memcpy(pData, quad, sizeof(quad));
        pBuffer->Unlock();
        pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        pDevice->SetStreamSource(0, pBuffer, 0, sizeof(Vertex));
        pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
        pDevice->SetStreamSource(0, nullptr, 0, 0);
        pBuffer->Release();
    }

    PolygonList m_Polygons;
    float m_X0, m_Y0, m_X1, m_Y1, m_Z;
};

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
} // namespace

// The level's frame: its objects updated in list order with their contacts
// dispatched once each as they start, in the order the list gives, removal
// at the end of the frame; and the pair filter, the freeze distances, the
// respawn points and the homing pick.

#include "../graphics/GraphicsFixture.h"
#include "RectMesh.h"

#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "core/RandomTables.h"
#include "graphics/Camera.h"
#include "world/BSpline.h"
#include "world/Level.h"
#include "world/LevelObject.h"
#include "world/PixelCollision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Contact = std::pair<int, int>; // (the object whose handler ran, its partner)

// An object with a sphere of its own size at its place; its update moves it
// by its step along x, and its contact handler writes to the shared record.
class TestObject : public CLevelObject
{
public:
    // The mesh is NO_MESH, so the object draws nothing. The bounding sphere is switched on with
    // its squared radius kept in step, and the world matrix places the object at x.
    TestObject(int id, float x, float radius, std::vector<Contact>& record) : m_Id(id), m_pRecord(&record)
    {
        m_pMesh = NO_MESH;
        m_bBoundingSphere = 1;
        m_f32BoundRadius = radius;
        m_f32BoundRadiusSq = radius * radius;
        D3DXMatrixTranslation(&m_WorldMtx, x, 0.0f, 0.0f);
    }

    // _41 is the x translation of the row-major world matrix, so each update slides the object
    // along x by its step.
    void Update() override
    {
        ++m_u32Updates;
        m_WorldMtx._41 += m_f32Step;
    }

    // The level asks this when it chooses the player's collision mode, as the slash test below
    // does.
    bool IsSlashing() const override { return m_bSlashing; }

    // The static_cast assumes each partner is a TestObject, which holds for every object these
    // tests add.
    void OnCollide(CLevelObject* pOther) override
    {
        m_pRecord->emplace_back(m_Id, static_cast<TestObject*>(pOther)->m_Id);
        m_WorldMtx._41 += m_f32Push;
        // Removal is only flagged here; the level unlinks the object at the end of the frame.
        if (m_bRemoveOnContact)
        {
            m_bRemove = 1;
        }
    }

    int m_Id;
    std::vector<Contact>* m_pRecord;
    float m_f32Step = 0.0f;
    float m_f32Push = 0.0f; // along x at each contact that starts
    u32 m_u32Updates = 0;
    bool m_bRemoveOnContact = false;
    bool m_bSlashing = false;
};

class LevelUpdateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Objects reach the level through this global, so it must point at the fixture's level
        // before any update.
        g_pCurrentLevel = &m_Level;
        g_GameDelta = 0.0f;
    }
    void TearDown() override
    {
        g_pCurrentLevel = nullptr;
        g_pPlayer = nullptr;
    }

    // The id equals the object's index in m_Objects, so a recorded pair names objects by the order
    // they were added. The vector owns the objects, and the level gets raw pointers to them.
    TestObject& Add(float x, float radius = 1.0f)
    {
        auto& object = m_Objects.emplace_back(
            std::make_unique<TestObject>(static_cast<int>(m_Objects.size()), x, radius, m_Record));
        m_Level.AddObject(object.get());
        return *object;
    }

    CLevel m_Level;
    std::vector<std::unique_ptr<TestObject>> m_Objects;
    std::vector<Contact> m_Record;
};

// Radius 1 each at x = 0 and x = 1.5 overlap (1.5 < 2), while x = 100 touches neither. The handler
// of the later object, 1, runs before that of object 0.
TEST_F(LevelUpdateTest, AContactCallsBothHandlersOnceWhenItStartsTheLaterObjectFirst)
{
    TestObject& a = Add(0.0f);
    Add(1.5f);
    Add(100.0f);
    m_Level.Update();
    EXPECT_EQ(m_Record, (std::vector<Contact>{{1, 0}, {0, 1}}));
    m_Level.Update();
    m_Level.Update();
    EXPECT_EQ(m_Record.size(), 2u) << "a contact that goes on is not reported again";

    // Apart, then together again: a new contact.
    a.m_f32Step = -10.0f;
    m_Level.Update();
    a.m_f32Step = 10.0f;
    m_Level.Update();
    EXPECT_EQ(m_Record.size(), 4u);
}

TEST_F(LevelUpdateTest, AnObjectFlaggedDuringTheFrameIsUnlinkedAtItsEndAndTouchesNothingMore)
{
    TestObject& a = Add(0.0f);
    TestObject& b = Add(1.0f);
    // All three have radius 1. a touches b (distance 1) and c (distance 1.5), but b and c are 2.5
    // apart and never touch.
    TestObject& c = Add(-1.5f);
    a.m_bRemoveOnContact = true;
    m_Level.Update();
    // a met b first and was flagged there: c, listed after b, never met it.
    EXPECT_EQ(m_Record, (std::vector<Contact>{{1, 0}, {0, 1}}));
    EXPECT_EQ(m_Level.m_Objects, (std::list<CLevelObject*>{&b, &c}));
    EXPECT_EQ(a.m_u32Updates, 1u) << "it was updated in its last frame";
    EXPECT_TRUE(b.m_ContactList.empty()) << "the removed object leaves every contact list";
    m_Level.Update();
    EXPECT_EQ(a.m_u32Updates, 1u);
}

// The level's dispatch finds the pairs a test of every object against every
// later one finds, in the same order, frame after frame while the objects
// move, also when contacts push them about before the dispatch reaches them
// or after it has; here against such a test run on a copy of the same scene.
TEST_F(LevelUpdateTest, TheDispatchMeetsThePairsOfTestingEveryLaterObjectInTheirOrder)
{
    // The same scene runs once without pushes and once with pushes, so contacts also move objects
    // mid-frame.
    for (const bool bPushed : {false, true})
    {
        SCOPED_TRACE(bPushed ? "pushed at contacts" : "moved by their updates alone");
        std::vector<Contact> record;
        std::vector<Contact> reference;
        CLevel level;
        g_pCurrentLevel = &level;
        std::vector<std::unique_ptr<TestObject>> objects;
        std::vector<std::unique_ptr<TestObject>> copies;
        // The fixed seed gives a repeatable scene. Each object draws its values once and hands
        // them to both its level copy and its reference copy.
        std::srand(7);
        for (int i = 0; i < 150; ++i)
        {
            // x runs from 0 to 999.5 in steps of 0.5, radius from 0.5 to 10.25, step from -10 to
            // 10 and push from -20 to 20.
            const float x = static_cast<float>(std::rand() % 2000) * 0.5f;
            const float radius = 0.5f + static_cast<float>(std::rand() % 40) * 0.25f;
            const float step = static_cast<float>(std::rand() % 21 - 10);
            const float push = bPushed ? static_cast<float>(std::rand() % 41 - 20) : 0.0f;
            for (auto* pList : {&objects, &copies})
            {
                pList->push_back(std::make_unique<TestObject>(i, x, radius, pList == &objects ? record : reference));
                pList->back()->m_f32Step = step;
                pList->back()->m_f32Push = push;
            }
            // Only the first list goes into the level; the copies are driven by the loop below.
            level.AddObject(objects.back().get());
        }
        for (int frame = 0; frame < 20; ++frame)
        {
            level.Update();
            // The reference updates each copy and at once tests it against every later copy, which
            // has not yet moved this frame. It calls the later object's handler first, as the
            // level does.
            for (size_t a = 0; a < copies.size(); ++a)
            {
                copies[a]->Update();
                for (size_t b = a + 1; b < copies.size(); ++b)
                {
                    if (CLevel::CanCollide(copies[b].get(), copies[a].get()) &&
                        CLevelObject::Collide(copies[b].get(), copies[a].get(), 1, 1))
                    {
                        copies[b]->OnCollide(copies[a].get());
                        copies[a]->OnCollide(copies[b].get());
                    }
                }
            }
        }
        // The list is emptied and the fixture's level made current again before the local level
        // and objects go out of scope.
        level.m_Objects.clear();
        g_pCurrentLevel = &m_Level;
        // More than 100 reference contacts keep the comparison from passing on two near-empty
        // records.
        EXPECT_GT(reference.size(), 100u) << "the scene makes and breaks contacts";
        EXPECT_EQ(record.size(), reference.size());
        const auto mismatch = std::mismatch(record.begin(), record.end(), reference.begin(), reference.end());
        EXPECT_TRUE(mismatch.first == record.end())
            << "first difference at contact " << (mismatch.first - record.begin()) << ": (" << mismatch.first->first
            << ", " << mismatch.first->second << ") where testing every pair gives (" << mismatch.second->first
            << ", " << mismatch.second->second << ")";
    }
}

// Items pair only with the player, in either order. Teleporters pair with neither player nor
// enemy, enemies do pair with the player, and plain objects pair with moving platforms.
TEST_F(LevelUpdateTest, ThePairFilterKeepsItemsForThePlayerAndTeleportersOutOfIt)
{
    std::vector<Contact> unused;
    TestObject a(0, 0, 1, unused);
    TestObject b(1, 0, 1, unused);
    const struct
    {
        u32 typeA;
        u32 typeB;
        bool pairs;
    } cases[] = {
        {LEVEL_OBJECT_ITEM, LEVEL_OBJECT_PLAYER, true},     {LEVEL_OBJECT_PLAYER, LEVEL_OBJECT_ITEM, true},
        {LEVEL_OBJECT_ITEM, LEVEL_OBJECT_ENEMY, false},     {LEVEL_OBJECT_PROJECTILE, LEVEL_OBJECT_ITEM, false},
        {LEVEL_OBJECT_ITEM, LEVEL_OBJECT_ITEM, false},      {LEVEL_OBJECT_TELEPORTER, LEVEL_OBJECT_PLAYER, false},
        {LEVEL_OBJECT_ENEMY, LEVEL_OBJECT_TELEPORTER, false}, {LEVEL_OBJECT_ENEMY, LEVEL_OBJECT_PLAYER, true},
        {LEVEL_OBJECT_PLAIN, LEVEL_OBJECT_MOVING_PLATFORM, true},
    };
    for (const auto& c : cases)
    {
        a.m_eType = c.typeA;
        b.m_eType = c.typeB;
        EXPECT_EQ(CLevel::CanCollide(&a, &b), c.pairs) << c.typeA << " with " << c.typeB;
    }
    // Beyond the types, an object never pairs with itself, nor with a dead partner, nor with one
    // that has no bounding sphere.
    a.m_eType = b.m_eType = LEVEL_OBJECT_PLAIN;
    EXPECT_FALSE(CLevel::CanCollide(&a, &a));
    b.m_bDead = 1;
    EXPECT_FALSE(CLevel::CanCollide(&a, &b));
    b.m_bDead = 0;
    b.m_bBoundingSphere = 0;
    EXPECT_FALSE(CLevel::CanCollide(&a, &b));
}

// The edges are exact: 699 along is near and 700 far; 499 above is near and 500 far; 699 below is
// near and 700 far.
TEST_F(LevelUpdateTest, FarMeansSevenHundredAlongFiveHundredAboveOrSevenHundredBelow)
{
    std::vector<Contact> unused;
    TestObject player(0, 0, 1, unused);
    TestObject object(1, 0, 1, unused);
    player.m_PathPos = D3DXVECTOR3(1000.0f, 100.0f, 0.0f);
    g_pPlayer = &player;
    const struct
    {
        float ahead;
        float above;
        bool far;
    } cases[] = {
        {650, 600, true}, {650, 450, false}, {700, 0, true},   {-700, 0, true},  {699, 0, false},
        {0, 500, true},   {0, 499, false},   {0, -700, true},  {0, -699, false},
    };
    for (const auto& c : cases)
    {
        object.m_PathPos = player.m_PathPos + D3DXVECTOR3(c.ahead, c.above, 0.0f);
        EXPECT_EQ(IsFarFromPlayer(&object), c.far) << c.ahead << " ahead, " << c.above << " above";
    }
}

// With no respawn points the starting point is returned. Otherwise it is the last point at or
// before the position's x: 250 gives the point at 100, 300 gives the point at 300 itself, 400 also
// gives 300, and 50, before every point, gives the start.
TEST_F(LevelUpdateTest, TheRespawnPointIsTheLastAtOrBeforeThePosition)
{
    m_Level.m_StartingPoint = D3DXVECTOR3(5.0f, 1.0f, 0.0f);
    D3DXVECTOR3 respawn;
    m_Level.GetRespawnPoint(D3DXVECTOR3(250.0f, 0.0f, 0.0f), respawn);
    EXPECT_EQ(respawn, m_Level.m_StartingPoint) << "without respawn points";
    m_Level.m_RespawnPoints = {D3DXVECTOR3(100.0f, 10.0f, 0.0f), D3DXVECTOR3(300.0f, 30.0f, 0.0f)};
    const struct
    {
        float x;
        D3DXVECTOR3 expected;
    } cases[] = {
        {250, m_Level.m_RespawnPoints[0]}, {50, m_Level.m_StartingPoint},
        {300, m_Level.m_RespawnPoints[1]}, {400, m_Level.m_RespawnPoints[1]},
    };
    for (const auto& c : cases)
    {
        m_Level.GetRespawnPoint(D3DXVECTOR3(c.x, 0.0f, 0.0f), respawn);
        EXPECT_EQ(respawn, c.expected) << "from x " << c.x;
    }
}

// A camera looking along +z from the origin.
class FixedCamera : public CCamera
{
public:
    // With an identity view that Update never changes, world coordinates are camera coordinates.
    FixedCamera() { D3DXMatrixIdentity(&m_ViewMatrix); }
    void Update() override {}
};

class LevelPickTest : public GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        g_pCamera = &m_Camera;
    }

    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        D3DXMATRIX projection;
        // A perspective with a 1 radian field, 4:3 aspect and depths 1 to 1000 puts z = 50 in
        // front of the camera and z = -50 behind it.
        D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
        Device()->SetTransform(D3DTS_PROJECTION, &projection);
    }

    void TearDown() override
    {
        g_pCamera = nullptr;
        GraphicsFixture::TearDown();
    }

    CLevel m_Level;
    FixedCamera m_Camera;
    std::vector<Contact> m_Unused;
};

// An empty list gives no target. So does a list of only an object behind the camera, a dead one
// and one that is not seekable. Once a seekable live object is on screen, every one of eight picks
// returns it.
TEST_F(LevelPickTest, TheHomingPickIsASeekableLiveObjectOnScreenOrNone)
{
    EXPECT_EQ(m_Level.PickSeekTarget(), nullptr) << "an empty list";
    TestObject behind(0, 0, 1, m_Unused);
    D3DXMatrixTranslation(&behind.m_WorldMtx, 0.0f, 0.0f, -50.0f);
    behind.m_bSeekable = 1;
    TestObject dead(1, 0, 1, m_Unused);
    D3DXMatrixTranslation(&dead.m_WorldMtx, 0.0f, 0.0f, 50.0f);
    dead.m_bSeekable = 1;
    dead.m_bDead = 1;
    TestObject plain(2, 0, 1, m_Unused);
    D3DXMatrixTranslation(&plain.m_WorldMtx, 0.0f, 0.0f, 50.0f);
    for (CLevelObject* pObject : {static_cast<CLevelObject*>(&behind), static_cast<CLevelObject*>(&dead),
                                  static_cast<CLevelObject*>(&plain)})
    {
        m_Level.AddObject(pObject);
    }
    EXPECT_EQ(m_Level.PickSeekTarget(), nullptr) << "none seekable, alive and on screen";

    TestObject target(3, 0, 1, m_Unused);
    D3DXMatrixTranslation(&target.m_WorldMtx, 5.0f, 0.0f, 50.0f);
    target.m_bSeekable = 1;
    m_Level.AddObject(&target);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(m_Level.PickSeekTarget(), &target) << "whatever number is drawn";
    }
    // The list is emptied before the stack objects it points to go out of scope.
    m_Level.m_Objects.clear();
}

// The player and an object with drawn meshes at the same place, each with a
// collision box around it: the player's counts for the body and the slash,
// the object's for the body; the object's rectangle hides the player's.
class LevelPixelContactTest : public GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        g_pCurrentLevel = &m_Level;
        g_GameDelta = 0.0f;
    }

    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        // Identity transforms send the rectangles' coordinates straight through. Depth test and
        // write let the nearer rectangle hide the other, and with lighting off and no culling both
        // draw in flat colour from either side.
        const D3DXMATRIX identity = MATRIX_IDENTITY;
        for (D3DTRANSFORMSTATETYPE state : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
        {
            Device()->SetTransform(state, &identity);
        }
        Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
        Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        Device()->SetRenderState(D3DRS_ZENABLE, TRUE);
        Device()->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        // The player's box counts for body and slash, the object's for body only. The player is
        // not added to the level list but reached through g_pPlayer.
        Setup(m_Player, LEVEL_OBJECT_PLAYER, m_PlayerMesh, 8.0f, COLLISION_MODE_BODY | COLLISION_MODE_SLASH);
        Setup(m_Object, LEVEL_OBJECT_ENEMY, m_ObjectMesh, 5.0f, COLLISION_MODE_BODY);
        g_pPlayer = &m_Player;
        m_Level.AddObject(&m_Object);
    }

    void TearDown() override
    {
        m_Level.m_Objects.clear();
        g_PixelCollision.Release();
        g_PixelCollision.Clear();
        g_pCurrentLevel = nullptr;
        g_pPlayer = nullptr;
        GraphicsFixture::TearDown();
    }

    // One collision box, a cube of the given half size, follows the object's world matrix.
    static void Setup(TestObject& object, u32 u32Type, CRectMesh& mesh, float f32HalfSize, u32 u32Modes)
    {
        object.m_eType = u32Type;
        object.m_pMesh = &mesh;
        CCollisionBox box;
        box.InitFromBounds(D3DXVECTOR3(-f32HalfSize, -f32HalfSize, -f32HalfSize),
                           D3DXVECTOR3(f32HalfSize, f32HalfSize, f32HalfSize), &object.m_WorldMtx, nullptr);
        box.m_u32ModeMask = u32Modes;
        object.m_CollisionMesh.m_Boxes.push_back(box);
    }

    // Frames until the read-back reports the object, at most four.
    void RunUntilContact()
    {
        // Up to four frames are run, because the read-back reports on a pass drawn frames earlier.
        for (int i = 0; i < 4 && m_Record.empty(); ++i)
        {
            m_Level.Update();
        }
        ASSERT_FALSE(m_Record.empty()) << "the pixel test never reported the object";
    }

    CLevel m_Level;
    std::vector<Contact> m_Record;
    // m_Record is declared before these two members, so the vector they bind to is already
    // constructed.
    TestObject m_Player{0, 100.0f, 10.0f, m_Record};
    TestObject m_Object{1, 100.0f, 10.0f, m_Record};
    CRectMesh m_PlayerMesh{100, 100, 110, 110, 0.8f};
    CRectMesh m_ObjectMesh{100, 100, 110, 101, 0.2f};
};

TEST_F(LevelPixelContactTest, ASlashingPlayerMeetsWhatThePixelTestFindsWithItsSlash)
{
    struct Case
    {
        bool m_bSlashing;
        u32 m_u32Mode;
    };
    // Without slashing, the player's mode comes out as body; while slashing, as slash. The
    // object's mode is body either way.
    for (const Case& c : {Case{false, COLLISION_MODE_BODY}, Case{true, COLLISION_MODE_SLASH}})
    {
        // The record, both contact lists and the mode are reset, so the second case starts a fresh
        // contact instead of one that continues.
        m_Record.clear();
        m_Player.m_ContactList.clear();
        m_Object.m_ContactList.clear();
        m_Player.m_u32CollisionMode = 0;
        m_Player.m_bSlashing = c.m_bSlashing;
        RunUntilContact();
        EXPECT_EQ(m_Player.m_u32CollisionMode, c.m_u32Mode) << (c.m_bSlashing ? "slashing" : "not slashing");
        EXPECT_EQ(m_Object.m_u32CollisionMode, COLLISION_MODE_BODY);
        // Unlike the later-first order within the list, the player's handler runs before the
        // object's.
        EXPECT_EQ(m_Record, (std::vector<Contact>{{0, 1}, {1, 0}})) << "the player's handler first";
    }
}

// The read-back answers for a pass drawn frames ago: an object drawn in it
// and deleted since, with the level it belonged to (Alt+R), is never read.
// Under the sanitizers a read of it ends the test.
TEST_F(LevelPixelContactTest, AnObjectDeletedSinceThePassWasDrawnIsNeverRead)
{
    // m_Object leaves the list, and a separately owned object takes its place at the same spot
    // with the same mesh.
    m_Level.m_Objects.clear();
    auto pGone = std::make_unique<TestObject>(2, 100.0f, 10.0f, m_Record);
    Setup(*pGone, LEVEL_OBJECT_ENEMY, m_ObjectMesh, 5.0f, COLLISION_MODE_BODY);
    m_Level.AddObject(pGone.get());
    RunUntilContact(); // the passes drawn meanwhile name it too
    m_Record.clear();
    // It is unlinked and then deleted, while the passes still pending name it. The next four
    // frames must report nothing.
    m_Level.m_Objects.clear();
    pGone.reset();
    for (int i = 0; i < 4; ++i)
    {
        m_Level.Update();
    }
    EXPECT_TRUE(m_Record.empty());
}
} // namespace

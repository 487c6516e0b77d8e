// Contacts between level objects: oriented collision boxes, the sphere and
// box stages of the contact test with what it records, and contact lists
// that report a contact once, when it starts.

#include "core/MathHelpers.h"
#include "support/AllocationCounter.h"
#include "support/TestMesh.h"
#include "world/BSpline.h"
#include "world/Level.h"
#include "world/LevelObject.h"

#include <gtest/gtest.h>

namespace
{
D3DXMATRIX Translation(float x, float y, float z)
{
    D3DXMATRIX matrix;
    D3DXMatrixTranslation(&matrix, x, y, z);
    return matrix;
}

// A unit cube from (0, 0, 0) to (1, 1, 1), placed by the matrix.
CCollisionBox UnitBox(const D3DXMATRIX* pMatrix, const D3DXMATRIX* pParent = nullptr)
{
    CCollisionBox box;
    box.InitFromBounds(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1), pMatrix, pParent);
    return box;
}

TEST(CollisionBoxTest, PointsAreInsideOnlyStrictlyWithinAllSixFaces)
{
    const D3DXMATRIX at = Translation(10, 0, 0);
    const CCollisionBox box = UnitBox(&at);
    const struct
    {
        D3DXVECTOR3 point;
        bool inside;
    } cases[] = {
        {{10.5f, 0.5f, 0.5f}, true},  {{10.99f, 0.01f, 0.99f}, true}, {{11.0f, 0.5f, 0.5f}, false},
        {{10.0f, 0.5f, 0.5f}, false}, {{10.5f, 1.0f, 0.5f}, false},   {{10.5f, 0.5f, -0.01f}, false},
        {{0.5f, 0.5f, 0.5f}, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(box.TestPoint(c.point, COLLISION_MODE_BODY), c.inside) << c.point.x << " " << c.point.y;
    }
    // Another mode, or no matrix: never.
    EXPECT_FALSE(box.TestPoint({10.5f, 0.5f, 0.5f}, COLLISION_MODE_SLASH));
    const CCollisionBox unplaced = UnitBox(nullptr);
    EXPECT_FALSE(unplaced.TestPoint({0.5f, 0.5f, 0.5f}, COLLISION_MODE_BODY));
}

TEST(CollisionBoxTest, TheBoxFollowsItsMatrixThenItsParentAsTheyStandWhenTested)
{
    D3DXMATRIX own;
    D3DXMatrixScaling(&own, 2.0f, 2.0f, 2.0f);
    D3DXMATRIX parent = Translation(100, 0, 0);
    const CCollisionBox box = UnitBox(&own, &parent);
    // Scaled first, then moved: the box spans x 100 to 102.
    EXPECT_TRUE(box.TestPoint({101.5f, 1.5f, 1.5f}, COLLISION_MODE_BODY));
    EXPECT_FALSE(box.TestPoint({1.5f, 1.5f, 1.5f}, COLLISION_MODE_BODY));
    parent = Translation(0, 0, 0);
    EXPECT_TRUE(box.TestPoint({1.5f, 1.5f, 1.5f}, COLLISION_MODE_BODY));
}

TEST(CollisionBoxTest, SpheresMeetACornerOrHoldTheCentreAndBoxesACorner)
{
    const D3DXMATRIX identity = MATRIX_IDENTITY;
    const CCollisionBox box = UnitBox(&identity);
    const struct
    {
        const char* name;
        D3DXVECTOR3 centre;
        float radiusSq;
        bool hit;
    } spheres[] = {
        {"a corner exactly on the sphere", {2, 1, 1}, 1.0f, true},
        {"the centre inside", {0.5f, 0.5f, 0.5f}, 0.01f, true},
        {"cutting a face, no corner within", {0.5f, 0.5f, 1.4f}, 0.25f, false},
        {"apart", {3, 3, 3}, 1.0f, false},
    };
    for (const auto& c : spheres)
    {
        EXPECT_EQ(box.TestSphere(c.centre, c.radiusSq, COLLISION_MODE_BODY), c.hit) << c.name;
    }

    // A long thin box through the middle of a flat wide one, like a plus
    // sign: no corner of either lies in the other.
    CCollisionBox wide;
    wide.InitFromBounds({-5, -0.5f, -0.5f}, {5, 0.5f, 0.5f}, &identity, nullptr);
    CCollisionBox tall;
    tall.InitFromBounds({-0.5f, -5, -0.5f}, {0.5f, 5, 0.5f}, &identity, nullptr);
    EXPECT_FALSE(wide.TestBox(tall, COLLISION_MODE_BODY, COLLISION_MODE_BODY));
    const D3DXMATRIX nearby = Translation(0.5f, 0.5f, 0.5f);
    const CCollisionBox overlapping = UnitBox(&nearby);
    EXPECT_TRUE(box.TestBox(overlapping, COLLISION_MODE_BODY, COLLISION_MODE_BODY));
    EXPECT_TRUE(overlapping.TestBox(box, COLLISION_MODE_BODY, COLLISION_MODE_BODY));
    EXPECT_FALSE(box.TestBox(overlapping, COLLISION_MODE_SLASH, COLLISION_MODE_BODY));

    // A squared radius of exactly 0 tests the centre alone.
    CCollisionMesh mesh;
    mesh.m_Boxes.push_back(box);
    EXPECT_FALSE(mesh.IntersectsSphere({1, 1, 1}, COLLISION_MODE_BODY, 0.0f)) << "a corner, not inside";
    EXPECT_TRUE(mesh.IntersectsSphere({1, 1, 1}, COLLISION_MODE_BODY, 1e-6f));
    EXPECT_TRUE(mesh.IntersectsSphere({0.5f, 0.5f, 0.5f}, COLLISION_MODE_BODY, 0.0f));
}

class ObjectCollisionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Level.m_f32Bounce = 0.5f;
        g_pCurrentLevel = &m_Level;
    }
    void TearDown() override { g_pCurrentLevel = nullptr; }

    // An object on the shared path with its sphere (radius 0.5) at (x, y);
    // with a mesh it gets one cube of the half size centred there.
    void Make(CLevelObject& object, float x, bool bMesh, float y = 0.0f, float h = 0.5f)
    {
        object.m_pPath = &m_Path;
        object.m_WorldMtx = Translation(x, y, 0);
        object.m_pMesh = bMesh ? static_cast<CBaseMesh*>(&m_Mesh) : NO_MESH;
        if (bMesh)
        {
            object.m_CollisionMesh.m_Boxes.clear();
            CCollisionBox& box = object.m_CollisionMesh.m_Boxes.emplace_back();
            box.InitFromBounds({-h, -h, -h}, {h, h, h}, &object.m_WorldMtx, nullptr);
        }
    }

    CLevel m_Level;
    CBSpline m_Path;
    CTestMesh m_Mesh;
};

TEST_F(ObjectCollisionTest, TheSphereStageThenTheBoxesOfWhicheverHasAMesh)
{
    const struct
    {
        const char* name;
        bool meshA;
        float xB;
        bool meshB;
        u32 modeA;
        bool contact;
    } cases[] = {
        {"no meshes, spheres exactly touching", false, 1.0f, false, COLLISION_MODE_BODY, true},
        {"no meshes, spheres apart", false, 1.01f, false, COLLISION_MODE_BODY, false},
        {"no meshes, a slash reaches twice as far", false, 1.9f, false, COLLISION_MODE_SLASH, true},
        {"boxes overlapping", true, 0.9f, true, COLLISION_MODE_BODY, true},
        {"spheres touch, boxes do not", true, 1.0f, true, COLLISION_MODE_BODY, false},
        {"a slash is refused by body boxes", true, 0.9f, true, COLLISION_MODE_SLASH, false},
        {"a box holding the sphere's centre", true, 0.4f, false, COLLISION_MODE_BODY, true},
        {"a sphere whose centre a box holds", false, 0.3f, true, COLLISION_MODE_BODY, true},
        {"a sphere cutting a box's face is not seen", false, 0.9f, true, COLLISION_MODE_BODY, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLevelObject a;
        CLevelObject b;
        Make(a, 0.0f, c.meshA);
        // b's cube is a little smaller, so that faces never coincide.
        Make(b, c.xB, c.meshB, 0.0f, 0.45f);
        EXPECT_EQ(CLevelObject::TestCollision(&a, &b, c.modeA, COLLISION_MODE_BODY), c.contact);
        EXPECT_EQ(a.m_pCollisionPartner, c.contact ? &b : nullptr);
    }
}

TEST_F(ObjectCollisionTest, ObjectsOnOtherPathsOrWithoutBoxesNeverCollide)
{
    CLevelObject a;
    CLevelObject b;
    Make(a, 0.0f, false);
    Make(b, 0.0f, false);
    CBSpline other;
    b.m_pPath = &other;
    EXPECT_FALSE(CLevelObject::TestCollision(&a, &b, COLLISION_MODE_BODY, COLLISION_MODE_BODY));

    // A mesh that gave no boxes (an animated one) meets nothing this way.
    CLevelObject animated;
    Make(animated, 0.0f, true);
    animated.m_CollisionMesh.m_Boxes.clear();
    for (bool bMesh : {false, true})
    {
        CLevelObject partner;
        Make(partner, 0.0f, bMesh);
        EXPECT_FALSE(CLevelObject::TestCollision(&animated, &partner, COLLISION_MODE_BODY, COLLISION_MODE_BODY));
        EXPECT_FALSE(CLevelObject::TestCollision(&partner, &animated, COLLISION_MODE_BODY, COLLISION_MODE_BODY));
    }
}

TEST_F(ObjectCollisionTest, AContactIsRecordedInBothAndKnocksAGroundedObjectUp)
{
    CLevelObject below;
    CLevelObject above;
    Make(below, 0.0f, false, 0.0f);
    Make(above, 0.0f, false, 0.8f);
    below.m_bAirborne = 0;
    below.m_f32Bounce = 0.5f;
    above.m_bAirborne = 1;
    ASSERT_TRUE(CLevelObject::TestCollision(&above, &below, COLLISION_MODE_SLASH, COLLISION_MODE_BODY));
    EXPECT_EQ(above.m_vCollisionDir, D3DXVECTOR3(0, 0.8f, 0));
    EXPECT_EQ(above.m_vCollisionPoint, D3DXVECTOR3(0, 0.8f, 0));
    EXPECT_EQ(below.m_vCollisionPoint, D3DXVECTOR3(0, 0.8f, 0));
    EXPECT_EQ(above.m_pCollisionPartner, &below);
    EXPECT_EQ(below.m_pCollisionPartner, &above);
    EXPECT_EQ(above.m_u32CollisionMode, COLLISION_MODE_SLASH);
    EXPECT_EQ(below.m_u32CollisionMode, COLLISION_MODE_BODY);
    // The grounded one, hit from above: off the ground, pointing up by the
    // two bounce factors; the airborne one keeps its direction.
    EXPECT_TRUE(below.m_bAirborne);
    EXPECT_FLOAT_EQ(below.m_vCollisionDir.y, 0.8f * 0.5f * 0.5f);
    EXPECT_TRUE(above.m_bAirborne);
}

TEST_F(ObjectCollisionTest, AContactStartsOnceAndAgainOnlyAfterItEnded)
{
    CLevelObject a;
    CLevelObject b;
    Make(a, 0.0f, false);
    Make(b, 0.5f, false);
    const auto collide = [&] { return CLevelObject::Collide(&a, &b, COLLISION_MODE_BODY, COLLISION_MODE_BODY); };
    EXPECT_TRUE(collide());
    EXPECT_FALSE(collide());
    EXPECT_FALSE(collide());
    EXPECT_EQ(a.m_ContactList.front(), &b);
    EXPECT_EQ(b.m_ContactList.front(), &a);
    b.m_WorldMtx = Translation(5, 0, 0);
    EXPECT_FALSE(collide());
    EXPECT_TRUE(a.m_ContactList.empty() && b.m_ContactList.empty());
    b.m_WorldMtx = Translation(0.5f, 0, 0);
    EXPECT_TRUE(collide());

    // Objects flagged for removal leave the contact lists.
    CLevelObject c;
    Make(c, 0.2f, false);
    EXPECT_TRUE(CLevelObject::Collide(&a, &c, COLLISION_MODE_BODY, COLLISION_MODE_BODY));
    EXPECT_EQ(a.m_ContactList.size(), 2u);
    c.m_bRemove = 1;
    a.PurgeContactList();
    ASSERT_EQ(a.m_ContactList.size(), 1u);
    EXPECT_EQ(a.m_ContactList.front(), &b);
}

// An object copied from a template, as a spawn point's pool makes its
// enemies at load, meets its first neighbours in the middle of a level
// without allocating.
TEST_F(ObjectCollisionTest, AFreshCopysFirstContactsAllocateNothing)
{
    CLevelObject model;
    Make(model, 0.0f, false);
    CLevelObject copy(model);
    CLevelObject others[4];
    for (u32 i = 0; i < 4; ++i)
    {
        Make(others[i], 0.1f * static_cast<float>(i + 1), false);
    }
    const u64 u64Before = AllocationsOnThisThread();
    for (CLevelObject& other : others)
    {
        EXPECT_TRUE(CLevelObject::Collide(&copy, &other, COLLISION_MODE_BODY, COLLISION_MODE_BODY));
    }
    EXPECT_EQ(AllocationsOnThisThread() - u64Before, 0u);
    EXPECT_EQ(copy.m_ContactList.size(), 4u);
}
} // namespace

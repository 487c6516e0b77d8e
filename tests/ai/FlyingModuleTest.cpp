// The bird: its patrol, hover and dive, what ends its flight, and a
// recycled bird that comes back as its template is.

#include "../actors/EnemyFixture.h"

#include "ai/AIMPajaro.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

namespace
{
class FlyingModuleTest : public EnemyFixture
{
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        // The player starts 900 ahead of the birds at x 100, so a bird is far from it until
        // PutPlayer moves it.
        MakeObject(m_Player, LEVEL_OBJECT_PLAYER, 1000.0f, 0.0f);
        g_pPlayer = &m_Player;
        // A projectile that the tests set as a bird's collision partner to start a dive.
        MakeObject(m_Shot, LEVEL_OBJECT_PROJECTILE, 0.0f, 0.0f);
        g_GameDelta = 1.0f / 60.0f;
    }

    // A bird of that module block at path x 100, height 80, in the air.
    CEnemy& SpawnBird(const std::string& module)
    {
        // Each call files a new template under a new name. The birds are held by unique_ptr, so
        // the returned reference stays valid as the vector grows.
        const std::string name = "bird" + std::to_string(m_Birds.size());
        m_pTemplate = Template(name, "stats 1 0 30 5 0 ai_module CAIMPajaro { " + module + " }");
        m_Birds.push_back(std::make_unique<CEnemy>());
        // Every bird starts at path x 100, height 80, in the air.
        Spawn(*m_Birds.back(), *m_pTemplate, 100.0f, 80.0f, true);
        return *m_Birds.back();
    }

    // The cast holds because SpawnBird's template carries just this one module.
    static CAIMPajaro& Bird(CEnemy& enemy) { return static_cast<CAIMPajaro&>(*enemy.m_Modules.at(0)); }

    void PutPlayer(float f32DistanceAhead)
    {
        // Both the path position and the world matrix are set, so the player is at the same spot
        // whichever one the module reads.
        m_Player.m_PathPos = D3DXVECTOR3(100.0f + f32DistanceAhead, 80.0f, 0.0f);
        Place(m_Player, 100.0f + f32DistanceAhead, 80.0f, true);
        m_Player.UpdateWorldMatrix();
    }

    CLevelObject m_Player;
    CProjectile m_Shot;
    CEnemy* m_pTemplate = nullptr;
    std::vector<std::unique_ptr<CEnemy>> m_Birds;
};

TEST_F(FlyingModuleTest, ABirdPatrolsWithinItsRangeWithoutGravity)
{
    CEnemy& bird = SpawnBird("range 50 lock_dist 100 attack_dist 50");
    CAIMPajaro& module = Bird(bird);
    // Before the first Update the patrol origin is unset (FLT_MAX). That Update takes the spawn x
    // 100 as its origin.
    EXPECT_EQ(module.m_f32PatrolX, FLT_MAX);
    module.Update(&bird);
    EXPECT_EQ(module.m_u32State, CAIMPajaro::STATE_PATROL);
    EXPECT_EQ(module.m_f32PatrolX, 100.0f);
    EXPECT_FALSE(bird.m_bGravity || bird.m_bDrag);
    EXPECT_EQ(bird.m_Velocity, D3DXVECTOR3(30.0f, 0.0f, 0.0f));
    struct Case
    {
        float m_f32X;
        bool m_bFlipped;
        float m_f32Velocity;
    };
    // With range 50 the patrol spans 50..150. The bird turns back at 150 and forward at 50, edges
    // included, and keeps its direction in between (120 both ways).
    const Case cases[] = {
        {120.0f, false, 30.0f}, {150.0f, true, -30.0f}, {120.0f, true, -30.0f}, {50.0f, false, 30.0f},
    };
    for (const Case& c : cases)
    {
        bird.m_PathPos.x = c.m_f32X;
        module.Update(&bird);
        EXPECT_EQ(bird.m_bFlipped != 0, c.m_bFlipped) << c.m_f32X;
        EXPECT_EQ(bird.m_Velocity.x, c.m_f32Velocity) << c.m_f32X;
    }
}

TEST_F(FlyingModuleTest, ABirdHoversNearThePlayerAndDivesWithinItsAttackDistance)
{
    struct Case
    {
        const char* m_pWhat;
        const char* m_pModule;
        float m_f32Distance;
        u32 m_States[3]; // after each of three updates
    };
    // The state numbers after each update: above lock_dist the bird stays in its first state even
    // within attack_dist (80 with lock 50). Within lock it locks on, and within attack as well it
    // dives on the next update.
    const Case cases[] = {
        {"far", "lock_dist 100 attack_dist 50", 150.0f, {1, 1, 1}},
        {"locked on", "lock_dist 100 attack_dist 50", 80.0f, {2, 2, 2}},
        {"close", "lock_dist 100 attack_dist 50", 40.0f, {2, 3, 3}},
        {"lock below attack", "lock_dist 50 attack_dist 100", 40.0f, {2, 3, 3}},
        {"between lock and attack", "lock_dist 50 attack_dist 100", 80.0f, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        CEnemy& bird = SpawnBird(c.m_pModule);
        PutPlayer(c.m_f32Distance);
        for (u32 u32State : c.m_States)
        {
            Bird(bird).Update(&bird);
            EXPECT_EQ(Bird(bird).m_u32State, u32State) << c.m_pWhat;
        }
        if (Bird(bird).m_u32State == CAIMPajaro::STATE_HOVER)
        {
            // A hovering bird stops moving in x and faces the player ahead of it.
            EXPECT_EQ(bird.m_Velocity.x, 0.0f) << c.m_pWhat;
            EXPECT_NEAR(bird.m_Direction.x, 1.0f, 1e-5f) << c.m_pWhat << " faces the player";
        }
    }
}

TEST_F(FlyingModuleTest, ADiveSpinsTheBirdTowardThePlayerAndAShotStartsOneAtOnce)
{
    struct Case
    {
        const char* m_pWhat;
        float m_f32Distance; // 80 hovers first, 300 patrols
    };
    const Case cases[] = {{"hovering", 80.0f}, {"patrolling", 300.0f}};
    for (const Case& c : cases)
    {
        CEnemy& bird = SpawnBird("lock_dist 100 attack_dist 10 attack_speed 200");
        PutPlayer(c.m_f32Distance);
        // The first Update leaves the bird hovering at 80 or patrolling at 300. The shot as
        // collision partner then starts a dive from either state.
        Bird(bird).Update(&bird);
        bird.m_pCollisionPartner = &m_Shot;
        Bird(bird).Update(&bird);
        EXPECT_EQ(Bird(bird).m_u32State, CAIMPajaro::STATE_DIVE) << c.m_pWhat;
        EXPECT_EQ(bird.m_RotationSpeeds, D3DXVECTOR3(6.0f, 0.0f, 0.0f)) << c.m_pWhat;
        EXPECT_FALSE(bird.m_bFacePath || bird.m_bSmoothTurning) << c.m_pWhat;
        // The player is at the bird's height, so the dive runs flat along x at attack_speed 200.
        EXPECT_NEAR(bird.m_Velocity.x, 200.0f, 1e-3f) << c.m_pWhat;
        EXPECT_NEAR(bird.m_Velocity.y, 0.0f, 1e-3f) << c.m_pWhat;
    }
}

TEST_F(FlyingModuleTest, ABirdDiesOnTheGroundAtAWallACeilingOrThePlayer)
{
    struct Case
    {
        const char* m_pWhat;
        u8 CLevelObject::*m_pFlag;
        u8 m_Value;
        bool m_bPlayer;
    };
    // The bird should die when the chosen flag takes the value shown: set for a wall or ceiling,
    // cleared for airborne, meaning grounded. It should also die with the player as partner.
    // "flying" clears m_bHitWall, so that bird lives.
    const Case cases[] = {
        {"flying", &CLevelObject::m_bHitWall, 0, false},
        {"on the ground", &CLevelObject::m_bAirborne, 0, false},
        {"at a wall", &CLevelObject::m_bHitWall, 1, false},
        {"at a ceiling", &CLevelObject::m_bHitCeiling, 1, false},
        {"at the player", &CLevelObject::m_bHitWall, 0, true},
    };
    for (const Case& c : cases)
    {
        CEnemy& bird = SpawnBird("lock_dist 10 attack_dist 5");
        Bird(bird).Update(&bird);
        bird.*c.m_pFlag = c.m_Value;
        bird.m_pCollisionPartner = c.m_bPlayer ? &m_Player : nullptr;
        Bird(bird).Update(&bird);
        EXPECT_EQ(bird.m_bDead != 0, c.m_Value != (c.m_pFlag == &CLevelObject::m_bAirborne ? 1 : 0) || c.m_bPlayer)
            << c.m_pWhat;
    }
}

TEST_F(FlyingModuleTest, ABirdFiresOnlyWhilePatrollingAndOnlyWithAnEmitter)
{
    // The drop projectile and the bird-drop emitter are loaded as level assets, and the module
    // names the emitter.
    LoadProjectiles("projectile drop { asset_type level bounding_sphere True stage { speed 100 length 5 } }\n");
    m_Ticks.Advance(5000);
    LoadEmitters("projectile_emitter bird-drop { asset_type level source drop delay 0.1 }\n");
    struct Case
    {
        const char* m_pWhat;
        const char* m_pModule;
        float m_f32Distance;
        bool m_bFires;
    };
    const Case cases[] = {
        {"patrolling", "lock_dist 100 projectile bird-drop", 300.0f, true},
        {"hovering", "lock_dist 100 projectile bird-drop", 80.0f, false},
        {"without an emitter", "lock_dist 100", 300.0f, false},
    };
    for (const Case& c : cases)
    {
        CEnemy& bird = SpawnBird(c.m_pModule);
        PutPlayer(c.m_f32Distance);
        // Three updates with ticks advancing between them give the emitter time to fire.
        for (int i = 0; i < 3; ++i)
        {
            m_Ticks.Advance(200);
            Bird(bird).Update(&bird);
        }
        // Only the patrolling bird with an emitter has shots out; the hovering bird and the bird
        // without "projectile" have none.
        EXPECT_EQ(Bird(bird).m_Emitter.HasActiveProjectiles(), c.m_bFires) << c.m_pWhat;
    }
}

TEST_F(FlyingModuleTest, ARecycledBirdComesBackFacingItsPathWithoutTheSpin)
{
    CEnemy& bird = SpawnBird("lock_dist 100 attack_dist 50 attack_speed 200");
    PutPlayer(20.0f);
    Bird(bird).Update(&bird);
    Bird(bird).Update(&bird);
    ASSERT_EQ(Bird(bird).m_u32State, CAIMPajaro::STATE_DIVE);
    // A bird caught mid-dive is reset from its template. It returns to its start state with no
    // patrol origin, the template's face-path flag, no spin and smooth turning on.
    bird.ResetFrom(*m_pTemplate);
    EXPECT_EQ(Bird(bird).m_u32State, CAIMPajaro::STATE_START);
    EXPECT_EQ(Bird(bird).m_f32PatrolX, FLT_MAX);
    EXPECT_EQ(bird.m_bFacePath, m_pTemplate->m_bFacePath);
    EXPECT_EQ(bird.m_RotationSpeeds, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(bird.m_bSmoothTurning);
}
} // namespace

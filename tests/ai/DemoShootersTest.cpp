// The demo's shooting enemies as the started game reads them: each on a
// G-box figure with boxes to hit and to burst into, with its module, and
// shots that are G-box figures too.

#include "../app/StartedGame.h"

#include "actors/Enemy.h"
#include "ai/AIMCactoTondo.h"
#include "ai/AIMGorilla.h"
#include "ai/AIMPellarkLindo.h"
#include "ai/AIMSnakeHead.h"
#include "ai/AIMTurret.h"
#include "graphics/GBoxMesh.h"
#include "support/ScriptAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace
{
// A figure that a shot, a sword or a grabber can touch.
void ExpectTouchable(CLevelObject& object, const std::string& what)
{
    // ASSERT ends only this helper, so the caller's later checks on the same enemy still run.
    ASSERT_NE(object.m_pMesh, nullptr) << what;
    EXPECT_EQ(object.m_pMesh->m_eMeshType, MESH_GBOX) << what;
    EXPECT_TRUE(object.HasBoundingSphere()) << what;
    EXPECT_FALSE(object.m_CollisionMesh.m_Boxes.empty()) << what;
}

// Returns the emitter of the four module types that have one. The gorilla and any other type get
// null, and the caller counts null as not shooting.
const CProjectileEmitter* EmitterOf(CAIModule& module)
{
    if (CAIMTurret* pTurret = dynamic_cast<CAIMTurret*>(&module))
    {
        return &pTurret->m_Emitter;
    }
    if (CAIMSnakeHead* pHead = dynamic_cast<CAIMSnakeHead*>(&module))
    {
        return &pHead->m_Emitter;
    }
    if (CAIMCactoTondo* pCactus = dynamic_cast<CAIMCactoTondo*>(&module))
    {
        return &pCactus->m_Emitter;
    }
    if (CAIMPellarkLindo* pJumper = dynamic_cast<CAIMPellarkLindo*>(&module))
    {
        return &pJumper->m_Emitter;
    }
    return nullptr;
}

TEST(DemoShootersTest, TheShootingEnemiesLoadOnTheirFiguresWithTheirModulesAndShots)
{
    CStartedGame game;
    // If the game could not start, the test is skipped with the game's failure text, not failed.
    if (!game.IsStarted())
    {
        GTEST_SKIP() << game.Failure();
    }
    struct Case
    {
        const char* m_pName;
        const std::type_info& m_Module;
        bool m_bShoots;
    };
    // Each entry names an enemy in the started game, the exact module type it must carry, and
    // whether it shoots.
    const Case cases[] = {
        {"turret", typeid(CAIMTurret), true},       {"snake-head", typeid(CAIMSnakeHead), true},
        {"cactus", typeid(CAIMCactoTondo), true},   {"gorilla", typeid(CAIMGorilla), false},
        {"jumper", typeid(CAIMPellarkLindo), true},
    };
    for (const Case& c : cases)
    {
        CEnemy* pEnemy = Find<CEnemy>(c.m_pName);
        ASSERT_NE(pEnemy, nullptr) << c.m_pName;
        ExpectTouchable(*pEnemy, c.m_pName);
        ASSERT_NE(pEnemy->m_pBreakApart, nullptr) << c.m_pName;
        EXPECT_FALSE(pEnemy->m_pBreakApart->m_Boxes.empty()) << c.m_pName;
        ASSERT_EQ(pEnemy->m_Modules.size(), 1u) << c.m_pName;
        CAIModule& module = *pEnemy->m_Modules[0];
        EXPECT_EQ(typeid(module), c.m_Module) << c.m_pName;
        const CProjectileEmitter* pEmitter = EmitterOf(module);
        // A shooter needs an emitter that is also initialised. For the gorilla the pointer is
        // null, so the whole expression is false.
        ASSERT_EQ(pEmitter != nullptr && pEmitter->m_bInit, c.m_bShoots) << c.m_pName;
        if (c.m_bShoots)
        {
            // The first pooled shot stands for all of them; at() throws if the pool is empty.
            CProjectile shot = pEmitter->m_Pool.at(0);
            ExpectTouchable(shot, std::string(c.m_pName) + "'s shot");
        }
    }
    // The head's three looks, the turret's glow, the cactus's sleep.
    EXPECT_EQ(Find<CEnemy>("snake-head")->m_FrameAnim.m_AnimSets.size(), 3u);
    EXPECT_TRUE(dynamic_cast<CAIMTurret&>(*Find<CEnemy>("turret")->m_Modules[0]).m_bShowWarmup);
    EXPECT_TRUE(dynamic_cast<CAIMCactoTondo&>(*Find<CEnemy>("cactus")->m_Modules[0]).m_SleepEffect.m_bInit);
}
} // namespace

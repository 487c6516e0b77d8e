/*
 * On each grounded frame it turns the owner toward the player and starts a hop at its jump and
 * move speeds; while airborne it leaves velocity alone.
 */
#include "ai/AIMHaba.h"

#include "actors/Enemy.h"
#include "world/Level.h"

CAIMHabaMaker g_AIMHabaMaker;

void CAIMHaba::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    if (owner.m_bAirborne)
    {
        return;
    }
    if (g_pPlayer)
    {
        owner.m_bFlipped = owner.m_PathPos.x > g_pPlayer->m_PathPos.x ? 1 : 0;
    }
    owner.m_Velocity.y = owner.m_f32Jump;
    owner.m_Velocity.x = owner.m_bFlipped ? -owner.m_f32Move : owner.m_f32Move;
}

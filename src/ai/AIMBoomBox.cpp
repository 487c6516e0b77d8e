/*
 * Kills the owner in any update in which it is not airborne.
 */
#include "ai/AIMBoomBox.h"

#include "actors/Enemy.h"

CAIMBoomBoxMaker g_AIMBoomBoxMaker;

void CAIMBoomBox::Update(CEnemy* pOwner)
{
    if (!pOwner->m_bAirborne)
    {
        pOwner->Kill();
    }
}

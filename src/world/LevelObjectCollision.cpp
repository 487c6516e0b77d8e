// Contacts between two level objects: a bounding-sphere test, then the
// oriented collision boxes of whichever of them has a mesh, and the contact
// lists that turn the test of every frame into one event when a contact
// starts.

#include "world/LevelObject.h"

#include "world/Level.h"

void CLevelObject::GetCollisionCentre(D3DXVECTOR3& centre) const
{
    D3DXVec3TransformCoord(&centre, &m_BoundCenter, &m_WorldMtx);
}

bool CLevelObject::TestCollision(CLevelObject* a, CLevelObject* b, u32 u32ModeA, u32 u32ModeB)
{
    if (a->m_pPath != b->m_pPath)
    {
        return false;
    }
    D3DXVECTOR3 centreA;
    D3DXVECTOR3 centreB;
    a->GetCollisionCentre(centreA);
    b->GetCollisionCentre(centreB);
    f32 f32Reach = a->m_f32BoundRadius * a->m_fScale + b->m_f32BoundRadius * b->m_fScale;
    // A slash reaches twice as far as the body.
    if (u32ModeA == COLLISION_MODE_SLASH)
    {
        f32Reach *= 2.0f;
    }
    const D3DXVECTOR3 between = centreA - centreB;
    if (D3DXVec3LengthSq(&between) > f32Reach * f32Reach)
    {
        return false;
    }

    const bool bMeshA = a->m_pMesh != NO_MESH;
    const bool bMeshB = b->m_pMesh != NO_MESH;
    bool bContact = true;
    if (bMeshA && bMeshB)
    {
        bContact = a->m_CollisionMesh.Intersects(b->m_CollisionMesh, u32ModeA, u32ModeB);
    }
    else if (bMeshA)
    {
        bContact = a->m_CollisionMesh.IntersectsSphere(centreB, u32ModeA, b->m_f32BoundRadiusSq * b->m_fScale * b->m_fScale);
    }
    else if (bMeshB)
    {
        bContact = b->m_CollisionMesh.IntersectsSphere(centreA, u32ModeB, a->m_f32BoundRadiusSq * a->m_fScale * a->m_fScale);
    }
    if (!bContact)
    {
        return false;
    }
    RecordCollision(a, b, centreA, centreB);
    a->m_u32CollisionMode = u32ModeA;
    b->m_u32CollisionMode = u32ModeB;
    return true;
}

void CLevelObject::RecordCollision(CLevelObject* a, CLevelObject* b, const D3DXVECTOR3& centreA,
                                   const D3DXVECTOR3& centreB)
{
    a->m_vCollisionDir = centreA - centreB;
    b->m_vCollisionDir = -(centreA - centreB);
    a->m_vCollisionPoint = centreA;
    b->m_vCollisionPoint = centreA;
    a->m_pCollisionPartner = b;
    b->m_pCollisionPartner = a;
    // A standing object pushed from above is knocked off the ground, the
    // harder the bouncier it and the level are.
    const CLevel* pLevel = g_pCurrentLevel;
    const f32 f32LevelBounce = pLevel ? pLevel->m_f32Bounce : 0.0f;
    for (CLevelObject* pObject : {a, b})
    {
        if (!pObject->m_bAirborne && pObject->m_vCollisionDir.y < 0.0f)
        {
            pObject->m_bAirborne = 1;
            pObject->m_vCollisionDir.y = -(pObject->m_f32Bounce * f32LevelBounce * pObject->m_vCollisionDir.y);
        }
    }
}

bool CLevelObject::Collide(CLevelObject* a, CLevelObject* b, u32 u32ModeA, u32 u32ModeB)
{
    if (!TestCollision(a, b, u32ModeA, u32ModeB))
    {
        a->m_ContactList.remove(b);
        b->m_ContactList.remove(a);
        return false;
    }
    if (a->m_ContactList.Contains(b))
    {
        return false;
    }
    a->m_ContactList.push_front(b);
    b->m_ContactList.push_front(a);
    return true;
}

void CLevelObject::PurgeContactList()
{
    m_ContactList.remove_if([](const CLevelObject* pObject) { return pObject->m_bRemove != 0; });
}

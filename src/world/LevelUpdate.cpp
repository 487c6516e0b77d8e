// One frame of the level: its objects with their contacts, the removal of
// what left it, the animation of its display objects, its platforms, its
// events and its water. And the services that gameplay asks of the level:
// the pair filter, the respawn point and the homing target.

#include "world/Level.h"

#include "core/FrameTimer.h"
#include "display/RenderStates.h"
#include "graphics/Camera.h"
#include "world/LevelObject.h"
#include "world/LevelSpawner.h"
#include "world/MovingPlatform.h"
#include "world/PixelCollision.h"

#include <algorithm>
#include <iterator>

namespace
{
// Frames between two read-backs of the pixel test.
constexpr u32 PIXEL_COLLISION_INTERVAL = 2;

bool HasDrawnMesh(const CLevelObject* pObject)
{
    return pObject->m_pMesh && pObject->m_pMesh != NO_MESH;
}
} // namespace

void CLevel::Update()
{
    // The pixel test draws meshes lit by this level.
    const MeshLighting::Scope lighting(m_Lights, m_CelShadeBaseColor);
    StartPixelTest();
    // The pixel test's draws of this frame use the scene's states and view.
    SetRenderState(RENDER_STATE_OBJECT3D);
    if (g_pCamera)
    {
        g_pCamera->ApplyViewMatrix();
    }
    if (g_pPlayer && g_PixelCollision.m_bInit)
    {
        CLevelObject* pHit = g_PixelCollision.Update();
        if (pHit && IsLiveObject(pHit))
        {
            // A swinging sword meets what it touches with its reach.
            const u32 u32Mode = g_pPlayer->IsSlashing() ? COLLISION_MODE_SLASH : COLLISION_MODE_BODY;
            CLevelObject::Collide(g_pPlayer, pHit, u32Mode, COLLISION_MODE_BODY);
            g_pPlayer->OnCollide(pHit);
            pHit->OnCollide(g_pPlayer);
        }
        g_PixelCollision.InitPass();
    }
    m_f32Time += GetGameDelta();

    UpdateObjects();
    for (CLevelObject* pObject : m_Objects)
    {
        pObject->PurgeContactList();
    }
    UnlinkRemoved();

    for (CDisplayObject3D* pObject : m_DisplayObjects)
    {
        pObject->UpdateAnimation();
    }
    for (CDisplayObject3D* pObject : m_BgMeshes)
    {
        pObject->UpdateAnimation();
    }
    // The others moved with the object list.
    for (CMovingPlatform* pPlatform : m_Platforms)
    {
        if (!pPlatform->m_bDestructable)
        {
            pPlatform->Update();
        }
    }
    for (CLevelSpawner* pPoint : m_SpawnPoints)
    {
        pPoint->Update();
    }
    m_EventList.Update();
    m_WaterManager.Update();
}

void CLevel::StartPixelTest() const
{
    if (g_pPlayer && !g_PixelCollision.m_bInit)
    {
        g_PixelCollision.Init(g_pPlayer, PIXEL_COLLISION_INTERVAL);
    }
}

bool CLevel::IsLiveObject(const CLevelObject* pObject) const
{
    // The read-back answers for a pass drawn frames ago: the object may have
    // died, left the list or gone back to its spawn point's pool since, or
    // been deleted with the level it was drawn in. Only one still listed
    // may be read.
    return std::find(m_Objects.begin(), m_Objects.end(), pObject) != m_Objects.end() && !pObject->m_bDead &&
           !pObject->m_bRemove;
}

void CLevel::UnlinkRemoved()
{
    // Not deleted: their owners keep them. Their list nodes are kept too.
    for (auto it = m_Objects.begin(); it != m_Objects.end();)
    {
        const auto itNext = std::next(it);
        if ((*it)->m_bRemove)
        {
            m_SpareNodes.splice(m_SpareNodes.end(), m_Objects, it);
        }
        it = itNext;
    }
}

void CLevel::AddObject(CLevelObject* pObject)
{
    if (m_SpareNodes.empty())
    {
        m_Objects.push_back(pObject);
        return;
    }
    m_SpareNodes.front() = pObject;
    m_Objects.splice(m_Objects.end(), m_SpareNodes, m_SpareNodes.begin());
}

void CLevel::KeepRoomForObjects(size_t count)
{
    const size_t nodes = m_Objects.size() + m_SpareNodes.size();
    if (nodes < count)
    {
        m_SpareNodes.resize(m_SpareNodes.size() + count - nodes);
    }
    m_ContactSweep.Reserve(count);
}

void CLevel::RemoveObject(const CLevelObject* pObject)
{
    const auto it = std::find(m_Objects.begin(), m_Objects.end(), pObject);
    if (it != m_Objects.end())
    {
        m_SpareNodes.splice(m_SpareNodes.end(), m_Objects, it);
    }
}

void CLevel::UpdateObjects()
{
    m_ContactSweep.Begin(m_Objects);
    u32 u32Index = 0;
    for (auto itObject = m_Objects.begin(); itObject != m_Objects.end(); ++itObject, ++u32Index)
    {
        CLevelObject* pObject = *itObject;
        m_ContactSweep.Reach(u32Index);
        pObject->Update();
        m_ContactSweep.TakeAppended(m_Objects);
        m_ContactSweep.Moved(pObject);
        if (g_pPlayer && CanCollide(g_pPlayer, pObject))
        {
            CollideWithPlayer(pObject);
        }
        DispatchContacts(u32Index, pObject);
    }
}

void CLevel::CollideWithPlayer(CLevelObject* pObject)
{
    if (HasDrawnMesh(pObject))
    {
        g_PixelCollision.AddCollision(pObject);
        return;
    }
    if (CLevelObject::Collide(g_pPlayer, pObject, COLLISION_MODE_BODY, COLLISION_MODE_BODY))
    {
        ++g_ContactCount;
        g_pPlayer->OnCollide(pObject);
        pObject->OnCollide(g_pPlayer);
        m_ContactSweep.TakeAppended(m_Objects);
        m_ContactSweep.Moved(pObject);
    }
}

void CLevel::DispatchContacts(u32 u32Index, CLevelObject* pObject)
{
    // The neighbours are found anew after a contact, which may have moved
    // either object or added objects; those already dispatched stay behind.
    u32 u32After = u32Index;
    bool bAgain = true;
    while (bAgain)
    {
        bAgain = false;
        for (u32 u32Later : m_ContactSweep.LaterNeighbours(u32Index, u32After))
        {
            u32After = u32Later;
            CLevelObject* pLater = m_ContactSweep.Object(u32Later);
            if (CanCollide(pLater, pObject) &&
                CLevelObject::Collide(pLater, pObject, COLLISION_MODE_BODY, COLLISION_MODE_BODY))
            {
                pLater->OnCollide(pObject);
                pObject->OnCollide(pLater);
                m_ContactSweep.TakeAppended(m_Objects);
                m_ContactSweep.Moved(pLater);
                m_ContactSweep.Moved(pObject);
                bAgain = true;
                break;
            }
        }
    }
}

/*
 * Sets up an item from its script block, lets the player take it and draws it. Clear makes a fixed
 * item whose type is the NUM_ITEM_TYPES mark. Init reads the block, with ParseKeywords taking
 * "type" and "value", and VerifyParsedData rejects a block that left the mark. The first Init
 * finds the shared ring, which each item draws around itself until OnCollide with the player marks
 * it dead.
 */
#include "world/Item.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/MathHelpers.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/BaseMesh.h"
#include "world/WorldHooks.h"

CBaseMesh* g_ItemRing = nullptr;
D3DXMATRIX g_ItemRingMatrix = MATRIX_IDENTITY;

namespace
{
// The type words in type order.
const char* const ITEM_TYPE_NAMES[NUM_ITEM_TYPES] = {"health", "energy", "life", "points", "style", "slash_up"};

const char* const ITEM_RING = "itemring";
} // namespace

CItem::CItem()
{
    CItem::Clear();
}

bool CItem::Clear()
{
    const bool bResult = CLevelObject::Clear();
    m_eType = LEVEL_OBJECT_ITEM;
    // NUM_ITEM_TYPES means no type yet; VerifyParsedData ends the program on it.
    m_u32ItemType = NUM_ITEM_TYPES;
    m_f32Value = 0.0f;
    // Items stay where they are placed.
    m_bGrabTarget = 0;
    m_bCheckLevelCollisions = 0;
    m_bMovement = 0;
    m_bGravity = 0;
    m_bDrag = 0;
    return bResult;
}

bool CItem::Init(CDataBuffer& buffer)
{
    if (!ReadBlock(buffer, "item"))
    {
        return false;
    }
    CLevelObject::Setup();
    // Every item shares g_ItemRing, so the lookup runs only while it is still null.
    if (!g_ItemRing)
    {
        CAnimatedMesh* pRing = nullptr;
        FindAsset<CAnimatedMesh>(g_AssetRegistry, ITEM_RING, pRing, true);
        g_ItemRing = pRing;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CItem::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("type"))
    {
        // The word after "type" is matched against the names in order, and its index becomes the
        // type. The names must therefore keep the order of the ITEM_TYPE constants.
        for (u32 u32Type = 0; u32Type < NUM_ITEM_TYPES; ++u32Type)
        {
            if (buffer.IsToken(ITEM_TYPE_NAMES[u32Type]))
            {
                m_u32ItemType = u32Type;
                return true;
            }
        }
        FatalError("Unknown Item Type.\n%s", buffer.GetErrorInfo());
    }
    if (buffer.IsToken("value"))
    {
        m_f32Value = buffer.GetFloat();
        return true;
    }
    return CLevelObject::ParseKeywords(buffer);
}

bool CItem::VerifyParsedData()
{
    if (m_u32ItemType >= NUM_ITEM_TYPES)
    {
        FatalError("Item %s was not assigned a type", m_Name.c_str());
    }
    return CLevelObject::VerifyParsedData();
}

void CItem::OnCollide(CLevelObject* pOther)
{
    // Taken once: a later report of the same touch finds it dead.
    if (pOther->m_eType != LEVEL_OBJECT_PLAYER || m_bDead)
    {
        return;
    }
    PlayEventSound(EVENT_DESTROY);
    StartEventEffect(EVENT_DESTROY, EFFECT_ATTACH_OWN, true);
    m_Effects[EVENT_MOVE].FadeOut();
    m_Effects[EVENT_AURA].FadeOut();
    // The score is raised through the world hook by the item's points, not its value.
    g_WorldHooks.m_pAddPlayerScore(*pOther, m_u32Points);
    m_bDead = 1;
}

bool CItem::Draw()
{
    if (m_bDead)
    {
        return false;
    }
    const bool bDrawn = CLevelObject::Draw();
    if (g_ItemRing)
    {
        // The ring lies around the item's middle, as wide as its sphere.
        const f32 r = m_f32BoundRadius * m_fScale;
        D3DXMATRIX scaling;
        D3DXMatrixScaling(&scaling, 1.0f, r, r);
        // g_ItemRingMatrix is one shared matrix that each item overwrites as it draws.
        D3DXMatrixMultiply(&g_ItemRingMatrix, &scaling, &m_CenterMatrix);
        g_ItemRing->SetWorldMatrix(&g_ItemRingMatrix);
        g_ItemRing->Draw();
    }
    return bDrawn;
}

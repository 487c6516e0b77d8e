#pragma once
// A pick-up that the player collects by touching it: health, energy, a
// life, points, a star kind ("style") or a slash level. Items are blocks
// of "Scripts/items.qs",
//
//     item small-health { asset_type game  AnimatedMesh heart
//         type health  value 25  bounding_sphere True  points 10 }
//
// with the level object's words besides; the level's "item" directive
// places copies, which the level owns. Items do not move. The player takes
// what the type gives; the item itself gives its "points", plays its
// "destroy" sound and effect and dies. Every item turns in the one ring
// "itemring".

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "world/LevelObject.h"

class CBaseMesh;

// Item types; NUM_ITEM_TYPES marks an item whose block named none.
constexpr u32 ITEM_TYPE_HEALTH = 0;
constexpr u32 ITEM_TYPE_ENERGY = 1;
constexpr u32 ITEM_TYPE_LIFE = 2;
constexpr u32 ITEM_TYPE_POINTS = 3;
constexpr u32 ITEM_TYPE_STYLE = 4;
constexpr u32 ITEM_TYPE_SLASH_UP = 5;
constexpr u32 NUM_ITEM_TYPES = 6;

class CItem : public CLevelObject
{
public:
    CItem();
    CItem(const CItem&) = default;
    CItem& operator=(const CItem&) = default;

    bool Clear() override;
    // Nothing when taken; else the object, then the ring around it.
    bool Draw() override;
    // The player takes it; nothing else touches it.
    void OnCollide(CLevelObject* pOther) override;

    // The first item also finds the ring; a missing ring ends the program.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // An item without a type or a mesh ends the program.
    bool VerifyParsedData() override;

    u32 m_u32ItemType;
    f32 m_f32Value;
};

// The ring that every item draws around itself, and its world matrix.
extern CBaseMesh* g_ItemRing;
extern D3DXMATRIX g_ItemRingMatrix;

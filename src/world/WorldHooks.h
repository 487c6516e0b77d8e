#pragma once
// What the world asks of the layers above it, the actors and the ui, through
// one record: the player camera, spawn points, the player's score, the menus
// and the HUD. The game fills the record in at start-up
// (app/UpwardHooks.cpp); until then each call does nothing and a call that
// makes or finds something gives null.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <string>

class CAsset;
class CLevelObject;
class CLevelSpawner;
class CMenu;

struct WorldHooks
{
    // --- The player camera ------------------------------------------------

    // The target may be null (no player yet): the camera then keeps its view.
    void (*m_pCameraFollow)(CLevelObject* pTarget, const D3DXVECTOR3& offset,
                            f32 f32Distance) = [](CLevelObject*, const D3DXVECTOR3&, f32) {};
    // Locks and unlocks the extents within which the followed path x stays.
    void (*m_pCameraLockExtents)(f32 f32Min, f32 f32Max) = [](f32, f32) {};
    void (*m_pCameraUnlockExtents)() = [] {};
    // Moves the scroll position to the path x while the camera scrolls; in
    // its other modes nothing changes.
    void (*m_pCameraRestartScroll)(f32 f32PathX) = [](f32) {};

    // --- Spawn points and the player ---------------------------------------

    // A new, empty spawn point for the level's "spawn_point" directive, to
    // be filed and read by the caller.
    CLevelSpawner* (*m_pMakeSpawnPoint)() = []() -> CLevelSpawner* { return nullptr; };
    // A taken item's points, added to the score of the player that the
    // object is; nothing for any other object.
    void (*m_pAddPlayerScore)(CLevelObject& player, u32 u32Points) = [](CLevelObject&, u32) {};

    // --- Menus -------------------------------------------------------------

    // A new, empty menu for the level's "menu" directive, to be filed and
    // read by the caller.
    CAsset* (*m_pMakeMenu)() = []() -> CAsset* { return nullptr; };
    // The menu asset of that name, for a teleporter; its absence ends the
    // program.
    CMenu* (*m_pFindMenu)(const std::string& name) = [](const std::string&) -> CMenu* { return nullptr; };
    // The menu becomes pending: it is shown at the start of the next frame.
    void (*m_pShowMenu)(CMenu* pMenu) = [](CMenu*) {};

    // --- The HUD -----------------------------------------------------------

    // The player bar shows the player restarted from a respawn point; no
    // boss bar is shown until the next boss hit.
    void (*m_pHudRestart)() = [] {};
    // The boss the HUD shows is an object of the level: it is forgotten
    // before the level deletes its objects.
    void (*m_pHudForgetBoss)() = [] {};
};

extern WorldHooks g_WorldHooks;

#pragma once
// An invisible area of the path that sends the player elsewhere: whenever
// the player stands strictly inside it, the player is moved to "new_pos"
// (path distance and height), facing forward, keeping its speed. With a
// "menu" it also holds the game and shows that menu, which lets the game
// run again. The level's "teleporter" directive makes one:
//
//     teleporter back-to-start { asset_type level
//         x_range 1780 1830  y_range -10 200  new_pos 60 0  menu level-done }
//
// The level object's words come first. Teleporters have no mesh and touch
// nothing.

#include "core/Types.h"
#include "world/LevelObject.h"

class CMenu;

class CTeleporter : public CLevelObject
{
public:
    CTeleporter();

    bool Clear() override;
    // The level object's frame when it has a path, else its effects alone;
    // then the player test.
    void Update() override;
    void Reset() override {}

    // Reads the block and takes the current level's path; nothing to set
    // up.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;

    f32 m_f32XMin;
    f32 m_f32XMax;
    f32 m_f32YMin;
    f32 m_f32YMax;
    D3DXVECTOR2 m_vNewPos; // path distance and height
    CMenu* m_pMenu;        // not owned; may be null

private:
    bool Contains(const D3DXVECTOR3& pathPos) const;
};

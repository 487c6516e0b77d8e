#pragma once
// A loading screen: a menu that takes no input and runs no events, shown
// while a level loads. With a "tile" it lays the fixed loading grid out in
// copies of that 3D object.
//
//     eyeCatch loading { asset_type menu  tile loading-tile
//         obj_2d { font menu-font string "Loading" pos 800 700 } }

#include "ui/Menu.h"

#include <string>

class CDisplayObject3D;

// The grid every eye-catch with a tile shows.
extern const char* const EYE_CATCH_GRID_FILE;

class CEyeCatch : public CMenu
{
public:
    CEyeCatch();

    bool Clear() override;
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Update() override {}

    // Switches to the named level with the loading screen shown; true.
    bool BeginLevel(const char* pLevelName);
    // The same for m_LevelName.
    bool LoadLevel();

    CDisplayObject3D* m_pTile; // not owned
    std::string m_MainImage;   // kept; nothing shows it
    std::string m_LevelName;   // nothing fills it
};

#pragma once
// A level: a "Level" block of the global scripts names it and its folder,
//
//     Level demo { asset_type game  src "Levels/demo" }
//
// and Load reads the level's script files from that folder: its path,
// textures, meshes, display objects and the directive files that place
// quads, water, fog, lights and the level's forces. The level keeps only
// pointers to what the registry owns, and its own managers, forces, lights
// and event list. The game's current level is g_pCurrentLevel.
//
// Level objects read its gravity and drag, its bounce factor and its moving
// platforms while they move; while it updates and draws, it hands its lights
// and the base colour of cel shading down to the animated meshes.

#include "core/Asset.h"
#include "core/ScriptInclude.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "events/EventList.h"
#include "graphics/MeshLighting.h"
#include "graphics/TexQuadManager.h"
#include "graphics/WaterManager.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "world/BasicForce.h"
#include "world/ContactSweep.h"

#include <list>
#include <string>
#include <vector>

class CBSpline;
class CDataBuffer;
class CDisplayObject3D;
class CFog;
class CItem;
class CLevelSpawner;
class CLevelObject;
class CMovingPlatform;

// The level's draw passes.
enum LevelPass : u32
{
    LEVEL_PASS_SKY = 0,             // the sky mesh, around the eye
    LEVEL_PASS_DISPLAY_OBJECTS = 1, // display objects, then moving platforms
    LEVEL_PASS_BACKGROUND = 2,      // textured quads, then background meshes
    LEVEL_PASS_OBJECTS = 3,         // the live objects, then the player
    LEVEL_PASS_EFFECTS = 4,         // their effects, then the player's
    LEVEL_PASS_AURAS = 5,           // their auras, then the player's
    LEVEL_PASS_WATER = 6,
};

class CLevel : public CStdInterface, public CAsset
{
public:
    // Lights handed to the device, and the fewest the cel-shaded meshes read.
    static constexpr u32 NUM_LEVEL_LIGHTS = MeshLighting::NUM_LIGHTS;

    CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;
    ~CLevel() override;

    // The defaults; the drag vector and the lists of what Load placed stay
    // (DeleteObjects empties them).
    bool Clear() override;
    bool Release() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;

    // Reads the level's files from its folder. A missing "path.qs" or
    // "level.qs", a path block that does not initialise, a word "level.qs"
    // does not know and every missing asset a directive names end the
    // program; the other files are optional.
    void Load();
    // One directive at the current token: true when it was one, false (and
    // nothing read) otherwise.
    bool ParseLevelKeyword(CDataBuffer& buffer);
    // One keyword of a light block: false at its end ("}" is consumed, any
    // other word is left).
    bool ParseLightKeywords(CDataBuffer& buffer, D3DLIGHT9& light);

    // A level without lights of its own gets the default light; black
    // copies of it make up the three.
    void CompleteLights();
    // The first three lights on the device, each enabled unless it is
    // black; the device's further lights off. Failures are logged.
    void SetupLights() const;

    // Unloads what Load placed: the item copies deleted, the lists emptied,
    // the managers released, the event list let go. The registry deletes
    // the assets afterwards.
    void DeleteObjects();

    // One frame of game time: the objects in list order, each followed by
    // the contacts it starts with the player and with the objects after it;
    // then what was flagged for removal leaves the list, the display
    // objects animate, the platforms outside the list move, and the event
    // list and the water advance.
    void Update();
    void Draw(u32 u32Pass);

    // Whether the pair may touch at all: two different live objects with
    // bounding spheres, no teleporter, and an item only with the player. A
    // projectile never touches its owner, an enemy's touches only the
    // player, and two projectiles touch only when one of them deflects and
    // their owners differ; then only a's owner counts, so the answer for
    // two projectiles depends on the order asked.
    static bool CanCollide(CLevelObject* a, CLevelObject* b);
    // The last respawn point at or before the path position, or the
    // starting point.
    void GetRespawnPoint(const D3DXVECTOR3& pathPos, D3DXVECTOR3& respawn) const;
    // Starts the player again at its respawn point, the platforms, the
    // player camera, the pixel test and the gameplay events with it.
    void RestartFromRespawn();
    // A seekable, live object on screen, drawn at random, or null.
    CLevelObject* PickSeekTarget() const;

    // Appends to the live list; a list node that an unlinked object left
    // is taken again, so that objects coming and going (shots) allocate
    // nothing once the level has run a while.
    void AddObject(CLevelObject* pObject);
    // Takes the object out of the live list at once, keeping its node for
    // AddObject; nothing when it is not there. Only between two passes
    // over the objects (a reset from a spawn point, a destructor): during
    // the pass the contact sweep counts on the list only growing.
    void RemoveObject(const CLevelObject* pObject);
    // The pixel test with the player as its target, once there is a player:
    // the update needs it, and so do the draws prepared at a load.
    void StartPixelTest() const;
    // List nodes and room in the contact dispatch for as many live objects
    // as that, so that objects joining the list in play allocate nothing.
    void KeepRoomForObjects(size_t count);
    void AddDisplayObject(CDisplayObject3D* pObject) { m_DisplayObjects.push_back(pObject); }

    std::string m_SrcFolder;
    u8 m_bRespawnOutside;
    f32 m_f32Time; // seconds the level has run
    u8 m_bSpectate; // the player is not updated
    CFog* m_pFog;
    CDisplayObject3D* m_pSkyMesh;
    D3DXVECTOR3 m_SkyPos; // the sky object's own position when it was named
    CTexQuadManager m_QuadManager;
    CWaterManager m_WaterManager;
    // Light every surface gets in cel shading, before the lights; a loaded
    // level starts at (0.1, 0.1, 0.1, 1).
    D3DXVECTOR4 m_CelShadeBaseColor;
    CBSpline* m_pPath;
    std::string m_ContourName; // a display object: contours made anew at each load
    D3DXVECTOR3 m_StartingPoint; // path space
    std::vector<D3DXVECTOR3> m_RespawnPoints; // path space, in file order
    u8 m_bUseBackwardsPath;
    CBasicForce m_Gravity;
    CBasicForce m_Drag;
    f32 m_f32Bounce;
    f32 m_f32Friction; // read, kept, used by nothing
    std::vector<CDisplayObject3D*> m_DisplayObjects;
    std::vector<CDisplayObject3D*> m_BgMeshes;
    std::vector<CMovingPlatform*> m_Platforms;
    std::vector<CItem*> m_Items; // copies placed by "item": the level's own
    std::vector<CLevelSpawner*> m_SpawnPoints; // assets, not owned
    std::list<CLevelObject*> m_Objects; // live objects, not owned
    CEventList m_EventList;
    std::vector<D3DLIGHT9> m_Lights;

private:
    // "<folder>/<file name>".
    std::string FolderFile(const char* fileName) const;
    // Runs the directive parser over a file of the folder when it exists;
    // false when there is no such file.
    bool ParseDirectiveFile(const char* fileName, CDataBuffer& buffer);
    // Reads and registers the path in the file; a file that cannot be read,
    // or holds no path, ends the program.
    CBSpline* ReadPath(const std::string& fileName);
    void ReadInclude(CDataBuffer& buffer);
    // A menu of the level: filed, and deleted with the level. False, the
    // word left unread, while nothing above the world makes menus.
    bool ReadMenu(CDataBuffer& buffer);
    // "camera": the player camera follows the player with the offset and
    // distance that follow the word.
    void ReadCamera(CDataBuffer& buffer);
    void ReadLight(CDataBuffer& buffer);
    void ReadQuad(CDataBuffer& buffer);
    void ReadWater(CDataBuffer& buffer);
    // "item": a copy of the named item at the path position that follows.
    void ReadItem(CDataBuffer& buffer);
    // "spawn_point": the block that starts at the word, read by the point
    // the world's hooks make. False, the word left unread, while nothing
    // makes them.
    bool ReadSpawnPoint(CDataBuffer& buffer);
    void DeleteItems();
    void ReadEventList();
    void ReadContours();
    // The block starting at the directive word just read, registered.
    template <class T>
    T* ReadDirectiveBlock(CDataBuffer& buffer);
    // A scrolling camera scrolls on from the player's last grounded x, and
    // a lock the player respawns outside of is let go.
    void RestartCamera() const;
    void UpdateObjects();
    // Alive, not leaving, and in the list of live objects.
    bool IsLiveObject(const CLevelObject* pObject) const;
    void UnlinkRemoved();
    void CollideWithPlayer(CLevelObject* pObject);
    void DispatchContacts(u32 u32Index, CLevelObject* pObject);
    void DrawSky();

    // The registered asset of that name; a missing one ends the program.
    template <class T>
    static T* FindNamed(CDataBuffer& buffer);

    CScriptInclude m_Include{"CLevel::ParseLevelKeyword", CScriptInclude::END_ANYWHERE};
    CContactSweep m_ContactSweep;
    std::list<CLevelObject*> m_SpareNodes; // left by unlinked objects, for AddObject
};

// Whether the object is so far from the player along the path, or above or
// below it, that it may rest while off screen too. Nothing is far while
// there is no player.
bool IsFarFromPlayer(const CLevelObject* pObject);

// Contacts started between the player and objects tested by their spheres;
// the debug text shows it.
extern u32 g_ContactCount;

// The player, or null: most gameplay code reads it.
extern CLevelObject* g_pPlayer;
// The level being played; null before the first level and between levels.
// The game sets it as it switches levels.
extern CLevel* g_pCurrentLevel;

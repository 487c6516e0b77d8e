// Loading a level from its folder: the path, the asset scripts, the
// directive files, the event list, the contour data and the lights.

#include "world/Level.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "display/Display.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/Fog.h"
#include "graphics/GBoxMesh.h"
#include "graphics/Texture.h"
#include "platform/win32/PathResolver.h"
#include "world/BSpline.h"
#include "world/Item.h"
#include "world/LevelObject.h"
#include "world/LevelSpawner.h"
#include "world/MovingPlatform.h"
#include "world/Teleporter.h"
#include "world/WorldHooks.h"

#include <cstdio>

namespace
{
// Paths keep '{' and '}' inside their blocks' words out of the way.
const char* const PATH_SEPARATORS = ":,\t ";
// In the directive files braces only separate, so a block ends at the first
// word it does not know.
const char* const DIRECTIVE_SEPARATORS = "=:,\t {}";
// Same as the directive set but without '=', so an '=' in the event list is not a separator.
const char* const EVENT_LIST_SEPARATORS = ":,\t {}";

// Tells by opening the file for binary reading and closing it at once. A file that exists but
// cannot be opened counts as absent, so its optional script is skipped.
bool FileExists(const std::string& path)
{
    FILE* pFile = OpenFile(path, "rb");
    if (!pFile)
    {
        return false;
    }
    std::fclose(pFile);
    return true;
}

// Reads four floats as r, g, b and a, in that order.
D3DCOLORVALUE ReadColor(CDataBuffer& buffer)
{
    D3DXVECTOR4 color;
    buffer.GetVector4(color);
    return {color.x, color.y, color.z, color.w};
}

// Reads three floats as x, y and z.
D3DVECTOR ReadVector(CDataBuffer& buffer)
{
    D3DXVECTOR3 v;
    buffer.GetVector3(v);
    return {v.x, v.y, v.z};
}
} // namespace

// For example, folder "levels/one" and "path.qs" give "levels/one/path.qs".
std::string CLevel::FolderFile(const char* fileName) const
{
    return m_SrcFolder + "/" + fileName;
}

// The order of steps matters. Every directive file goes through the same keyword parser, so an
// asset a directive names must already be filed by the asset scripts or an earlier file. The path
// must exist before any item directive copies it. Checks and buffers that depend on all directives
// come only after the last file.
void CLevel::Load()
{
    Clear();
    // Set before level.qs so that a celshade_basecolor directive can replace it.
    m_CelShadeBaseColor = D3DXVECTOR4(0.1f, 0.1f, 0.1f, 1.0f);
    // Read before any directive file, because each item copies m_pPath when it is read. A later
    // "path" directive replaces m_pPath, but items read before it keep the old path.
    m_pPath = ReadPath(FolderFile("path.qs"));

    // Each asset script is optional: a missing file is skipped and loading goes on.
    const std::string textures = FolderFile("textures.qs");
    if (FileExists(textures))
    {
        LoadAssetFile<CTexture>(textures.c_str(), g_AssetRegistry);
    }
    const std::string meshes = FolderFile("meshes.qs");
    if (FileExists(meshes))
    {
        LoadAssetFile<CAnimatedMesh>(meshes.c_str(), g_AssetRegistry);
    }
    const std::string gBoxes = FolderFile("g_boxes.qs");
    if (FileExists(gBoxes))
    {
        LoadAssetFile<CGBoxMesh>(gBoxes.c_str(), g_AssetRegistry);
    }
    const std::string displayObjects3D = FolderFile("display_object3d.qs");
    if (FileExists(displayObjects3D))
    {
        LoadAssetFile<CDisplayObject3D>(displayObjects3D.c_str(), g_AssetRegistry);
    }
    const std::string displayObjects2D = FolderFile("display_object2d.qs");
    if (FileExists(displayObjects2D))
    {
        LoadAssetFile<CDisplayObject2D>(displayObjects2D.c_str(), g_AssetRegistry);
    }

    {
        // The result is ignored, so a missing items.qs, or reading that stops at an unknown word,
        // passes silently.
        CDataBuffer items;
        ParseDirectiveFile("items.qs", items);
    }
    // Only when the file exists: water is initialised before its directives add water, and the
    // quad buffer is rebuilt after its quads are added.
    if (FileExists(FolderFile("bg_details.qs")))
    {
        m_WaterManager.Init();
        CDataBuffer details;
        ParseDirectiveFile("bg_details.qs", details);
        m_QuadManager.UpdateVertexBuffer();
    }
    {
        // The one directive file that reports a word it does not know.
        CDataBuffer level;
        // level.qs is the only directive file that must exist.
        if (!ParseDirectiveFile("level.qs", level))
        {
            FatalError("Error loading level \"%s\": unable to read script file \"%s\"", m_Name.c_str(),
                       FolderFile("level.qs").c_str());
        }
        // m_bEnd is false when reading stopped at a word ParseLevelKeyword refused; GetToken still
        // holds that word for the message.
        if (!level.m_bEnd)
        {
            FatalError("Error loading level \"%s\" unknown directive \"%s\" in script file \"%s\"", m_Name.c_str(),
                       level.GetToken().c_str(), level.m_FileName.c_str());
        }
    }
    {
        // Optional, like items.qs: failures are not reported.
        CDataBuffer spawnPoints;
        ParseDirectiveFile("spawn_points.qs", spawnPoints);
    }
    // The event list is optional too.
    ReadEventList();

    // Checked after all directive files, since a "path" directive may have replaced the path from
    // path.qs with whatever FindNamed returned.
    if (!m_pPath)
    {
        FatalError("No path was assigned to level \"%s\"", m_Name.c_str());
    }
    // Contours are built on the final path, so this must follow every directive that can set
    // m_pPath.
    ReadContours();
    // Rebuilt once, after water from every directive file is in.
    m_WaterManager.UpdateVertexBuffer();
    // Platforms that can be destroyed live among the level's objects.
    for (CMovingPlatform* pPlatform : m_Platforms)
    {
        // Every platform is kept in m_Platforms. Only destructible ones also join the object list.
        if (pPlatform->m_bDestructable)
        {
            AddObject(pPlatform);
        }
    }

    CompleteLights();
    SetupLights();
    // Without a player, the starting point is read but not used here.
    if (g_pPlayer)
    {
        g_pPlayer->m_PathPos = m_StartingPoint;
    }
    m_f32Time = 0.0f;
    // Every object that could join the list in play is made by now: the
    // shots in their emitters' pools, the enemies in their spawn points.
    KeepRoomForObjects(CLevelObject::CountInExistence());
}

// Returns false only when the file cannot be loaded. Reading that stops at an unknown word still
// returns true, so the caller must check m_bEnd to notice it.
bool CLevel::ParseDirectiveFile(const char* fileName, CDataBuffer& buffer)
{
    if (!buffer.Load(FolderFile(fileName).c_str(), DIRECTIVE_SEPARATORS, ""))
    {
        return false;
    }
    buffer.ReadKeywordsWith([this](CDataBuffer& directives) { return ParseLevelKeyword(directives); });
    return true;
}

// Used for path.qs and for each extra_path. Each path read is filed in the asset registry, where
// FindNamed can later look it up. A file that cannot be loaded, or holds no readable path, raises
// a fatal error.
CBSpline* CLevel::ReadPath(const std::string& fileName)
{
    CDataBuffer buffer;
    if (!buffer.Load(fileName.c_str(), PATH_SEPARATORS, ""))
    {
        FatalError("Error loading level \"%s\": unable to read script file \"%s\"", m_Name.c_str(), fileName.c_str());
    }
    CBSpline* pPath = new CBSpline;
    g_AssetRegistry.AddAsset(pPath);
    // A path that was never read would leave every object of the level
    // without a floor to stand on.
    if (!pPath->Init(buffer))
    {
        FatalError("Error loading level \"%s\": no path could be read from script file \"%s\"", m_Name.c_str(),
                   fileName.c_str());
    }
    return pPath;
}

// A missing or unreadable event list leaves m_EventList untouched.
void CLevel::ReadEventList()
{
    CDataBuffer buffer;
    if (buffer.Load(FolderFile("event_list.qs").c_str(), EVENT_LIST_SEPARATORS, ""))
    {
        m_EventList.Init(buffer);
    }
}

// Needs a non-null m_pPath, which Load checks first. A named contour mesh generates contours,
// given the cache file's name. Without a name, an existing cache is loaded. With neither, no
// contour call is made.
void CLevel::ReadContours()
{
    const std::string cacheName = FolderFile("contour.qcnt");
    if (!m_ContourName.empty())
    {
        CDisplayObject3D* pSource = nullptr;
        FindAsset<CDisplayObject3D>(g_AssetRegistry, m_ContourName, pSource, true);
        m_pPath->GenerateContours(pSource, cacheName.c_str());
    }
    else if (FileExists(cacheName))
    {
        m_pPath->LoadContourCache(cacheName.c_str());
    }
}

// Files the new asset in the registry before its Init reads the block. Init's result is ignored,
// so a block that fails to read still yields an asset.
template <class T>
T* CLevel::ReadDirectiveBlock(CDataBuffer& buffer)
{
    // The block's own reader starts at the word that named it.
    buffer.PreviousToken();
    T* pAsset = new T;
    g_AssetRegistry.AddAsset(pAsset);
    pAsset->Init(buffer);
    return pAsset;
}

// Reads the next string as the name; pAsset starts null for the lookup to fill.
template <class T>
T* CLevel::FindNamed(CDataBuffer& buffer)
{
    T* pAsset = nullptr;
    FindAsset<T>(g_AssetRegistry, buffer.GetString(), pAsset, true);
    return pAsset;
}

// Returns true when the current word was a directive and its values were read, and false for an
// unknown word, which ends the file's reading. For menu and spawn_point it returns whether their
// hook made an object.
bool CLevel::ParseLevelKeyword(CDataBuffer& buffer)
{
    if (buffer.IsToken("path"))
    {
        m_pPath = FindNamed<CBSpline>(buffer);
    }
    else if (buffer.IsToken("extra_path"))
    {
        // The returned path is not kept: it is only filed in the registry for a later "path"
        // directive to select.
        ReadPath(FolderFile(buffer.GetString().c_str()));
    }
    else if (buffer.IsToken("use_backwards_path"))
    {
        m_bUseBackwardsPath = buffer.ReadBool();
    }
    else if (buffer.IsToken("contour"))
    {
        m_ContourName = buffer.GetString();
    }
    else if (buffer.IsToken("starting_point"))
    {
        buffer.GetVector3(m_StartingPoint);
    }
    else if (buffer.IsToken("celshade_basecolor"))
    {
        D3DXVECTOR3 color;
        buffer.GetVector3(color);
        // Alpha is always 1; the directive gives only three components.
        m_CelShadeBaseColor = D3DXVECTOR4(color.x, color.y, color.z, 1.0f);
    }
    else if (buffer.IsToken("teleporter"))
    {
        AddObject(ReadDirectiveBlock<CTeleporter>(buffer));
    }
    // A block that nothing can make here is no directive: ReadMenu and
    // ReadSpawnPoint leave its word unread for the caller to report.
    else if (buffer.IsToken("menu"))
    {
        return ReadMenu(buffer);
    }
    else if (buffer.IsToken("camera"))
    {
        ReadCamera(buffer);
    }
    else if (buffer.IsToken("water_texture"))
    {
        m_WaterManager.m_pTexture = FindNamed<CTexture>(buffer);
    }
    else if (buffer.IsToken("lock_camera"))
    {
        // The first float goes into a local first, because C++ leaves the order of argument
        // evaluation unspecified; reading both inside the call could swap the two extents.
        const f32 f32Min = buffer.GetFloat();
        g_WorldHooks.m_pCameraLockExtents(f32Min, buffer.GetFloat());
    }
    else if (buffer.IsToken("respawn_point"))
    {
        D3DXVECTOR3 point;
        buffer.GetVector3(point);
        // Kept in file order; duplicates are kept as given.
        m_RespawnPoints.push_back(point);
    }
    else if (buffer.IsToken("item"))
    {
        ReadItem(buffer);
    }
    else if (buffer.IsToken("spawn_point"))
    {
        return ReadSpawnPoint(buffer);
    }
    else if (buffer.IsToken("fog"))
    {
        // A second fog block replaces the pointer; the earlier fog stays filed in the registry.
        m_pFog = ReadDirectiveBlock<CFog>(buffer);
    }
    else if (buffer.IsToken("moving_platform"))
    {
        // Whether a platform joins the object list is decided later in Load, after all files are
        // read.
        m_Platforms.push_back(ReadDirectiveBlock<CMovingPlatform>(buffer));
    }
    else if (buffer.IsToken("sky_mesh"))
    {
        m_pSkyMesh = FindNamed<CDisplayObject3D>(buffer);
        // The sky position is copied from the translation row of the sky mesh's world matrix as it
        // stands when the directive is read.
        m_SkyPos = D3DXVECTOR3(m_pSkyMesh->m_WorldMtx._41, m_pSkyMesh->m_WorldMtx._42, m_pSkyMesh->m_WorldMtx._43);
    }
    else if (buffer.IsToken("display_object3d"))
    {
        m_DisplayObjects.push_back(FindNamed<CDisplayObject3D>(buffer));
    }
    else if (buffer.IsToken("DisplayObject2D"))
    {
        // The 2D object is only filed in the registry; the level keeps no pointer to it.
        ReadDirectiveBlock<CDisplayObject2D>(buffer);
    }
    else if (buffer.IsToken("bg_mesh"))
    {
        m_BgMeshes.push_back(FindNamed<CDisplayObject3D>(buffer));
    }
    else if (buffer.IsToken("quad"))
    {
        ReadQuad(buffer);
    }
    else if (buffer.IsToken("water"))
    {
        ReadWater(buffer);
    }
    else if (buffer.IsToken("#include"))
    {
        // Included files use this same parser, so they may hold any directive a level file can.
        ReadInclude(buffer);
    }
    else if (buffer.IsToken("light"))
    {
        ReadLight(buffer);
    }
    else if (buffer.IsToken("gravity"))
    {
        // Only the force vectors are set here; bounce and friction are plain floats.
        buffer.GetVector3(m_Gravity.m_vForce);
    }
    else if (buffer.IsToken("bounce"))
    {
        m_f32Bounce = buffer.GetFloat();
    }
    else if (buffer.IsToken("friction"))
    {
        m_f32Friction = buffer.GetFloat();
    }
    else if (buffer.IsToken("drag_force"))
    {
        buffer.GetVector3(m_Drag.m_vForce);
    }
    else
    {
        return false;
    }
    return true;
}

bool CLevel::ReadMenu(CDataBuffer& buffer)
{
    // The menu's own reader starts at the word that named it.
    buffer.PreviousToken();
    // The menu is filed in the registry before its Init reads the block.
    CAsset* pMenu = g_WorldHooks.m_pMakeMenu();
    if (!pMenu)
    {
        return false;
    }
    g_AssetRegistry.AddAsset(pMenu);
    pMenu->Init(buffer);
    return true;
}

// Expects three floats for the offset, then one more float, all passed with the player to the
// follow hook.
void CLevel::ReadCamera(CDataBuffer& buffer)
{
    D3DXVECTOR3 offset;
    buffer.GetVector3(offset);
    g_WorldHooks.m_pCameraFollow(g_pPlayer, offset, buffer.GetFloat());
}

// The item is a copy of the named prototype, so the prototype itself is never placed. The position
// read after the copy overrides the prototype's. The item takes the level's current path and goes
// into both m_Items and the object list.
void CLevel::ReadItem(CDataBuffer& buffer)
{
    const CItem* pPrototype = FindNamed<CItem>(buffer);
    CItem* pItem = new CItem(*pPrototype);
    m_Items.push_back(pItem);
    buffer.GetVector3(pItem->m_PathPos);
    pItem->m_pPath = m_pPath;
    AddObject(pItem);
}

// Steps back so the spawn point's own reader sees its keyword. A null from the hook returns false
// without filing anything.
bool CLevel::ReadSpawnPoint(CDataBuffer& buffer)
{
    buffer.PreviousToken();
    CLevelSpawner* pPoint = g_WorldHooks.m_pMakeSpawnPoint();
    if (!pPoint)
    {
        return false;
    }
    g_AssetRegistry.AddAsset(pPoint);
    pPoint->Init(buffer);
    m_SpawnPoints.push_back(pPoint);
    return true;
}

// Layout: label, texture name, label, three floats, label, three floats. Each label is skipped
// with NextToken.
void CLevel::ReadQuad(CDataBuffer& buffer)
{
    // The words between the values only label them.
    buffer.NextToken();
    CTexture* pTexture = FindNamed<CTexture>(buffer);
    D3DXVECTOR3 a;
    D3DXVECTOR3 b;
    buffer.NextToken();
    buffer.GetVector3(a);
    buffer.NextToken();
    buffer.GetVector3(b);
    m_QuadManager.AddQuad(a, b, pTexture);
}

// Layout: label, three floats, label, three floats, label, two floats for the scroll speeds in x
// and y.
void CLevel::ReadWater(CDataBuffer& buffer)
{
    D3DXVECTOR3 a;
    D3DXVECTOR3 b;
    D3DXVECTOR2 scroll;
    buffer.NextToken();
    buffer.GetVector3(a);
    buffer.NextToken();
    buffer.GetVector3(b);
    buffer.NextToken();
    buffer.GetVector2(scroll);
    m_WaterManager.AddWater(a, b, scroll.x, scroll.y);
}

void CLevel::ReadInclude(CDataBuffer& buffer)
{
    // Read with the script separators, so that a light block in an included
    // file may end with "}".
    m_Include.Read(buffer, CScriptInclude::PathOfName(buffer),
                   [this](CDataBuffer& included) { return ParseLevelKeyword(included); });
}

// Starts from a zeroed point light. Keywords are read until the first unknown one, and the light
// is stored even if no keyword matched.
void CLevel::ReadLight(CDataBuffer& buffer)
{
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_POINT;
    buffer.ReadKeywordsWith([this, &light](CDataBuffer& block) { return ParseLightKeywords(block, light); });
    m_Lights.push_back(light);
}

// "default" overwrites the whole light, including its type and any keyword read before it, so it
// only makes sense as the block's first keyword.
bool CLevel::ParseLightKeywords(CDataBuffer& buffer, D3DLIGHT9& light)
{
    if (buffer.IsToken("default"))
    {
        light = g_DefaultLight;
    }
    else if (buffer.IsToken("type"))
    {
        // "type" must be followed by point, spot or directional; any other word is fatal.
        if (buffer.IsToken("point"))
        {
            light.Type = D3DLIGHT_POINT;
        }
        else if (buffer.IsToken("spot"))
        {
            light.Type = D3DLIGHT_SPOT;
        }
        else if (buffer.IsToken("directional"))
        {
            light.Type = D3DLIGHT_DIRECTIONAL;
        }
        else
        {
            FatalError("CLevel::ParseLightKeywords: Invalid type specified for light");
        }
    }
    else if (buffer.IsToken("diffuse"))
    {
        light.Diffuse = ReadColor(buffer);
    }
    else if (buffer.IsToken("specular"))
    {
        light.Specular = ReadColor(buffer);
    }
    else if (buffer.IsToken("ambient"))
    {
        light.Ambient = ReadColor(buffer);
    }
    else if (buffer.IsToken("diff_amb"))
    {
        // One colour read is stored in both diffuse and ambient.
        light.Diffuse = light.Ambient = ReadColor(buffer);
    }
    else if (buffer.IsToken("position"))
    {
        light.Position = ReadVector(buffer);
    }
    else if (buffer.IsToken("direction"))
    {
        D3DXVECTOR3 direction;
        buffer.GetVector3(direction);
        // Normalised, so (0, -2, 0) becomes (0, -1, 0); only the direction matters.
        D3DXVec3Normalize(&direction, &direction);
        light.Direction = {direction.x, direction.y, direction.z};
    }
    else if (buffer.IsToken("range"))
    {
        light.Range = buffer.GetFloat();
    }
    else if (buffer.IsToken("falloff"))
    {
        light.Falloff = buffer.GetFloat();
    }
    else if (buffer.IsToken("attenuation0"))
    {
        light.Attenuation0 = buffer.GetFloat();
    }
    else if (buffer.IsToken("attenuation1"))
    {
        light.Attenuation1 = buffer.GetFloat();
    }
    else if (buffer.IsToken("attenuation2"))
    {
        light.Attenuation2 = buffer.GetFloat();
    }
    else if (buffer.IsToken("theta"))
    {
        light.Theta = buffer.GetFloat();
    }
    else if (buffer.IsToken("phi"))
    {
        light.Phi = buffer.GetFloat();
    }
    else
    {
        // Consumes a closing brace if that is the current word, then ends the light block. Any
        // other word is left for the level's parser.
        buffer.IsToken("}");
        return false;
    }
    return true;
}

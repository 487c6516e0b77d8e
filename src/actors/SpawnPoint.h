#pragma once
// Brings enemies into a level. A point owns a fixed set of copies of one
// enemy template, keeps them in a pool and, while the player is within its
// activity rules and its countdown has run out, resets one from the
// template, places it, scales it and adds it to the level; a removed enemy
// comes back to the pool. Blocks live in the level's "spawn_points.qs":
//
//     spawn_point walkers  enemy walker  path main  path_pos 400 0
//         quota 3  timeout 2  initial_timeout 0  active_pos 300  loop True
//     spawn_point single_enemy hopper at 900 XY 1000 0 wait 1
//
// Placement "type": normal at "path_pos", "zone" a "zone_range" before or
// behind the player, "region" anywhere in the active stretch outside a
// band of "region_dist" around the player. "single_enemy" E ["at" x]
// ["on" path] ["XY" x y | "_XY" x y] ["wait" t] ["re_parse" words...] makes
// a point of one enemy in one line; the words after "re_parse" go to the
// enemy and then to its modules.

#include "actors/Enemy.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "world/LevelSpawner.h"

#include <list>
#include <vector>

class CBSpline;

constexpr u32 SPAWN_TYPE_NORMAL = 0;
constexpr u32 SPAWN_TYPE_ZONE = 1;
constexpr u32 SPAWN_TYPE_REGION = 2;

class CSpawnPoint : public CLevelSpawner
{
public:
    // Without "at", a single enemy comes when the player is this near
    // (squared).
    static constexpr f32 SINGLE_ENEMY_DIST_SQ = 150000.0f;
    // The most copies of its enemy a point makes: each is a whole enemy
    // with its modules and their shots' pools, made when the level loads.
    static constexpr u32 MAX_COPIES = 256;
    // Without a maximum, the stretch past "active_pos" in which the point
    // is active on its own path.
    static constexpr f32 ACTIVE_WINDOW = 100.0f;

    CSpawnPoint();
    CSpawnPoint(const CSpawnPoint&) = delete;
    CSpawnPoint& operator=(const CSpawnPoint&) = delete;
    ~CSpawnPoint() override = default;

    bool Clear() override;
    bool Release() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // Ends the program without a template, a path or a quota.
    bool VerifyParsedData() override;

    // Takes removed enemies back, counts down and spawns when active.
    void Update() override;
    // The quota back, the countdown at "timeout", every copy home.
    void Reset() override;
    bool IsSpentForGood() const override { return m_bOneShot && IsExhausted(); }
    // No loop, no quota left and every copy home.
    bool IsExhausted() const;

    CEnemy* m_pTemplate; // not owned
    std::vector<CEnemy> m_Enemies; // never resized after Init: the lists point in
    std::list<CEnemy*> m_Pool;
    std::list<CEnemy*> m_Alive;
    u32 m_u32NumEnemies;
    u32 m_u32Quota;
    f32 m_f32Timeout;
    f32 m_f32Countdown;
    u8 m_bLoop;
    u8 m_bPopOut;
    u32 m_u32Scale;
    u8 m_bClampToScreen;
    u8 m_bSpawnOnGround;
    u8 m_bNoScrollDeath;
    u8 m_bMarkBoss;
    u32 m_u32Type;
    u8 m_bOneShot;
    f32 m_f32RegionDist;
    f32 m_f32ZoneRange;
    f32 m_f32ActivePos;
    f32 m_f32ActivePosMax;
    f32 m_f32ActiveDistSq;
    D3DXVECTOR3 m_vPathPos;
    CBSpline* m_pPath; // not owned
    f32 m_f32YRange;

private:
    bool IsActive() const;
    void SpawnEnemy();
    void PlaceNormal(CEnemy& enemy) const;
    void PlaceInZone(CEnemy& enemy) const;
    void PlaceInRegion(CEnemy& enemy) const;
    // At path x and height, facing along the path or against it.
    void PlaceAt(CEnemy& enemy, f32 x, f32 y, f32 z, bool bBackwards) const;
    void Recycle();
    void ReadSingleEnemy(CDataBuffer& buffer);
    void ReParse(CDataBuffer& buffer, CEnemy& enemy);
    bool IsOwnKeyword(const std::string& word) const;
    bool ParseOwnKeywords(CDataBuffer& buffer);
    // A copy of the template per quota, all in the pool.
    void MakeCopies(u32 u32Count);
};

#pragma once
// An event that holds the player camera within a stretch of the level path
// from its start to its end, as an arena does until its enemies are beaten:
//
//     Event CELockCamera extents 3000 3400 respawn_outside True
//         startTrigger CTPlayerPos pos 3000
//         endTrigger CTSpawnPoint spawn_point arena_a spawn_point arena_b
//
// Locks nest: the camera keeps a stack of extents, and the end of an inner
// lock brings back the outer one's. With "respawn_outside" the player who
// dies inside comes back outside the lock, which is then let go. An event
// with "lock" False lets go of the innermost lock when it starts.

#include "core/Types.h"
#include "events/Event.h"

class CELockCamera : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Start() override;
    void End() override;

    bool m_bLock = true;
    f32 m_f32ExtentsMin = 0.0f;
    f32 m_f32ExtentsMax = 0.0f;
    bool m_bRespawnOutside = false;

private:
    // The level's respawn-outside flag, when a level is loaded.
    static void SetRespawnOutside(bool bOutside);
};

class CELockCameraMaker : public CClassMaker<CEvent, CELockCamera>
{
public:
    CELockCameraMaker() : CClassMaker<CEvent, CELockCamera>("CELockCamera") {}
};

extern CELockCameraMaker g_ELockCameraMaker;

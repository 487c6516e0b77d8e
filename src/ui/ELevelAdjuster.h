#pragma once
// An event that adjusts the running level, the game or the player when it
// starts, by one of six actions:
//
//     Event CELevelAdjuster action pause_level bool True
//         startTrigger CTPlayerPos pos 2000 endTrigger CTTimer length 2
//
// "pause_level" pauses the game (bool True) or resumes it (False), and does
// the opposite when the event ends; "focus_player" snaps the player camera
// onto the player; "player_shuriken" and "player_slash" make the player
// throw or slash; "respawn_player" restarts the level from the player's
// respawn point; "set_spectate" sets the level's spectate mode to the bool
// value and resumes the game. The u32, s32 and f32 values are read and kept
// for scripts; no action reads them.

#include "core/Types.h"
#include "events/Event.h"

enum LevelAdjusterAction : u32
{
    LEVEL_ADJUST_PAUSE_LEVEL = 0,
    LEVEL_ADJUST_FOCUS_PLAYER = 1,
    LEVEL_ADJUST_PLAYER_SHURIKEN = 2,
    LEVEL_ADJUST_PLAYER_SLASH = 3,
    LEVEL_ADJUST_RESPAWN_PLAYER = 4,
    LEVEL_ADJUST_SET_SPECTATE = 5,
    LEVEL_ADJUST_NONE = 7,
};

class CELevelAdjuster : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool VerifyParseData(CDataBuffer& buffer) override;
    void Start() override;
    void End() override;

    bool m_bValue = false;
    u32 m_u32Value = 0;
    s32 m_s32Value = 0;
    f32 m_f32Value = 0.0f;
    u32 m_u32Action = LEVEL_ADJUST_NONE;

private:
    // The action word at the reader, consumed; false (and nothing read) for
    // any other word.
    bool ReadAction(CDataBuffer& buffer);
    void RespawnPlayer() const;
    void SetSpectate() const;
};

class CELevelAdjusterMaker : public CClassMaker<CEvent, CELevelAdjuster>
{
public:
    CELevelAdjusterMaker() : CClassMaker<CEvent, CELevelAdjuster>("CELevelAdjuster") {}
};

extern CELevelAdjusterMaker g_ELevelAdjusterMaker;

#pragma once
// Turns its owner into the unseen anchor of a snake: a neck of section
// enemies stacked up from the anchor, each "section" <enemy> <max angle>
// <gain> a link from the base (the first) to the head (the last). The neck
// sways toward the player, locks onto where the player stood, lunges,
// comes back, and sways faster as the head loses health. When the head is
// gone the neck dies a link every half second from the head down, and then
// the anchor.
//
//     ai_module CAIMSnake { section snake-body pi 0.002
//                           section snake-head 0.8 0.004 }
//
// The angle is "pi", "2pi" or radians. The module owns its section enemies;
// each copy of the module makes its own. Like every enemy in a level, the
// sections go only after the level has let go of its objects.

#include "actors/AIModule.h"
#include "ai/SnakeSection.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <vector>

class CLevelObject;

class CAIMSnake : public CAIModule
{
public:
    static constexpr u32 STATE_START = 0;
    static constexpr u32 STATE_SWAY = 1;
    static constexpr u32 STATE_STRIKE = 2;
    static constexpr u32 STATE_DYING = 4;
    static constexpr u32 STATE_DONE = 5;

    // Seconds of sway before a strike, of a whole strike, between two
    // deaths of the dying neck.
    static constexpr f32 SWAY_TIME = 3.0f;
    static constexpr f32 STRIKE_TIME = 4.0f;
    static constexpr f32 DEATH_INTERVAL = 0.5f;
    // The speed factor's bounds; it starts at the lower one.
    static constexpr f32 MIN_SPEED = 0.7f;
    static constexpr f32 MAX_SPEED = 2.0f;

    CAIMSnake() = default;
    // With section enemies of its own; a head it drove is its own last.
    CAIMSnake(const CAIMSnake& other);

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // A snake without sections ends the program.
    bool VerifyParseData() override;
    void Update(CEnemy* pOwner) override;
    // The sections leave the level; the snake starts again.
    void Reset() override;

    std::vector<SnakeSection> m_Sections; // base first, head last
    u32 m_u32State = STATE_DONE;
    D3DXVECTOR3 m_vTarget = D3DXVECTOR3(0.0f, 0.0f, 0.0f); // path space: the neck bends toward it
    D3DXVECTOR3 m_vStrikePoint = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 m_vRestPoint = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    f32 m_f32StateTime = 0.0f;
    f32 m_f32SpeedFactor = MIN_SPEED;
    CEnemy* m_pHead = nullptr;
    D3DXVECTOR3 m_vHeadDir = D3DXVECTOR3(0.0f, 0.0f, 0.0f);

private:
    void ReadSection(CDataBuffer& buffer);
    void UpdateStart(CEnemy& anchor);
    void UpdateIdle(CEnemy& anchor);
    void UpdateStrike(CEnemy& anchor);
    void UpdateDying(CEnemy& anchor);
    void UpdateSpeedFactor();
    // Where the neck sways to now: beside the anchor on the player's side,
    // bobbing up and down. Writes x and y of the target only.
    void GetSwayPoint(const CEnemy& anchor, D3DXVECTOR3& point) const;
    void PlaceSections();
    void FaceHeadToPlayer();
    void RemoveSections();
};

class CAIMSnakeMaker : public CClassMaker<CAIModule, CAIMSnake>
{
public:
    CAIMSnakeMaker() : CClassMaker<CAIModule, CAIMSnake>("CAIMSnake") {}
};

extern CAIMSnakeMaker g_AIMSnakeMaker;

#pragma once
// The player read from its block as the game reads "Scripts/Players.qs",
// standing on a flat floor of the level-object fixture's level (gravity
// -400, no drag), stepped in frames of 20 ms of both clocks with the
// actions the test holds down.
//
// Its mesh "figure" is an animated mesh without a file: a controller of
// fourteen sets (set 10 lasts 0.2 s, 11 0.3 s, 12 0.4 s, 13 0.5 s, the rest
// 1 s) or fewer, and hand and foot bones whose matrices the test moves.
// Four star emitters "star-0" to "star-3" and a slash emitter "wave" fire
// "star" shots; effects "trail" (for ever) and "puff" (brief); sounds
// "thud" and "step" exist but play nothing.

#include "ProjectileFixture.h"

#include "actors/Player.h"
#include "graphics/AnimatedMesh.h"
#include "input/Input.h"

#include <initializer_list>
#include <string>

class PlayerFixture : public ProjectileFixture
{
protected:
    static constexpr float FRAME = 0.02f;
    static constexpr DWORD FRAME_MS = 20;
    static constexpr float GRAVITY = -400.0f;
    // Where the player stands unless a test says otherwise.
    static constexpr float START_X = 300.0f;

    void SetUp() override;
    void TearDown() override;

    // Registers "figure" with the first u32Sets of the fourteen sets; call
    // it before LoadPlayer to have fewer.
    void MakeFigure(u32 u32Sets);
    // "Player Zandrel { asset_type game AnimatedMesh figure shuriken 0
    // star-0 ... shuriken 3 star-3 <keywords> }", read and filed; null when
    // the block was refused.
    CPlayer* Read(const std::string& keywords = "");
    // "Player Zandrel { asset_type game <body> }", read and filed.
    CPlayer* ReadBlock(const std::string& body);
    // Read, then standing on the floor at path distance x, the level's
    // player.
    CPlayer& LoadPlayer(const std::string& keywords = "", float x = START_X);

    // One frame with these actions down: each goes from up to pressed to
    // held as the input system moves it; any other is up.
    void Frame(std::initializer_list<Action> down = {});
    void Frames(u32 u32Count, std::initializer_list<Action> down = {});
    // Frames with the same actions down until the player is on the ground
    // again, at most u32Limit; false when it is not.
    bool FramesUntilLanded(u32 u32Limit, std::initializer_list<Action> down = {});

    // The level's floor at height 0 only under path distances s0 to s1.
    void SetFloorUnder(float s0, float s1);

    // The world matrix of a bone, placed at (x, y, 0).
    static void PlaceBone(D3DXMATRIX& bone, float x, float y);

    CAnimatedMesh* m_pFigure = nullptr;
    CPlayer* m_pPlayer = nullptr;
    D3DXMATRIX m_RightHand;
    D3DXMATRIX m_LeftHand;
    D3DXMATRIX m_RightFoot;
    D3DXMATRIX m_LeftFoot;
    PolygonList m_Floor;
};

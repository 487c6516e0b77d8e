#pragma once
// A trigger that fires in every poll in which the player is inside a
// rectangle of path space (distance along the path, height), also without
// "loop": a pit kills at every fall into it. "extents" gives the left upper
// corner, then the right lower one; all bounds are outside. With "min_pos",
// it holds only while the player last stood on ground at that height or
// above, so that a pit under a lower floor spares a player who fell from
// that floor:
//
//     startTrigger CTFallDeath extents 2400 -50 2600 -400 min_pos 0

#include "core/Types.h"
#include "events/Trigger.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <cfloat>

class CTFallDeath : public CTrigger
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool Update() override;

    D3DXVECTOR2 m_ExtentsA{0.0f, 0.0f}; // left, top
    D3DXVECTOR2 m_ExtentsB{0.0f, 0.0f}; // right, bottom
    f32 m_f32MinPos = -FLT_MAX;
};

class CTFallDeathMaker : public CClassMaker<CTrigger, CTFallDeath>
{
public:
    CTFallDeathMaker() : CClassMaker<CTrigger, CTFallDeath>("CTFallDeath") {}
};

extern CTFallDeathMaker g_TFallDeathMaker;

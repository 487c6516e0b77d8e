#pragma once
// Walks along the path and turns: within an "h_range" <min> <max> of path
// x, or, with "auto" (the default), at walls, at edges and before what it
// meets ahead.

#include "actors/AIModule.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class CAIMTurtle : public CAIModule
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Update(CEnemy* pOwner) override;
    void Reset() override;

    f32 m_f32MinX = 0.0f;
    f32 m_f32MaxX = 0.0f;
    bool m_bAuto = true;
    D3DXVECTOR3 m_vLastPos = D3DXVECTOR3(0.0f, 0.0f, 0.0f); // the owner's path position a frame ago
    // The owner stood on the ground at the end of the last update: only
    // then has a fall begun at an edge it walked off.
    bool m_bWasGrounded = false;

private:
    bool ShouldTurnInRange(CEnemy& owner) const;
    bool ShouldTurnAuto(CEnemy& owner) const;
};

class CAIMTurtleMaker : public CClassMaker<CAIModule, CAIMTurtle>
{
public:
    CAIMTurtleMaker() : CClassMaker<CAIModule, CAIMTurtle>("CAIMTurtle") {}
};

extern CAIMTurtleMaker g_AIMTurtleMaker;

#pragma once
// A mesh that shuttles along the path and carries whoever stands on it.
// Objects on it read how far it moved in its last update; nothing moves it,
// so that stays zero.

#include "world/LevelObject.h"

class CMovingPlatform : public CLevelObject
{
public:
    CMovingPlatform();

    bool Clear() override;

    // Path-space motion of the last update.
    D3DXVECTOR3 m_vDisplacement;
};

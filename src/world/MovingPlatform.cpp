#include "world/MovingPlatform.h"

CMovingPlatform::CMovingPlatform()
{
    CMovingPlatform::Clear();
}

bool CMovingPlatform::Clear()
{
    const bool bResult = CLevelObject::Clear();
    m_eType = LEVEL_OBJECT_MOVING_PLATFORM;
    m_vDisplacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return bResult;
}

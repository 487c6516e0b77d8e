#pragma once
// What the device's view and projection can show, for skipping the draws
// of objects wholly outside it. A box is left out only when all its corners
// lie beyond one of the clip planes, so that what is skipped could not have
// put a pixel on the screen: the test never changes the picture.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class CViewVolume
{
public:
    // The device's view and projection transforms as they are set now.
    static CViewVolume OfDevice();
    explicit CViewVolume(const D3DXMATRIX& viewProjection) : m_ViewProjection(viewProjection) {}

    // Whether the model-space box, placed by the world matrix, may show.
    bool MayShow(const D3DXVECTOR3& min, const D3DXVECTOR3& max, const D3DXMATRIX& world) const;

private:
    D3DXMATRIX m_ViewProjection;
};

#pragma once
// A frame of an animated mesh's tree: the kit's frame, followed by its matrix
// combined with all its ancestors' and the world matrix of the last draw.
// Skinned meshes take their bones' poses from these combined matrices.

#include "platform/d3dx9/D3DXFrame.h"

struct MeshFrame : public D3DXFRAME
{
    D3DXMATRIX m_CombinedTransformationMatrix;
};

#pragma once
// Where each element of a flexible-vertex-format vertex lies, in Direct3D's
// fixed order: position (with any blend weights), normal, point size, diffuse
// colour, specular colour, then the texture coordinate sets.

#include "core/Types.h"
#include "platform/win32/WinTypes.h"

struct CFVFLayout
{
    // False for a format the pipeline cannot draw: no position, or a
    // position that is already transformed.
    bool Compute(DWORD u32FVF);

    u32 m_u32Stride = 0;
    u32 m_u32NormalOffset = 0;
    u32 m_u32PointSizeOffset = 0;
    u32 m_u32DiffuseOffset = 0;
    u32 m_u32SpecularOffset = 0;
    u32 m_u32TexCoordOffset = 0; // of set 0
    u8 m_u8TexCoordSize = 0;     // floats in set 0; 0 when the format has none
    bool m_bNormal = false;
    bool m_bPointSize = false;
    bool m_bDiffuse = false;
    bool m_bSpecular = false;
};

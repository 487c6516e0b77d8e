#pragma once
// The vertex of G-box meshes and their bursts: a position, the face's normal
// and the pixel's colour.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

// D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE
constexpr DWORD GBOX_FVF_FORMAT = 0x52;

struct GBoxFVFVertex
{
    static constexpr DWORD FVF = GBOX_FVF_FORMAT;

    float x;
    float y;
    float z;
    float nx;
    float ny;
    float nz;
    D3DCOLOR color;
};

static_assert(sizeof(GBoxFVFVertex) == 28, "GBoxFVFVertex is a 28-byte vertex");

// Vertices of one box with all six faces: two triangles a face.
constexpr u32 GBOX_VERTICES_PER_BOX = 36;

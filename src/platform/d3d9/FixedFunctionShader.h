#pragma once
// The GLSL sources of the program that draws like Direct3D's fixed-function
// pipeline under one key: lighting in view space by Direct3D's equations in
// the vertex stage, texture stage 0, specular add and alpha test in the
// fragment stage. Blending, depth and culling are GL state, not program.
//
// Matrices are uploaded as Direct3D stores them (rows first, with GL's
// transpose flag), so the sources compute row vector times matrix, v * M.

#include "platform/d3d9/FixedFunctionKey.h"

#include <string>

// Attribute locations of the vertex elements.
enum EVertexAttribute : u32
{
    ATTRIBUTE_POSITION = 0,
    ATTRIBUTE_NORMAL = 1,
    ATTRIBUTE_POINT_SIZE = 2,
    ATTRIBUTE_DIFFUSE = 3,
    ATTRIBUTE_SPECULAR = 4,
    ATTRIBUTE_TEXCOORD = 5,
    ATTRIBUTE_BLENDWEIGHT = 6,
    ATTRIBUTE_BLENDINDICES = 7,
};

class CFixedFunctionShader
{
public:
    static std::string VertexSource(const CFixedFunctionKey& key);
    static std::string FragmentSource(const CFixedFunctionKey& key);
};

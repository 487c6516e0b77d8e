#pragma once
// The scene's light as the shader paths of animated meshes read it. A level
// hands its lights and the base colour of its cel shading down for as long
// as it updates (the pixel test draws meshes then) or draws: the cel path
// needs NUM_LIGHTS lights, the skinning path one, and without them both give
// way to the fixed-function pipeline. The effect light is the one point
// light that all effects share; the effect light started last writes it.

#include "core/Types.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <vector>

struct MeshLighting
{
    // Lights the cel path reads, and so the fewest a level keeps.
    static constexpr u32 NUM_LIGHTS = 3;

    class Scope;

    // The lights, when there are at least u32Count of them; else null.
    const D3DLIGHT9* Lights(u32 u32Count) const;

    // Both null while no level hands its light down.
    const std::vector<D3DLIGHT9>* m_pLights = nullptr;
    const D3DXVECTOR4* m_pCelShadeBaseColor = nullptr;
};

// Hands the lights down for as long as it lives, then puts back what was
// handed down before.
class MeshLighting::Scope
{
public:
    Scope(const std::vector<D3DLIGHT9>& lights, const D3DXVECTOR4& celShadeBaseColor);
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

private:
    MeshLighting m_Previous;
};

extern MeshLighting g_MeshLighting;
extern D3DLIGHT9 g_EffectLight;

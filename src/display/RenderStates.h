#pragma once
// The render-state blocks: one Direct3D state block per kind of drawing,
// recorded at start-up and after every device reset on top of the default
// state, so that a drawing pass sets all its states with one call. Applying a
// block also puts back the transforms of InitMatrices; the drawing code sets
// the camera's view after it.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class IDirect3DStateBlock9;

enum ERenderState : u32
{
    RENDER_STATE_DEFAULT = 0,       // the device's state right after InitMatrices
    RENDER_STATE_OBJECT2D = 2,      // a copy of the default; never applied
    RENDER_STATE_OBJECT3D = 3,      // lit, alpha-blended and alpha-tested meshes
    RENDER_STATE_PARTICLE = 4,      // point-sprite particles, additive colour
    RENDER_STATE_PARTICLE_QUAD = 5, // the quad that lays the particle image over the frame
    RENDER_STATE_TEXQUAD = 6,       // textured quads
    RENDER_STATE_WATER = 7,         // as TEXQUAD with depth writes; never applied
    RENDER_STATE_SKYMESH = 8,       // the unlit sky mesh
    NUM_RENDER_STATES = 9,          // slot 1 is never created
};

extern IDirect3DStateBlock9* g_RenderStates[NUM_RENDER_STATES];

// A particle as the particle pass draws it: position, point size, colour.
struct ParticleVertex
{
    static constexpr DWORD FVF = 0x62; // D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE

    float x;
    float y;
    float z;
    float fSize;
    D3DCOLOR color;
};

static_assert(sizeof(ParticleVertex) == 20, "ParticleVertex is a 20-byte vertex");

// Records the blocks in the order 0, 2, 3, 4, 6, 5, 8, 7 and leaves the
// device in the default state; false at the first failure, after which no
// further block is made. Runs after InitMatrices on a fresh or reset device.
bool InitRenderStates();
// Releases every block there is and nulls its slot.
void ReleaseRenderStates();

// Each sets its block's states on top of whatever the device holds, then
// captures its slot; the first failing call is logged under the creator's
// name.
bool InitRSDefault();
bool InitRSObject2D();
bool InitRSObject3D();
bool InitRSParticle();
bool InitRSTexQuad();
bool InitRSParticleQuad();
bool InitRSSkyMesh();
bool InitRSWater();

// Apply a block; a null slot returns false without calling the device, a
// failed apply is logged.
bool SetRenderState(u32 u32Index);
bool SetRSDefault();
bool SetRSObject3D();
// Also sets the particle vertex format.
bool SetRSParticle();
bool SetRSParticleQuad();
bool SetRSTexQuad();
bool SetRSSkyMesh();
// Begin and end the shared sprite with alpha blending.
bool SetRSObject2D();
bool EndRSObject2D();

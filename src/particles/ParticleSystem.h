#pragma once
// A particle system: emits point-sprite particles, moves, colours, sizes and
// kills them, and draws them as one point list. A registered system is a
// template that effects copy; copies are reset, started, updated once a game
// frame, drawn in the particle pass and faded or stopped.
//
// "Scripts/ParticleSystems.qs" holds blocks "ParticleSystem <name> <file>";
// the file under "Scripts/Particles/" holds the definition: "Texture",
// "FollowType", "EmitterUsage", "SmoothEmitter", "MaxParticles",
// "InitialAmount", "ParticleLifetime", "EmitRate", "Looping", "Position",
// "RotationDelta", and "Initializer"/"Effector" with a class name and that
// class's keywords. The first other token ends the definition.
//
// Emission runs on an accumulator of time owed: each interval of 1 / rate
// owed is one particle, whose age starts at what was owed when it came. A
// looping system returns dead particles' slots to its free list; a
// non-looping one emits its array once and stops when all are dead.

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "particles/EffectObject.h"
#include "particles/Particle.h"
#include "particles/SlotQueue.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <vector>

class CPEffector;
class CPInitializer;
class CPointSpriteCover;
class CTexQuadManager;
class CTexture;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;

// How a system follows its attach matrix: not at all, as a whole (SYSTEM),
// or by emitting where the matrix is (EMITTER).
enum FollowType : u32
{
    FOLLOW_NONE = 0,
    FOLLOW_SYSTEM = 1,
    FOLLOW_EMITTER = 2,
};

// What an EMITTER system takes from its attach matrix.
constexpr u32 EMITTER_USAGE_NONE = 0;
constexpr u32 EMITTER_USAGE_POSITION = 1;
constexpr u32 EMITTER_USAGE_VELOCITY = 2;

struct NamedValue
{
    const char* m_Name;
    int m_iValue;
};

// The value of the entry whose name equals the token exactly (case counts),
// 0 when none does.
int LookupNamedValue(const NamedValue* pTable, u32 u32Count, const char* token);

class CParticleSystem : public CEffectObject, public CStdInterface, public CAsset
{
public:
    CParticleSystem();
    CParticleSystem(const CParticleSystem& other);
    CParticleSystem& operator=(const CParticleSystem& other);
    ~CParticleSystem() override;

    bool Clear() override;
    bool Release() override;

    // The block of "Scripts/ParticleSystems.qs" and its definition file.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool VerifyParsedData() override;

    void Render() override;
    // One point of the shared buffer with the system's texture, in the
    // device's state and wherever its transforms put it: the draw every
    // system makes, made where nothing shows so that the device has what it
    // draws with before the first effect plays.
    void PrepareRender() const;
    void Update() override;
    void Reset() override;
    void FadeOut(float fSeconds) override;

    void SetPosition(const D3DXVECTOR3& position);
    // Becomes a copy of the source's definition with no particles, not
    // attached, not active and with an empty free list until its Reset.
    void CopyFrom(const CParticleSystem& source);

    // The vertex buffer every system draws from, made once at start-up and
    // kept across display-mode changes.
    static bool InitVertexBuffer();
    static void ReleaseVertexBuffer();
    // The render target of the display's size that a frame's particles are
    // drawn into, and the screen quad that shows it; made at start-up and
    // again after every display-mode change, let go before one.
    static bool CreateScreenTexture();
    static void ReleaseScreenTexture();

    u32 m_u32MaxParticles;
    float m_fParticleLifetime;
    float m_fInitialAmount;
    // 0 when the rate is 0 or less: the system then emits its initial
    // amount once after each Reset and nothing more.
    float m_fEmitInterval;
    float m_fEmitAccumulator;
    FollowType m_eFollowType;
    u32 m_u32EmitterUsage;
    bool m_bLooping;
    Particle* m_pParticles;
    u32 m_u32AliveParticles;
    u32 m_u32EmittedParticles;
    CSlotQueue m_FreeList;
    u32 m_u32Cycles;
    bool m_bSmoothEmitter;
    float m_fSystemTime;
    std::vector<CPEffector*> m_Effectors;
    std::vector<CPInitializer*> m_Initializers;
    CTexture* m_pTexture;
    D3DXVECTOR3 m_LastEmitterPos;
    D3DXMATRIX m_Matrix;
    D3DXMATRIX m_TranslationMatrix;
    D3DXVECTOR3 m_RotationDelta;
    D3DXVECTOR3 m_Rotation;

    static IDirect3DVertexBuffer9* m_pVB;
    static IDirect3DTexture9* s_pScreenTexture;
    static Particle s_DefaultParticle;

private:
    // Particles of an initial burst still owed (emission rate 0 or less).
    u32 m_u32BurstOwed;

    bool ParseInitializer(CDataBuffer& buffer);
    bool ParseEffector(CDataBuffer& buffer);
    void ReadEmitRate(float fRate);
    void ClampMaxParticles();
    void AllocateParticles();

    // One frame's ageing; returns the number still alive.
    u32 AgeParticles(float fDelta);
    void Emit();
    bool OwesParticle() const;
    void ComputeWorldMatrix(float fDelta);
    // Also tells the cover where each point lands.
    bool FillVertices(CPointSpriteCover& cover);
};

// The particle render target as a texture, and the one screen-sized quad
// that lays it over the frame.
extern CTexture g_ParticleScreenTexture;
extern CTexQuadManager g_ParticleScreenQuads;

#pragma once
// An effect system: a named group of particle systems, each copied from a
// registered system and started at its own time, and at most one light.
//
// "Scripts/EffectSystems.qs" holds blocks "EffectSystem <name> <file>"; the
// file under "Scripts/Particles/" lists "ParticleSystem <name>", each
// optionally followed by "Position" x y z, "StartTime" s and "StopTime" s
// (read, no effect), and once "Light" <label> x y z <label> r g b a <label>
// range <label> attenuation. The first other token ends the definition.
//
// Holders keep an effect by value: they copy a registered one into it,
// Reset it, attach it (AttachTo a live matrix, or SetTransform for a fixed
// place), Play it, Update it once a game frame, Render it in the particle
// pass, and end it with FadeOut (one second) or Stop.

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "particles/EffectLight.h"
#include "particles/ParticleSystem.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <list>

// Particle systems one effect may copy. Each copy holds a particle array of
// its own (up to MAX_PARTICLES), and every holder of the effect copies them
// all again; no effect needs more than a handful.
constexpr u32 MAX_EFFECT_SYSTEMS = 16;

class CEffect : public CStdInterface, public CAsset
{
public:
    CEffect();
    CEffect(const CEffect&) = default;
    CEffect& operator=(const CEffect&) = default;
    ~CEffect() override = default;

    // The flags, the time, the attachment and the light flag; the systems stay.
    bool Clear() override;
    bool Release() override { return false; }

    bool Init(CDataBuffer& buffer) override;
    // A definition of more than MAX_EFFECT_SYSTEMS systems ends the program
    // with a message naming its file.
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool VerifyParsedData() override { return true; }

    // The light starts at once; the systems at their start times.
    void Play();
    void Stop();
    void Reset();
    void FadeOut();
    void AttachTo(const D3DXMATRIX* pMatrix);
    void Detach();
    // A fixed place: everything follows the effect's own copy of the matrix.
    void SetTransform(const D3DXMATRIX& matrix);
    // Starts the systems whose time has come; an effect with no system
    // running any more stops.
    void Update();
    void Render();

    D3DXMATRIX m_Transform;
    const D3DXMATRIX* m_pAttachMatrix;
    bool m_bPlaying;
    float m_fTime; // seconds since Reset while playing
    CEffectLight m_Light;
    bool m_bHasLight;
    std::list<CParticleSystem> m_ParticleSystems;

    static constexpr float FADE_OUT_SECONDS = 1.0f;

private:
    void ReadLight(CDataBuffer& buffer);
};

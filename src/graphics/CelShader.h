#pragma once
// The cel-shading effect that animated meshes marked "cel_shading" are drawn
// with: "Shaders/CelPainter.fx", read from disk, and the "painter-lookup"
// ramp it paints light with. The mesh's cel path copies the device's
// transforms into the three matrices before it hands them to the effect.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class CTexture;
class ID3DXEffect;

class CCelShader : public CStdInterface
{
public:
    CCelShader() = default;
    CCelShader(const CCelShader&) = delete;
    CCelShader& operator=(const CCelShader&) = delete;

    // Nothing to clear: the effect is let go by Release alone.
    bool Clear() override { return true; }
    // When made: lets the effect go and clears both flags.
    bool Release() override;

    // Makes the effect; false when it is already made or cannot be (logged).
    bool Restore();
    // Every frame, before the cel-shaded objects: the ramp texture becomes
    // the effect's "Tex0". It is looked up by name only when the registry
    // has changed since the last look-up, so it is never a deleted asset or
    // an older one than the name finds; its absence ends the program.
    void Enable();

    // Around a device reset, whatever the flags say: the effect goes before
    // it and is made again after it from the same file.
    void ReleaseEffect();
    void RecreateEffect();

    ID3DXEffect* m_pEffect = nullptr;
    D3DXMATRIX m_MatWorld;
    D3DXMATRIX m_MatView;
    D3DXMATRIX m_MatProj;
    CTexture* m_pLookup = nullptr;

private:
    // The registry's version when m_pLookup was found.
    u64 m_u64LookupVersion = 0;
};

extern CCelShader g_CelShader;

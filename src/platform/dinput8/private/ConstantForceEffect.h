#pragma once
// Layer-private: a constant force played through SDL's haptic interface.

#include "platform/dinput8/DInput.h"

#include <SDL.h>

// What a constant force keeps of its DIEFFECT.
struct ConstantForce
{
    DWORD m_u32DurationUs; // 0xFFFFFFFF: no end
    DWORD m_u32Gain;       // 0 .. DI_FFNOMINALMAX
    LONG m_lMagnitude;     // -DI_FFNOMINALMAX .. DI_FFNOMINALMAX
    DWORD m_u32StartDelayUs;
};

// False when the effect does not describe a constant force.
bool ReadConstantForce(const DIEFFECT& effect, ConstantForce* pForce);

// The SDL effect of the force: milliseconds, and the level that magnitude and
// gain make together, on the device's Y axis.
SDL_HapticEffect ToSdlConstantEffect(const ConstantForce& force);

class CConstantForceEffect final : public IDirectInputEffect
{
public:
    // Keeps the device, whose haptic object it plays on, alive.
    CConstantForceEffect(IDirectInputDevice8A* pDevice, SDL_Haptic* pHaptic, int nEffect,
                         const ConstantForce& force);
    CConstantForceEffect(const CConstantForceEffect&) = delete;
    CConstantForceEffect& operator=(const CConstantForceEffect&) = delete;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetParameters(const DIEFFECT* pEffect, DWORD dwFlags) override;
    HRESULT Start(DWORD dwIterations, DWORD dwFlags) override;
    HRESULT Stop() override;

private:
    ~CConstantForceEffect();

    IDirectInputDevice8A* m_pDevice;
    SDL_Haptic* m_pHaptic;
    int m_nEffect;
    ConstantForce m_Force;
    ULONG m_u32Refs = 1;
};

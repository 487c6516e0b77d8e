/*
 * Turns a DIEFFECT that describes a constant force into SDL haptic terms, and wraps the resulting
 * SDL effect as a DirectInput effect. ReadConstantForce checks the DIEFFECT and keeps its fields,
 * ToSdlConstantEffect converts those fields, and CConstantForceEffect holds the SDL effect id.
 * Whenever parameters change, it rebuilds the SDL effect from the kept force. The effect holds a
 * reference on its device for as long as it lives.
 */
#include "platform/dinput8/private/ConstantForceEffect.h"

#include "core/Types.h"

#include <algorithm>

namespace
{
constexpr DWORD NO_END = 0xFFFFFFFFu;
constexpr s64 SDL_LEVEL_MAX = 32767;
} // namespace

bool ReadConstantForce(const DIEFFECT& effect, ConstantForce* pForce)
{
    // Anything but a DIEFFECT of the expected size, carrying exactly one DICONSTANTFORCE, is
    // refused, so the cast below always reads a whole structure.
    if (effect.dwSize != sizeof(DIEFFECT) || effect.cbTypeSpecificParams != sizeof(DICONSTANTFORCE) ||
        !effect.lpvTypeSpecificParams)
    {
        return false;
    }
    pForce->m_u32DurationUs = effect.dwDuration;
    // A gain above nominal is cut to DI_FFNOMINALMAX rather than refused.
    pForce->m_u32Gain = std::min(effect.dwGain, DI_FFNOMINALMAX);
    pForce->m_lMagnitude = static_cast<const DICONSTANTFORCE*>(effect.lpvTypeSpecificParams)->lMagnitude;
    pForce->m_u32StartDelayUs = effect.dwStartDelay;
    return true;
}

SDL_HapticEffect ToSdlConstantEffect(const ConstantForce& force)
{
    SDL_HapticEffect effect = {};
    effect.type = SDL_HAPTIC_CONSTANT;
    effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
    effect.constant.direction.dir[1] = 1;
    // Microseconds become milliseconds by truncation, so a duration of 1500 us plays for 1 ms.
    effect.constant.length = force.m_u32DurationUs == NO_END ? SDL_HAPTIC_INFINITY : force.m_u32DurationUs / 1000;
    // SDL's delay field is 16 bits wide, so any delay past 65535 ms is held at 65535.
    effect.constant.delay = static_cast<Uint16>(std::min<DWORD>(force.m_u32StartDelayUs / 1000, 0xFFFF));
    const s64 s64Magnitude = std::clamp<s64>(force.m_lMagnitude, -static_cast<s64>(DI_FFNOMINALMAX), DI_FFNOMINALMAX);
    const s64 s64Nominal = static_cast<s64>(DI_FFNOMINALMAX);
    // Magnitude and gain are both fractions of DI_FFNOMINALMAX (10000), so their product over its
    // square scales SDL's full level. For example, magnitude 5000 at full gain gives 5000 * 10000
    // * 32767 / 100000000 = 16383. Both factors are clamped, so the 64-bit product cannot
    // overflow.
    effect.constant.level =
        static_cast<Sint16>(s64Magnitude * force.m_u32Gain * SDL_LEVEL_MAX / (s64Nominal * s64Nominal));
    return effect;
}

CConstantForceEffect::CConstantForceEffect(IDirectInputDevice8A* pDevice, SDL_Haptic* pHaptic, int nEffect,
                                           const ConstantForce& force)
    : m_pDevice(pDevice), m_pHaptic(pHaptic), m_nEffect(nEffect), m_Force(force)
{
    m_pDevice->AddRef();
}

CConstantForceEffect::~CConstantForceEffect()
{
    // The SDL effect is destroyed before the device is released, because dropping the last device
    // reference can be what closes the haptic object that the id belongs to.
    SDL_HapticDestroyEffect(m_pHaptic, m_nEffect);
    m_pDevice->Release();
}

ULONG CConstantForceEffect::AddRef()
{
    return ++m_u32Refs;
}

ULONG CConstantForceEffect::Release()
{
    const ULONG u32Refs = --m_u32Refs;
    if (u32Refs == 0)
    {
        delete this;
    }
    return u32Refs;
}

HRESULT CConstantForceEffect::SetParameters(const DIEFFECT* pEffect, DWORD dwFlags)
{
    if (!pEffect || pEffect->dwSize != sizeof(DIEFFECT))
    {
        return DIERR_INVALIDPARAM;
    }
    // Only duration and gain can change; any other flag fails before anything is touched.
    if (dwFlags & ~(DIEP_DURATION | DIEP_GAIN))
    {
        return DIERR_UNSUPPORTED;
    }
    // Changes go to a copy and are kept only once SDL accepts the updated effect, so a failed
    // update leaves m_Force matching what SDL still plays.
    ConstantForce force = m_Force;
    if (dwFlags & DIEP_DURATION)
    {
        force.m_u32DurationUs = pEffect->dwDuration;
    }
    if (dwFlags & DIEP_GAIN)
    {
        force.m_u32Gain = std::min(pEffect->dwGain, DI_FFNOMINALMAX);
    }
    SDL_HapticEffect effect = ToSdlConstantEffect(force);
    if (SDL_HapticUpdateEffect(m_pHaptic, m_nEffect, &effect) != 0)
    {
        return DIERR_GENERIC;
    }
    m_Force = force;
    return DI_OK;
}

HRESULT CConstantForceEffect::Start(DWORD dwIterations, DWORD dwFlags)
{
    // DirectInput's endless iteration count maps to SDL's own infinity; every other count passes
    // through unchanged.
    const Uint32 u32Iterations = dwIterations == NO_END ? SDL_HAPTIC_INFINITY : dwIterations;
    return SDL_HapticRunEffect(m_pHaptic, m_nEffect, u32Iterations) == 0 ? DI_OK : DIERR_GENERIC;
}

HRESULT CConstantForceEffect::Stop()
{
    return SDL_HapticStopEffect(m_pHaptic, m_nEffect) == 0 ? DI_OK : DIERR_GENERIC;
}

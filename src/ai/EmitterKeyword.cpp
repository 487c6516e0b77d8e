/*
 * Reads the projectile keyword and copies the named registered emitter into the module's emitter.
 */
#include "ai/EmitterKeyword.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"

bool ReadEmitterKeyword(CDataBuffer& buffer, CProjectileEmitter& emitter)
{
    if (!buffer.IsToken("projectile"))
    {
        return false;
    }
    CProjectileEmitter* pRegistered = nullptr;
    FindAsset<CProjectileEmitter>(g_AssetRegistry, buffer.GetString(), pRegistered, true);
    // Copied by value, so each module fires from its own emitter.
    emitter = *pRegistered;
    return true;
}

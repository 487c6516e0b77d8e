#pragma once
// The "projectile" <emitter name> keyword that every shooting module knows:
// the module takes its own copy of the registered emitter, pool and all.

#include "actors/ProjectileEmitter.h"

class CDataBuffer;

// Reads "projectile" and the name after it into the emitter; false, with
// nothing read, when the word is another. A name that is not registered
// ends the program.
bool ReadEmitterKeyword(CDataBuffer& buffer, CProjectileEmitter& emitter);

#pragma once
// Sets one property of every particle a system emits. Made by class name
// from the system's definition file, where the class's keywords follow its
// name; each class reads its keywords in one fixed order, so a keyword out
// of order is left unread for the system, which ends its definition there.

#include "core/Maker.h"

class CDataBuffer;
class CParticleSystem;
struct Particle;

class CPInitializer : public CMakeableObject<CPInitializer>
{
public:
    CPInitializer() = default;
    CPInitializer& operator=(const CPInitializer&) = delete;
    virtual ~CPInitializer() = default;

    virtual bool ParseKeywords(CDataBuffer& buffer);
    // Once per emitted particle, after it was set from the template and
    // given its age.
    virtual void Initialize(Particle& particle) = 0;

    // A copy made by the initializer's own maker.
    CPInitializer* Clone() { return m_pMaker->Clone(this); }

    CParticleSystem* m_pOwner = nullptr;

protected:
    // Copies take every field, the maker and the owner included.
    CPInitializer(const CPInitializer&) = default;
};

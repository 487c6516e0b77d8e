#pragma once
// A piece of an enemy's behaviour, made by its class name from the enemy's
// block: "ai_module <class name>", then the module's own keywords. The
// enemy owns its modules and updates each one every frame with itself as
// the owner; copies of an enemy get copies of its modules through each
// module's own maker. The base lives beside the enemy that drives it; the
// modules themselves are in the ai area.
//
// Every module knows "delay" <seconds>, the interval of its timer. Its
// block ends at "}" (consumed) or at the first word it does not know, which
// goes back to the enemy's keywords.

#include "core/Maker.h"
#include "core/Types.h"

class CDataBuffer;
class CEnemy;

class CAIModule : public CMakeableObject<CAIModule>
{
public:
    CAIModule() = default;
    CAIModule& operator=(const CAIModule&) = delete;
    virtual ~CAIModule() = default;

    // Reads the block; false when the module's check refuses what it read.
    virtual bool Init(CDataBuffer& buffer);
    // "delay"; false at the end of the block.
    virtual bool ParseKeywords(CDataBuffer& buffer);
    virtual bool VerifyParseData() { return true; }
    // Once a frame after the owner's own update.
    virtual void Update(CEnemy* pOwner) = 0;
    // The owner is reset from its template.
    virtual void Reset() { m_f32Timer = m_f32Delay; }
    // While true, a dead owner stays in the level.
    virtual bool HasPendingEffects() { return false; }
    // While true, the owner's other modules start no action.
    virtual bool IsBusy() { return false; }
    virtual void Draw() {}
    virtual void DrawEffects() {}

    // A copy made by the module's own maker, owned by the caller.
    CAIModule* Clone() { return m_pMaker->Clone(this); }

    f32 m_f32Delay = 0.0f; // seconds between two interval actions
    f32 m_f32Timer = 0.0f; // seconds left to the next one

protected:
    CAIModule(const CAIModule&) = default;

    // Counts the timer down by the game's step; true (and the timer loaded
    // again) when it has run out.
    bool TickTimer();
};

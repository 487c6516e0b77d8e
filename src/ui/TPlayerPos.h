#pragma once
// A trigger that fires when the player is in a 100-unit stretch of the
// level path: past "pos" (or, with "flip_x", before it) and, when "y_pos"
// is given, 100 units above it in height (or below it, with "flip_y"). The
// bounds themselves are outside:
//
//     startTrigger CTPlayerPos pos 500 y_pos 0 flip_y False

#include "core/Types.h"
#include "events/Trigger.h"

#include <cfloat>

class CTPlayerPos : public CTrigger
{
public:
    // "y_pos" not given: any height holds.
    static constexpr f32 Y_POS_UNSET = -FLT_MAX;
    static constexpr f32 STRETCH = 100.0f;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool Update() override;

    f32 m_f32Pos = -10.0f;
    f32 m_f32YPos = Y_POS_UNSET;
    bool m_bFlipX = false;
    bool m_bFlipY = false;

private:
    // Strictly inside the stretch past the start, or before it when flipped.
    static bool IsInStretch(f32 f32Value, f32 f32Start, bool bFlip);
    bool IsPlayerThere() const;
};

class CTPlayerPosMaker : public CClassMaker<CTrigger, CTPlayerPos>
{
public:
    CTPlayerPosMaker() : CClassMaker<CTrigger, CTPlayerPos>("CTPlayerPos") {}
};

extern CTPlayerPosMaker g_TPlayerPosMaker;

/*
 * Reads a stage's keywords by looking each word up in tables that map it to a member pointer,
 * first the flags and then the numbers. Radius, direction and the two effects are handled as
 * special cases after the tables. The default stage is built once and shared by reference.
 */
#include "actors/ProjectileStage.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"

namespace
{
struct FlagKeyword
{
    const char* m_pKeyword;
    bool ProjectileStage::*m_pField;
};

// Each entry ties a word to the bool it sets, so a new flag keyword needs only one line here.
const FlagKeyword FLAG_KEYWORDS[] = {
    {"for_player", &ProjectileStage::m_bForPlayer},
    {"deflect", &ProjectileStage::m_bDeflect},
    {"deflectable", &ProjectileStage::m_bDeflectable},
    {"destroy", &ProjectileStage::m_bDestroy},
    {"bounce", &ProjectileStage::m_bBounce},
    {"check_level_collisions", &ProjectileStage::m_bCheckLevelCollisions},
    {"die_on_level", &ProjectileStage::m_bDieOnLevel},
    {"seek", &ProjectileStage::m_bSeek},
    {"complex_seek", &ProjectileStage::m_bComplexSeek},
    {"seek_player", &ProjectileStage::m_bSeekPlayer},
    {"persistant", &ProjectileStage::m_bPersistant},
    {"use_gravity", &ProjectileStage::m_bUseGravity},
    {"draw_mesh", &ProjectileStage::m_bDrawMesh},
};

struct NumberKeyword
{
    const char* m_pKeyword;
    f32 ProjectileStage::*m_pField;
};

const NumberKeyword NUMBER_KEYWORDS[] = {
    {"turn_speed", &ProjectileStage::m_f32TurnSpeed},
    {"speed", &ProjectileStage::m_f32Speed},
    {"damage", &ProjectileStage::m_f32Damage},
    {"expansion_speed", &ProjectileStage::m_f32ExpansionSpeed},
    {"expantion_speed", &ProjectileStage::m_f32ExpansionSpeed},
    {"length", &ProjectileStage::m_f32Length},
};

void ReadEffect(CDataBuffer& buffer, CEffect& effect)
{
    CEffect* pEffect = nullptr;
    FindAsset<CEffect>(g_AssetRegistry, buffer.GetString(), pEffect, true);
    // The effect is copied into the stage by value. Each stage therefore holds its own effect
    // records, and a projectile's current effects point into these.
    effect = *pEffect;
}

// One keyword; false for a word that is none, which is left unread.
bool ReadKeyword(CDataBuffer& buffer, ProjectileStage& stage)
{
    // The first matching entry wins, and it reads exactly one value.
    for (const FlagKeyword& flag : FLAG_KEYWORDS)
    {
        if (buffer.IsToken(flag.m_pKeyword))
        {
            stage.*flag.m_pField = buffer.ReadBool();
            return true;
        }
    }
    for (const NumberKeyword& number : NUMBER_KEYWORDS)
    {
        if (buffer.IsToken(number.m_pKeyword))
        {
            stage.*number.m_pField = buffer.GetFloat();
            return true;
        }
    }
    if (buffer.IsToken("radius"))
    {
        // "no_interpolation" stores -1, which keeps the projectile's radius as it is.
        stage.m_f32Radius = buffer.IsToken("no_interpolation") ? -1.0f : buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("direction"))
    {
        buffer.GetVector3(stage.m_Direction);
        // Normalised so that the speed alone sets the velocity's length: 3 4 0 becomes 0.6 0.8 0.
        D3DXVec3Normalize(&stage.m_Direction, &stage.m_Direction);
        return true;
    }
    if (buffer.IsToken("travel_effect"))
    {
        ReadEffect(buffer, stage.m_TravelEffect);
        return true;
    }
    if (buffer.IsToken("collision_effect"))
    {
        ReadEffect(buffer, stage.m_CollisionEffect);
        return true;
    }
    return false;
}
} // namespace

void ProjectileStage::Read(CDataBuffer& buffer)
{
    buffer.ReadKeywordsWith([this](CDataBuffer& block) { return ReadKeyword(block, *this); });
    // Consumes the closing brace only when it is the next word.
    buffer.IsToken("}");
}

ProjectileStage InitDefaultProjectileStage()
{
    return ProjectileStage();
}

const ProjectileStage& DefaultProjectileStage()
{
    // Built on the first call and never again.
    static const ProjectileStage s_Default = InitDefaultProjectileStage();
    return s_Default;
}

// The player's life: what items give, damage from enemies and their shots
// with a knock-back and a time without damage, the red flash while that
// time runs, lives and continues at death, and the reset for a respawn.

#include "actors/Player.h"

#include "actors/Enemy.h"
#include "actors/Projectile.h"
#include "core/CurrentGame.h"
#include "core/Timer.h"
#include "world/Item.h"
#include "world/Level.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr u32 MAX_LIVES = 5;
constexpr u32 LIVES_PER_CONTINUE = 3;
constexpr u32 NEW_GAME_LIVES = 3;
constexpr u32 NEW_GAME_CONTINUES = 3;
constexpr u32 MAX_SLASH_LEVEL = NUM_SLASH_LEVELS - 1;

constexpr f32 HURT_SECONDS = 1.5f;
constexpr f32 KNOCK_BACK_STRENGTH = 200.0f;
constexpr f32 KNOCK_BACK_SIDE = 0.8f;
constexpr f32 KNOCK_BACK_LIFT = 0.4f;
constexpr f32 KNOCK_BACK_FADE = 0.05f;

constexpr f32 STAND_FADE = 0.25f;

constexpr const char* MENU_DEATH = "player-death";
constexpr const char* MENU_CONTINUE = "continue";
constexpr const char* MENU_MAIN = "main";

// An item's value as a whole number, truncated toward 0. Scripts may give
// any number, negative or huge; the result stays within what lives, score
// and kinds can hold, and a value that is no number counts as 0.
s64 WholeValue(f32 f32Value)
{
    constexpr f32 LIMIT = 4294967296.0f; // 2^32
    if (std::isnan(f32Value))
    {
        return 0;
    }
    return static_cast<s64>(std::clamp(f32Value, -LIMIT, LIMIT));
}

// Adds a signed amount to a count, keeping it within 0 and the maximum.
u32 AddClamped(u32 u32Count, s64 s64Amount, u32 u32Max)
{
    return static_cast<u32>(std::clamp<s64>(static_cast<s64>(u32Count) + s64Amount, 0, u32Max));
}
} // namespace

CPlayer* AsPlayer(CLevelObject* pObject)
{
    if (!pObject || pObject->m_eType != LEVEL_OBJECT_PLAYER)
    {
        return nullptr;
    }
    return dynamic_cast<CPlayer*>(pObject);
}

// --- Contacts -------------------------------------------------------------------------

void CPlayer::OnCollide(CLevelObject* pOther)
{
    // Nothing reaches a player who is being knocked back, items included.
    if (m_u32State & PLAYER_HURT)
    {
        return;
    }
    if (pOther->m_eType == LEVEL_OBJECT_ITEM)
    {
        // A taken item gives nothing more, should its touch be reported again.
        const CItem* pItem = dynamic_cast<const CItem*>(pOther);
        if (pItem && !pItem->m_bDead)
        {
            TakeItem(pItem->m_u32ItemType, pItem->m_f32Value);
        }
        return;
    }
    // What the sword's reach touched does the slashing player no harm.
    if (m_u32CollisionMode == COLLISION_MODE_SLASH)
    {
        return;
    }
    if (pOther->m_eType == LEVEL_OBJECT_PROJECTILE)
    {
        TakeShot(*pOther);
    }
    else if (pOther->m_eType == LEVEL_OBJECT_ENEMY)
    {
        TakeTouch(*pOther);
    }
}

void CPlayer::TakeShot(CLevelObject& shot)
{
    const CProjectile* pShot = dynamic_cast<const CProjectile*>(&shot);
    if (!pShot)
    {
        return;
    }
    const ProjectileStage& stage = pShot->CurrentStage();
    // A stage meant for the player (a heal, say) gets through at any time.
    if (stage.m_bForPlayer)
    {
        TakeDamage(stage.m_f32Damage);
        return;
    }
    if (m_f32HurtTimer != 0.0f)
    {
        return;
    }
    if (stage.m_f32Damage > 0.0f)
    {
        KnockBack(&shot, KNOCK_BACK_STRENGTH);
    }
    TakeDamage(stage.m_f32Damage);
}

void CPlayer::TakeTouch(CLevelObject& enemy)
{
    if (m_f32HurtTimer != 0.0f)
    {
        return;
    }
    // What is marked an enemy without being one pushes without hurting.
    const CEnemy* pEnemy = dynamic_cast<const CEnemy*>(&enemy);
    const f32 f32Damage = pEnemy ? pEnemy->m_f32Strength : 0.0f;
    KnockBack(&enemy, KNOCK_BACK_STRENGTH);
    TakeDamage(f32Damage);
}

void CPlayer::TakeDamage(f32 f32Damage)
{
    if (f32Damage == 0.0f)
    {
        return;
    }
    // Only real damage hurts; a negative damage heals quietly.
    if (f32Damage > 0.0f)
    {
        PlayEventSound(EVENT_DAMAGE);
        StartEventEffect(EVENT_DAMAGE, EFFECT_ATTACH_OWN, false);
        m_f32HurtTimer = HURT_SECONDS;
        if (m_SwordEffect.m_bPlaying)
        {
            m_SwordEffect.FadeOut();
        }
    }
    m_f32Health = std::min(m_f32Health - f32Damage, m_f32MaxHealth);
}

void CPlayer::TakeItem(u32 u32Type, f32 f32Value)
{
    switch (u32Type)
    {
    case ITEM_HEALTH:
        m_f32Health = std::min(m_f32Health + f32Value, m_f32MaxHealth);
        break;
    case ITEM_LIFE:
        m_u32Lives = AddClamped(m_u32Lives, WholeValue(f32Value), MAX_LIVES);
        break;
    case ITEM_POINTS:
        m_u32Score = AddClamped(m_u32Score, WholeValue(f32Value), std::numeric_limits<u32>::max());
        break;
    case ITEM_STYLE:
    {
        // A kind that has no emitter is no kind.
        const s64 s64Kind = WholeValue(f32Value);
        if (s64Kind >= 0 && s64Kind < static_cast<s64>(NUM_SHURIKEN_KINDS))
        {
            m_u32ShurikenKind = static_cast<u32>(s64Kind);
        }
        break;
    }
    case ITEM_SLASH_UP:
        m_u32SlashLevel = std::min(m_u32SlashLevel + 1, MAX_SLASH_LEVEL);
        break;
    default: // energy, and types no item has: nothing
        break;
    }
}

void CPlayer::AddScore(u32 u32Points)
{
    // The score stops at its largest value rather than wrap to nothing.
    const u32 u32Room = std::numeric_limits<u32>::max() - m_u32Score;
    m_u32Score += u32Points < u32Room ? u32Points : u32Room;
}

void CPlayer::KnockBack(CLevelObject* pSource, f32 f32Strength)
{
    // Away from a moving shot's flight, else away from the source.
    f32 f32Side = m_PathPos.x > pSource->m_PathPos.x ? KNOCK_BACK_SIDE : -KNOCK_BACK_SIDE;
    if (pSource->m_eType == LEVEL_OBJECT_PROJECTILE && pSource->m_Velocity.x != 0.0f)
    {
        f32Side = pSource->m_Velocity.x > 0.0f ? KNOCK_BACK_SIDE : -KNOCK_BACK_SIDE;
    }
    const bool bPushedForward = (f32Side > 0.0f) == (m_bFlipped == 0);
    SetAnimation(bPushedForward ? ANIM_KNOCKED_FORWARD : ANIM_KNOCKED_BACKWARD, KNOCK_BACK_FADE);
    m_u32State = PLAYER_HURT;
    m_Velocity = D3DXVECTOR3(f32Side, KNOCK_BACK_LIFT, 0.0f) * f32Strength;
}

void CPlayer::UpdateHurtFlash()
{
    if (m_f32HurtTimer == 0.0f)
    {
        m_Tint = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    }
    else
    {
        const f32 f32Level = std::max(0.5f * std::sin(80.0f * g_Timer.GetTime()) + 0.2f, 0.0f);
        m_Tint = D3DXCOLOR(f32Level, f32Level - 0.1f, f32Level - 0.1f, -f32Level);
    }
    // A level object's figure is drawn in its current tint colour: the flash
    // must be that colour to be seen.
    ShowTint(m_Tint);
}

// --- Death and respawn -----------------------------------------------------------------

void CPlayer::Die()
{
    if (!m_bDead)
    {
        PlayEventSound(EVENT_DESTROY);
        StartEventEffect(EVENT_DESTROY, EFFECT_ATTACH_OWN, true);
    }
    m_Effects[EVENT_MOVE].FadeOut();
    m_Effects[EVENT_AURA].FadeOut();
    m_bDead = 1;
    if (m_u32Lives > 0)
    {
        --m_u32Lives;
        g_CurrentGameHooks.m_pSetPendingMenu(MENU_DEATH);
    }
    else if (m_u32Continues > 0)
    {
        --m_u32Continues;
        m_u32Lives = LIVES_PER_CONTINUE;
        g_CurrentGameHooks.m_pSetPendingMenu(MENU_CONTINUE);
    }
    else
    {
        EndGame();
        g_CurrentGameHooks.m_pSetPendingMenu(MENU_MAIN);
    }
}

void CPlayer::StartNewGameIfOver()
{
    if (!m_bGameOver)
    {
        return;
    }
    m_bGameOver = false;
    m_u32Lives = NEW_GAME_LIVES;
    m_u32Continues = NEW_GAME_CONTINUES;
    m_u32Score = 0;
}

void CPlayer::Reset()
{
    // The level-object reset forgets where the player last stood.
    const D3DXVECTOR3 lastGround = m_LastGroundPos;
    CLevelObject::Reset();
    m_bKeepOnScreen = 1;
    if (const CLevel* pLevel = g_pCurrentLevel)
    {
        pLevel->GetRespawnPoint(lastGround, m_PathPos);
    }
    m_bCanDoubleJump = true;
    m_u32State = PLAYER_STAND;
    m_bFlipped = 0;
    std::memset(m_Controls, 0, sizeof(m_Controls));
    m_Controls[CONTROL_BACK].m_f32DoubleTapWindow = g_DoubleTapWindow;
    m_Controls[CONTROL_FORWARD].m_f32DoubleTapWindow = g_DoubleTapWindow;
    m_f32Health = m_f32MaxHealth;
    m_f32SlashTimer = 0.0f;
    m_u32SlashLevel = 0;
    m_SwordEffect.Stop();
    m_SwordEffect.Reset();
    SetAnimation(ANIM_STAND, STAND_FADE);
}

void CPlayer::DrawEffects()
{
    CLevelObject::DrawEffects();
    for (CEffect* pEffect : {&m_FootSteps.m_EffectLeft, &m_FootSteps.m_EffectRight, &m_SwordEffect})
    {
        if (pEffect->m_bPlaying)
        {
            pEffect->Render();
        }
    }
}

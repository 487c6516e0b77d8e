// An enemy's block, its copies and resets, its stats and its drawing. The
// frame is in EnemyUpdate.cpp, contacts and knock-back in EnemyCollision.cpp.

#include "actors/Enemy.h"

#include "actors/Player.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/MathHelpers.h"
#include "graphics/GBoxMesh.h"
#include "sound/Sound3D.h"

#include <algorithm>

namespace
{
// The shots that hurt an enemy are the player's, each pooled copy once until
// the enemy's reset: its hit list has room for all of them from the start,
// so that no hit in play allocates. (A shot of another's that the player
// turns back is the player's too; only past these does the list grow.)
constexpr size_t PLAYER_SHOTS = (NUM_SHURIKEN_KINDS + NUM_SLASH_LEVELS) * CProjectileEmitter::POOL_SIZE;
} // namespace

// Reserves room for every player shot before Clear runs. Clear only empties the list, which keeps
// its capacity, so a hit in play does not allocate.
CEnemy::CEnemy()
{
    m_HitList.reserve(PLAYER_SHOTS);
    CEnemy::Clear();
}

// A vector copy does not carry its capacity, so the reserve is repeated here. The base copy runs
// first, and CopyOwnFields then sets only the enemy's own fields.
CEnemy::CEnemy(const CEnemy& other) : CLevelObject(other)
{
    m_HitList.reserve(PLAYER_SHOTS);
    CopyOwnFields(other);
}

CEnemy& CEnemy::operator=(const CEnemy& other)
{
    // Self-assignment is skipped because CopyOwnFields clears the module list before cloning the
    // other's; on itself that would leave the list empty.
    if (this != &other)
    {
        CLevelObject::operator=(other);
        CopyOwnFields(other);
    }
    return *this;
}

CEnemy::~CEnemy()
{
    // Frees the burst and the display object's resources; the modules go with their vector.
    CEnemy::Release();
}

// A deep copy: the burst and each module are cloned, so the copy owns its own. The thrower and the
// reflect sound are shared pointers, not owned.
void CEnemy::CopyOwnFields(const CEnemy& other)
{
    m_bBoss = other.m_bBoss;
    m_pBreakApart =
        other.m_pBreakApart ? std::make_unique<CGBoxMeshEffect>(*other.m_pBreakApart) : nullptr;
    m_u32Kind = other.m_u32Kind;
    m_f32StatHealth = other.m_f32StatHealth;
    m_f32Jump = other.m_f32Jump;
    m_f32Move = other.m_f32Move;
    m_f32Strength = other.m_f32Strength;
    m_f32AttackRange = other.m_f32AttackRange;
    m_HitList = other.m_HitList;
    // Clearing first makes assignment replace the modules instead of adding to them.
    m_Modules.clear();
    for (const std::unique_ptr<CAIModule>& pModule : other.m_Modules)
    {
        m_Modules.emplace_back(pModule->Clone());
    }
    m_f32TargetScale = other.m_f32TargetScale;
    m_bBreakApart = other.m_bBreakApart;
    m_bScrollDeath = other.m_bScrollDeath;
    m_bModulesDisabled = other.m_bModulesDisabled;
    m_bSmoothTurning = other.m_bSmoothTurning;
    m_f32TurnLeft = other.m_f32TurnLeft;
    m_f32TurnSpeed = other.m_f32TurnSpeed;
    m_bDeflectProjectiles = other.m_bDeflectProjectiles;
    m_pThrower = other.m_pThrower;
    m_bFlash = other.m_bFlash;
    m_pReflectSound = other.m_pReflectSound;
    m_bTurning = other.m_bTurning;
}

bool CEnemy::Clear()
{
    // The base Clear runs first; the enemy defaults below then overwrite the physics fields.
    const bool bResult = CLevelObject::Clear();
    ResetMotion();
    m_bGravity = 1;
    m_bDrag = 1;
    m_f32Mass = 1.0f;
    m_f32InvMass = 1.0f;
    m_f32Bounce = 0.0f;
    m_bBoss = false;
    m_pBreakApart.reset();
    m_u32Kind = ENEMY_KIND_ENEMY;
    m_f32StatHealth = 0.0f;
    m_f32Jump = 0.0f;
    m_f32Move = 0.0f;
    m_f32Strength = 0.0f;
    m_f32AttackRange = 0.0f;
    m_HitList.clear();
    m_bBreakApart = 1;
    m_bScrollDeath = 1;
    m_bModulesDisabled = 0;
    m_bSmoothTurning = 1;
    m_f32TurnLeft = 0.0f;
    // One full turn a second, unless the block sets turn_speed.
    m_f32TurnSpeed = TWO_PI;
    m_bDeflectProjectiles = 0;
    m_pThrower = nullptr;
    m_bFlash = 1;
    m_pReflectSound = nullptr;
    m_bTurning = false;
    m_bSeekable = 1;
    m_eType = LEVEL_OBJECT_ENEMY;
    return bResult;
}

bool CEnemy::Release()
{
    m_pBreakApart.reset();
    CDisplayObject3D::Release();
    m_f32Bounce = 0.0f;
    m_f32Mass = 1.0f;
    m_f32InvMass = 1.0f;
    m_bGravity = 1;
    m_bDrag = 1;
    return false;
}

// --- The block -------------------------------------------------------------------

bool CEnemy::Init(CDataBuffer& buffer)
{
    // Init is entered on the block's opening word: "Obstacle" opens an obstacle, and any other
    // word opens an enemy.
    const u32 u32Kind =
        CDataBuffer::CompareToken(buffer.GetToken().c_str(), "Obstacle") ? ENEMY_KIND_OBSTACLE : ENEMY_KIND_ENEMY;
    // Set before the keywords: "Type" may change it.
    m_u32Kind = u32Kind;
    if (!ReadBlock(buffer, u32Kind == ENEMY_KIND_OBSTACLE ? "Obstacle" : "Enemy"))
    {
        return false;
    }
    Setup();
    // The burst is copied from the mesh's own effect only for a G-box mesh, and only when
    // break_apart was not turned off. Each enemy plays its own copy.
    if (m_pMesh->m_eMeshType == MESH_GBOX && m_bBreakApart)
    {
        m_pBreakApart = std::make_unique<CGBoxMeshEffect>(static_cast<CGBoxMesh*>(m_pMesh)->m_Effect);
    }
    m_bModulesDisabled = 0;
    // The cap is taken from the health as read; ScaleStats later scales both together.
    m_f32MaxHealth = m_f32StatHealth;
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CEnemy::ParseKeywords(CDataBuffer& buffer)
{
    struct Flag
    {
        const char* m_pKeyword;
        u8 CEnemy::*m_pField;
    };
    struct Stat
    {
        const char* m_pKeyword;
        f32 CEnemy::*m_pField;
    };
    // Tables of pointers to members let one loop read each flag or stat keyword into its field.
    static const Flag FLAGS[] = {
        {"scroll_death", &CEnemy::m_bScrollDeath},
        {"break_apart", &CEnemy::m_bBreakApart},
        {"flash", &CEnemy::m_bFlash},
        {"enable_smooth_turning", &CEnemy::m_bSmoothTurning},
        {"deflect_projectiles", &CEnemy::m_bDeflectProjectiles},
    };
    static const Stat STATS[] = {
        {"health", &CEnemy::m_f32StatHealth}, {"jump", &CEnemy::m_f32Jump},
        {"move", &CEnemy::m_f32Move},         {"strength", &CEnemy::m_f32Strength},
        {"attack_range", &CEnemy::m_f32AttackRange}, {"turn_speed", &CEnemy::m_f32TurnSpeed},
    };
    // Each branch consumes its keyword and value and returns true. Unknown keywords fall through
    // to the level object's parser.
    if (buffer.IsToken("Type"))
    {
        // Any other word is taken and ignored.
        if (buffer.IsToken("Enemy"))
        {
            m_u32Kind = ENEMY_KIND_ENEMY;
        }
        else if (buffer.IsToken("Obstacle"))
        {
            m_u32Kind = ENEMY_KIND_OBSTACLE;
        }
        else
        {
            buffer.NextToken();
        }
        return true;
    }
    for (const Flag& flag : FLAGS)
    {
        if (buffer.IsToken(flag.m_pKeyword))
        {
            // Flags are stored as 1 or 0 in u8 fields.
            this->*flag.m_pField = buffer.ReadBool() ? 1 : 0;
            return true;
        }
    }
    if (buffer.IsToken("stats"))
    {
        // Five floats in the order health, jump, move, strength, attack range. For example, "stats
        // 3 0 40 10 0" gives health 3, move 40 and strength 10.
        m_f32StatHealth = buffer.GetFloat();
        m_f32Jump = buffer.GetFloat();
        m_f32Move = buffer.GetFloat();
        m_f32Strength = buffer.GetFloat();
        m_f32AttackRange = buffer.GetFloat();
        return true;
    }
    for (const Stat& stat : STATS)
    {
        if (buffer.IsToken(stat.m_pKeyword))
        {
            this->*stat.m_pField = buffer.GetFloat();
            return true;
        }
    }
    if (buffer.IsToken("boss"))
    {
        m_bBoss = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("ai_module"))
    {
        ReadModule(buffer);
        return true;
    }
    if (buffer.IsToken("reflect_sound"))
    {
        FindAsset<CSound3D>(g_AssetRegistry, buffer.GetString(), m_pReflectSound, true);
        return true;
    }
    return CLevelObject::ParseKeywords(buffer);
}

void CEnemy::ReadModule(CDataBuffer& buffer)
{
    const std::string className = buffer.GetToken();
    std::unique_ptr<CAIModule> pModule(CMaker<CAIModule>::Make(className));
    if (!pModule)
    {
        FatalError("CEnemy::ParseKeywords - Unknown AI module class <%s>\n%s", className.c_str(),
                   buffer.GetErrorInfo());
    }
    // Steps past the class name so that the module's Init starts on its own block.
    buffer.NextToken();
    // A module that refuses its block would run without what it needs.
    if (!pModule->Init(buffer))
    {
        FatalError("CEnemy::ParseKeywords - AI module <%s> of \"%s\" is incomplete\n%s", className.c_str(),
                   m_Name.c_str(), buffer.GetErrorInfo());
    }
    // Modules update and draw in the order their ai_module keywords appear.
    m_Modules.push_back(std::move(pModule));
}

// --- Copies and resets -------------------------------------------------------------

void CEnemy::CopyFrom(CEnemy& destination)
{
    // Copying onto itself is skipped: the loop below would append to the very list it reads.
    if (&destination == this)
    {
        return;
    }
    destination.m_bFlash = m_bFlash;
    destination.m_pReflectSound = m_pReflectSound;
    destination.m_u32Kind = m_u32Kind;
    destination.m_bBoss = m_bBoss;
    destination.m_f32StatHealth = m_f32StatHealth;
    destination.m_f32Jump = m_f32Jump;
    destination.m_f32Move = m_f32Move;
    destination.m_f32Strength = m_f32Strength;
    destination.m_f32AttackRange = m_f32AttackRange;
    // With no burst on the template, the destination keeps whatever burst it had.
    if (m_pBreakApart)
    {
        destination.m_pBreakApart = std::make_unique<CGBoxMeshEffect>(*m_pBreakApart);
    }
    for (const std::unique_ptr<CAIModule>& pModule : m_Modules)
    {
        // Clones are appended to any modules the destination already holds.
        destination.m_Modules.emplace_back(pModule->Clone());
    }
    destination.m_f32TargetScale = m_f32TargetScale;
    destination.m_bModulesDisabled = m_bModulesDisabled;
    destination.m_bScrollDeath = m_bScrollDeath;
    destination.m_pThrower = m_pThrower;
    destination.m_bDeflectProjectiles = m_bDeflectProjectiles;
    // Assigned last, through the base reference, so only the level object's part is copied and the
    // fields set above stay as they are.
    static_cast<CLevelObject&>(destination) = *this;
}

// Restores what play changes: stats, health cap, mass, motion flags, rotation speeds and mesh come
// from the template. The modules and the burst are this copy's own and are reset in place.
void CEnemy::ResetFrom(const CEnemy& source)
{
    CLevelObject::Reset();
    for (const std::unique_ptr<CAIModule>& pModule : m_Modules)
    {
        pModule->Reset();
    }
    m_f32StatHealth = source.m_f32StatHealth;
    m_f32Jump = source.m_f32Jump;
    m_f32Move = source.m_f32Move;
    m_f32Strength = source.m_f32Strength;
    m_f32AttackRange = source.m_f32AttackRange;
    m_u32Points = source.m_u32Points;
    // A spawn scales these again: they start from the template's each time.
    m_f32MaxHealth = source.m_f32MaxHealth;
    m_f32Mass = source.m_f32Mass;
    m_f32InvMass = source.m_f32InvMass;
    // Modules change these on their owner (a carry stops it, a dive spins
    // it); a new life starts as the template does.
    m_bMovement = source.m_bMovement;
    m_bFacePath = source.m_bFacePath;
    m_bUpright = source.m_bUpright;
    m_RotationSpeeds = source.m_RotationSpeeds;
    // A carrier shows its grab mesh while it holds something.
    m_pMesh = source.m_pMesh;
    m_bSmoothTurning = source.m_bSmoothTurning;
    m_f32TurnSpeed = source.m_f32TurnSpeed;
    // Modules run again even if they were disabled in the last life.
    m_bModulesDisabled = 0;
    if (m_pBreakApart)
    {
        m_pBreakApart->Reset();
    }
    m_f32TurnLeft = 0.0f;
    m_bTurning = false;
    // Clearing the list lets the same pooled shots hurt the new life.
    m_HitList.clear();
}

// Factors grow with the steps. For 2 steps: scale × 5/3, strength × 1.5, health and cap × 3, mass
// × 2 (so inverse mass halves), and points × 2. Jump grows by 1/8 whatever the count.
void CEnemy::ScaleStats(u32 u32Steps)
{
    // Zero steps return early; otherwise mass and points would become zero and inverse mass would
    // divide by zero.
    if (u32Steps == 0)
    {
        return;
    }
    const f32 n = static_cast<f32>(u32Steps);
    m_f32TargetScale *= 1.0f + n / 3.0f;
    m_f32Jump *= 1.125f;
    m_f32Strength *= 1.0f + n / 4.0f;
    m_f32StatHealth *= 1.0f + n;
    m_f32MaxHealth *= 1.0f + n;
    m_f32Mass *= n;
    m_f32InvMass = 1.0f / m_f32Mass;
    m_u32Points *= u32Steps;
}

// --- Modules, hits ------------------------------------------------------------------

bool CEnemy::IsModuleBusy() const
{
    // True as soon as any module is busy; false when there are no modules.
    return std::any_of(m_Modules.begin(), m_Modules.end(),
                       [](const std::unique_ptr<CAIModule>& pModule) { return pModule->IsBusy(); });
}

bool CEnemy::WasHitBy(const CLevelObject* pObject) const
{
    // A linear search over the shots that hit since the last reset.
    return std::find(m_HitList.begin(), m_HitList.end(), pObject) != m_HitList.end();
}

void CEnemy::PurgeHitList()
{
    // Drops shots flagged for removal, so the list keeps no pointer to an object that is leaving
    // the level.
    m_HitList.erase(std::remove_if(m_HitList.begin(), m_HitList.end(),
                                   [](const CLevelObject* pObject) { return pObject->m_bRemove != 0; }),
                    m_HitList.end());
}

// --- Drawing ------------------------------------------------------------------------

bool CEnemy::Draw()
{
    bool bDrawn = false;
    // Only a dead enemy with an active burst shows the burst and returns false. A dead enemy
    // without one still draws its figure.
    if (m_pBreakApart && m_pBreakApart->m_bActive && m_bDead)
    {
        m_pBreakApart->Draw();
    }
    else
    {
        bDrawn = CLevelObject::Draw();
    }
    // Modules draw whichever of the two was shown.
    for (const std::unique_ptr<CAIModule>& pModule : m_Modules)
    {
        pModule->Draw();
    }
    return bDrawn;
}

void CEnemy::DrawEffects()
{
    CLevelObject::DrawEffects();
    for (const std::unique_ptr<CAIModule>& pModule : m_Modules)
    {
        pModule->DrawEffects();
    }
}

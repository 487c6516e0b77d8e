/*
 * Runs each particle system's life. Init reads a definition through ParseKeywords, which makes
 * initializers and effectors by class name; then it allocates the particle array and resets. A
 * copy builds its own array and clones every initializer and effector, with itself as their owner.
 * Each Update adds the frame's time to the emission accumulator, lets effectors act, ages the live
 * particles, handles fading and the end of a non-looping run, and then emits. Emit takes free
 * slots from the front of the free list and fills each one from the default particle and the
 * initializers. Dead slots go back to the free list only when the system loops.
 */
#include "particles/ParticleSystem.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/FrameTimer.h"
#include "core/Log.h"
#include "graphics/Texture.h"
#include "particles/DefinitionFile.h"
#include "particles/PEffector.h"
#include "particles/PInitializer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

IDirect3DVertexBuffer9* CParticleSystem::m_pVB = nullptr;
Particle CParticleSystem::s_DefaultParticle;

namespace
{
// A name not in a table gives 0, which is NONE in both tables.
const NamedValue FOLLOW_TYPES[] = {{"NONE", FOLLOW_NONE}, {"SYSTEM", FOLLOW_SYSTEM}, {"EMITTER", FOLLOW_EMITTER}};
const NamedValue EMITTER_USAGES[] = {
    {"NONE", EMITTER_USAGE_NONE}, {"POSITION", EMITTER_USAGE_POSITION}, {"VELOCITY", EMITTER_USAGE_VELOCITY}};
// Must match the entry count of both tables above.
constexpr u32 NAMED_VALUE_COUNT = 3;

Particle MakeDefaultParticle()
{
    Particle particle;
    // Each emitted particle is copied from this one, so it is born alive before the initializers
    // run.
    particle.m_bAlive = true;
    return particle;
}

// The whole particles of an amount: none for 0, less or no number, and an
// amount past what a count holds is owed without end all the same.
u32 WholeParticles(float fAmount)
{
    // !(x > 0) also turns NaN into 0. For example, 2.7 gives 2 and 5e9 gives UINT32_MAX.
    constexpr float COUNT_LIMIT = 4294967296.0f; // 2^32
    if (!(fAmount > 0.0f))
    {
        return 0;
    }
    // A float at or past 2^32 cannot be converted to u32, so it is clamped.
    return fAmount < COUNT_LIMIT ? static_cast<u32>(fAmount) : UINT32_MAX;
}
} // namespace

int LookupNamedValue(const NamedValue* pTable, u32 u32Count, const char* token)
{
    for (u32 i = 0; i < u32Count; ++i)
    {
        if (std::strcmp(pTable[i].m_Name, token) == 0)
        {
            return pTable[i].m_iValue;
        }
    }
    return 0;
}

CParticleSystem::CParticleSystem()
{
    CParticleSystem::Clear();
}

// The bases are built fresh; CopyFrom takes only the fields it lists from the source.
CParticleSystem::CParticleSystem(const CParticleSystem& other) : CEffectObject(), CStdInterface(), CAsset()
{
    m_pParticles = nullptr;
    CParticleSystem::Clear();
    CopyFrom(other);
}

CParticleSystem& CParticleSystem::operator=(const CParticleSystem& other)
{
    CopyFrom(other);
    return *this;
}

CParticleSystem::~CParticleSystem()
{
    CParticleSystem::Release();
}

bool CParticleSystem::Clear()
{
    // The base is reset by assigning it a newly built CEffectObject.
    static_cast<CEffectObject&>(*this) = CEffectObject();
    m_u32MaxParticles = 0;
    m_fParticleLifetime = 0.0f;
    m_fInitialAmount = 0.0f;
    m_fEmitInterval = 0.0f;
    m_fEmitAccumulator = 0.0f;
    m_eFollowType = FOLLOW_NONE;
    m_u32EmitterUsage = EMITTER_USAGE_NONE;
    m_bLooping = true;
    // Clear only drops the pointer; Release frees the array, so CopyFrom calls Release first.
    m_pParticles = nullptr;
    m_u32AliveParticles = 0;
    m_u32EmittedParticles = 0;
    m_FreeList.Release();
    m_u32Cycles = 0;
    m_bSmoothEmitter = false;
    m_fSystemTime = 0.0f;
    // Swapping with empty vectors frees their storage; the objects they point to are deleted only
    // in Release.
    std::vector<CPEffector*>().swap(m_Effectors);
    std::vector<CPInitializer*>().swap(m_Initializers);
    m_pTexture = nullptr;
    m_LastEmitterPos = D3DXVECTOR3();
    m_Matrix = D3DXMATRIX();
    D3DXMatrixIdentity(&m_TranslationMatrix);
    m_RotationDelta = D3DXVECTOR3();
    m_Rotation = D3DXVECTOR3();
    m_u32BurstOwed = 0;
    s_DefaultParticle = MakeDefaultParticle();
    return CStdInterface::Clear();
}

bool CParticleSystem::Release()
{
    // A definition that failed its checks made its initializers and effectors
    // all the same: they are freed whether or not the set-up finished.
    for (CPEffector* pEffector : m_Effectors)
    {
        delete pEffector;
    }
    m_Effectors.clear();
    for (CPInitializer* pInitializer : m_Initializers)
    {
        delete pInitializer;
    }
    m_Initializers.clear();
    // The array and the stop belong only to a system that was set up.
    if (!m_bInit)
    {
        return false;
    }
    Stop();
    delete[] m_pParticles;
    m_pParticles = nullptr;
    m_bInit = false;
    return true;
}

bool CParticleSystem::Init(CDataBuffer& buffer)
{
    // A ready system is not read again.
    if (m_bReady)
    {
        return false;
    }
    Clear();
    // On failure no array is allocated and the system is not marked ready.
    if (!ReadDefinitionBlock(buffer, "ParticleSystem", *this))
    {
        return false;
    }
    // The array must exist before Reset, which marks every slot dead and queues it as free.
    AllocateParticles();
    Reset();
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CParticleSystem::ParseKeywords(CDataBuffer& buffer)
{
    // Each keyword returns true so that parsing goes on; false ends the definition at this token.
    if (buffer.IsToken("Texture"))
    {
        FindAsset<CTexture>(g_AssetRegistry, buffer.GetString(), m_pTexture, true);
        return true;
    }
    if (buffer.IsToken("FollowType"))
    {
        const std::string word = buffer.GetString();
        // An unknown word gives FOLLOW_NONE.
        m_eFollowType = static_cast<FollowType>(LookupNamedValue(FOLLOW_TYPES, NAMED_VALUE_COUNT, word.c_str()));
        return true;
    }
    if (buffer.IsToken("EmitterUsage"))
    {
        // The words that name a usage are taken; the first other word is
        // the next keyword.
        while (!buffer.m_bEnd)
        {
            // A token is consumed only after it names a usage. "POSITION VELOCITY" sets both bits,
            // giving 3; "NONE" gives 0 and is left as the next keyword.
            const int iUsage = LookupNamedValue(EMITTER_USAGES, NAMED_VALUE_COUNT, buffer.GetToken().c_str());
            if (iUsage == 0)
            {
                break;
            }
            m_u32EmitterUsage |= static_cast<u32>(iUsage);
            buffer.NextToken();
        }
        return true;
    }
    if (buffer.IsToken("SmoothEmitter"))
    {
        m_bSmoothEmitter = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("MaxParticles"))
    {
        m_u32MaxParticles = buffer.GetU32();
        ClampMaxParticles();
        return true;
    }
    if (buffer.IsToken("InitialAmount"))
    {
        m_fInitialAmount = buffer.GetFloat();
        // Reset later replaces this with interval x amount.
        m_fEmitAccumulator = m_fInitialAmount;
        return true;
    }
    if (buffer.IsToken("ParticleLifetime"))
    {
        m_fParticleLifetime = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("EmitRate"))
    {
        ReadEmitRate(buffer.GetFloat());
        return true;
    }
    if (buffer.IsToken("Looping"))
    {
        m_bLooping = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("Position"))
    {
        D3DXVECTOR3 position;
        buffer.GetVector3(position);
        SetPosition(position);
        return true;
    }
    if (buffer.IsToken("RotationDelta"))
    {
        buffer.GetVector3(m_RotationDelta);
        return true;
    }
    if (buffer.IsToken("Initializer"))
    {
        return ParseInitializer(buffer);
    }
    if (buffer.IsToken("Effector"))
    {
        return ParseEffector(buffer);
    }
    return false;
}

bool CParticleSystem::ParseInitializer(CDataBuffer& buffer)
{
    CPInitializer* pInitializer = CMaker<CPInitializer>::Make(buffer.GetToken());
    if (!pInitializer)
    {
        FatalError("CParticleSystem::ParseKeywords - Unknown initializer class <%s>\n%s", buffer.GetToken().c_str(),
                   buffer.GetErrorInfo());
    }
    // Skips the class name. The class reads its own keywords and leaves the first one it does not
    // know for this loop.
    buffer.NextToken();
    pInitializer->ParseKeywords(buffer);
    // The owner lets the object reach its system.
    pInitializer->m_pOwner = this;
    m_Initializers.push_back(pInitializer);
    return true;
}

bool CParticleSystem::ParseEffector(CDataBuffer& buffer)
{
    CPEffector* pEffector = CMaker<CPEffector>::Make(buffer.GetToken());
    if (!pEffector)
    {
        FatalError("CParticleSystem::ParseKeywords - Unknown effector class <%s>\n%s", buffer.GetToken().c_str(),
                   buffer.GetErrorInfo());
    }
    buffer.NextToken();
    pEffector->ParseKeywords(buffer);
    pEffector->m_pOwner = this;
    m_Effectors.push_back(pEffector);
    return true;
}

void CParticleSystem::ReadEmitRate(float fRate)
{
    // 1 / 0 would owe an endless stream at once; such a rate means the
    // initial amount only.
    m_fEmitInterval = fRate > 0.0f ? 1.0f / fRate : 0.0f;
}

void CParticleSystem::ClampMaxParticles()
{
    // Every system draws from the one shared buffer: more would overrun it.
    if (m_u32MaxParticles <= MAX_PARTICLES)
    {
        return;
    }
    char message[320];
    std::snprintf(message, sizeof(message), "MaxParticles %u of particle system '%s' clamped to %u",
                  static_cast<unsigned>(m_u32MaxParticles), m_Name.c_str(), static_cast<unsigned>(MAX_PARTICLES));
    g_Log.Write("CParticleSystem::ParseKeywords", message, 0);
    m_u32MaxParticles = MAX_PARTICLES;
}

bool CParticleSystem::VerifyParsedData()
{
    // The definition needs a texture that was found and at least one particle slot.
    return m_pTexture && m_u32MaxParticles != 0;
}

void CParticleSystem::AllocateParticles()
{
    delete[] m_pParticles;
    m_pParticles = new Particle[m_u32MaxParticles];
}

void CParticleSystem::SetPosition(const D3DXVECTOR3& position)
{
    m_Position = position;
    D3DXMatrixTranslation(&m_TranslationMatrix, position.x, position.y, position.z);
}

void CParticleSystem::CopyFrom(const CParticleSystem& source)
{
    // Without this guard, Release would delete the source's own initializers before they were
    // cloned.
    if (&source == this)
    {
        return;
    }
    Release();
    Clear();
    m_u32MaxParticles = source.m_u32MaxParticles;
    AllocateParticles();
    // The free list's room comes with the array, empty: a copy's first Reset
    // (a pooled shot's first launch) then allocates nothing.
    m_FreeList.Reset(m_u32MaxParticles);
    m_u32EmitterUsage = source.m_u32EmitterUsage;
    m_eFollowType = source.m_eFollowType;
    m_bSmoothEmitter = source.m_bSmoothEmitter;
    m_fParticleLifetime = source.m_fParticleLifetime;
    m_fEmitInterval = source.m_fEmitInterval;
    m_fInitialAmount = source.m_fInitialAmount;
    // The same value Reset computes: amount 10 at rate 20 gives 10 x 0.05 = 0.5 s owed, which is
    // 10 particles.
    m_fEmitAccumulator = m_fInitialAmount * m_fEmitInterval;
    m_bLooping = source.m_bLooping;
    for (CPInitializer* pInitializer : source.m_Initializers)
    {
        CPInitializer* pCopy = pInitializer->Clone();
        // A clone keeps the source's owner, so it is pointed at this copy.
        pCopy->m_pOwner = this;
        m_Initializers.push_back(pCopy);
    }
    for (CPEffector* pEffector : source.m_Effectors)
    {
        CPEffector* pCopy = pEffector->Clone();
        pCopy->m_pOwner = this;
        m_Effectors.push_back(pCopy);
    }
    // The texture is shared, not duplicated.
    m_pTexture = source.m_pTexture;
    m_TranslationMatrix = source.m_TranslationMatrix;
    m_RotationDelta = source.m_RotationDelta;
    m_Position = source.m_Position;
    m_fStartTime = source.m_fStartTime;
    m_bInit = source.m_bInit;
    m_bReady = source.m_bReady;
    m_eAssetType = source.m_eAssetType;
    m_Name = source.m_Name;
}

void CParticleSystem::Reset()
{
    m_FreeList.Reset(m_u32MaxParticles);
    for (u32 i = 0; i < m_u32MaxParticles; ++i)
    {
        m_pParticles[i].m_bAlive = false;
        // Slots are queued from 0 upward, so the first emissions fill the array from its start.
        m_FreeList.PushBack(i);
    }
    m_LastEmitterPos = D3DXVECTOR3();
    m_u32Cycles = 0;
    m_u32EmittedParticles = 0;
    m_u32AliveParticles = 0;
    m_fSystemTime = 0.0f;
    // The initial burst is owed at once.
    m_fEmitAccumulator = m_fEmitInterval * m_fInitialAmount;
    // With interval 0 the accumulator stays at 0 and this counter carries the burst: InitialAmount
    // 10 and no EmitRate give 10 particles on the first Emit.
    m_u32BurstOwed = m_fEmitInterval == 0.0f ? WholeParticles(m_fInitialAmount) : 0;
    m_fFadeTime = 0.0f;
    m_bFading = false;
    m_bStarted = false;
}

void CParticleSystem::FadeOut(float fSeconds)
{
    // A second FadeOut is ignored while one is running.
    if (m_bFading)
    {
        return;
    }
    // A time of 0 or less stops the system at once.
    if (fSeconds <= 0.0f)
    {
        Stop();
        return;
    }
    // Every live particle shrinks to nothing in that time.
    for (u32 i = 0; i < m_u32MaxParticles; ++i)
    {
        Particle& particle = m_pParticles[i];
        if (particle.m_bAlive)
        {
            // For example, size 4 over 2 s gives a rate of -2 a second; this replaces any size
            // rate the particle had.
            particle.m_fSizeRate = -particle.m_fSize / fSeconds;
        }
    }
    m_bFading = true;
    m_fFadeTime = fSeconds;
}

void CParticleSystem::Update()
{
    if (!m_bActive)
    {
        return;
    }
    const float fDelta = GetGameDelta();
    m_fEmitAccumulator += fDelta;
    m_fSystemTime += fDelta;
    // While fading, effectors stop acting, and particles only age under their current rates.
    if (!m_bFading)
    {
        for (CPEffector* pEffector : m_Effectors)
        {
            pEffector->Apply();
        }
    }
    // Replaces the alive count before Emit adds this frame's births.
    m_u32AliveParticles = AgeParticles(fDelta);
    if (m_bFading)
    {
        m_fFadeTime -= fDelta;
        if (m_fFadeTime <= 0.0f)
        {
            Stop();
        }
        return;
    }
    // A non-looping system stops only once it has emitted a full array and every particle is dead.
    if (!m_bLooping && m_u32AliveParticles == 0 && m_u32Cycles > 0)
    {
        Stop();
        return;
    }
    // With MaxParticles 100, the 100th emission counts one cycle and the count starts again.
    if (m_u32EmittedParticles >= m_u32MaxParticles)
    {
        m_u32EmittedParticles = 0;
        ++m_u32Cycles;
    }
    Emit();
}

u32 CParticleSystem::AgeParticles(float fDelta)
{
    u32 u32Alive = 0;
    for (u32 i = 0; i < m_u32MaxParticles; ++i)
    {
        Particle& p = m_pParticles[i];
        if (!p.m_bAlive)
        {
            continue;
        }
        // Written out by component: this loop runs for every particle of
        // every system in every frame.
        p.m_Color.r += fDelta * p.m_ColorRate.r;
        p.m_Color.g += fDelta * p.m_ColorRate.g;
        p.m_Color.b += fDelta * p.m_ColorRate.b;
        p.m_Color.a += fDelta * p.m_ColorRate.a;
        // Velocity changes before position, so the position step already uses this frame's new
        // velocity.
        p.m_Velocity.x += fDelta * p.m_Acceleration.x;
        p.m_Velocity.y += fDelta * p.m_Acceleration.y;
        p.m_Velocity.z += fDelta * p.m_Acceleration.z;
        p.m_Position.x += fDelta * p.m_Velocity.x;
        p.m_Position.y += fDelta * p.m_Velocity.y;
        p.m_Position.z += fDelta * p.m_Velocity.z;
        p.m_fSize += fDelta * p.m_fSizeRate;
        p.m_fAge += fDelta;
        // A particle dies once its age reaches the lifetime, so a lifetime of 0 kills it on its
        // first update.
        if (p.m_fAge < m_fParticleLifetime)
        {
            ++u32Alive;
            continue;
        }
        p.m_bAlive = false;
        // A non-looping system never reuses a slot.
        if (m_bLooping)
        {
            m_FreeList.PushBack(i);
        }
    }
    return u32Alive;
}

bool CParticleSystem::OwesParticle() const
{
    if (m_fEmitInterval == 0.0f)
    {
        return m_u32BurstOwed > 0;
    }
    // Interval 0.05 with 0.12 s owed gives two particles, leaving 0.02.
    return m_fEmitAccumulator >= m_fEmitInterval;
}

void CParticleSystem::Emit()
{
    const u32 u32AliveBefore = m_u32AliveParticles;
    // Without an attach matrix, an EMITTER system emits in system space like the others.
    const bool bEmitter = m_eFollowType == FOLLOW_EMITTER && m_pAttachMatrix;
    D3DXMATRIX emitter;
    D3DXVECTOR3 current;
    const bool bHaveCurrent = bEmitter && (m_u32EmitterUsage & EMITTER_USAGE_POSITION) != 0;
    if (bHaveCurrent)
    {
        // The translation row of translation x attach gives the emitter's world position.
        D3DXMatrixMultiply(&emitter, &m_TranslationMatrix, m_pAttachMatrix);
        current = D3DXVECTOR3(emitter._41, emitter._42, emitter._43);
        // A zero last position counts as no earlier frame, so the first frame's particles get no
        // offset toward it.
        if (m_LastEmitterPos == D3DXVECTOR3())
        {
            m_LastEmitterPos = current;
        }
    }
    // Keeps the smoothing ratio below from dividing by 0.
    const float fOwedAtStart = m_fEmitAccumulator == 0.0f ? 0.01f : m_fEmitAccumulator;
    // Emission stops when nothing is owed or no slot is free; any debt left stays for later
    // frames.
    while (OwesParticle() && !m_FreeList.Empty())
    {
        Particle& particle = m_pParticles[m_FreeList.PopFront()];
        particle = s_DefaultParticle;
        // Time owed sets the age: with 0.12 s owed and interval 0.05, the ages are 0.12 and then
        // 0.07.
        particle.m_fAge = m_fEmitAccumulator;
        for (CPInitializer* pInitializer : m_Initializers)
        {
            pInitializer->Initialize(particle);
        }
        if (bEmitter)
        {
            if (bHaveCurrent)
            {
                // Positions set by initializers are in emitter space and are moved here into world
                // space.
                D3DXVec3TransformCoord(&particle.m_Position, &particle.m_Position, &emitter);
                // Older particles of the frame lie nearer where the emitter
                // was in the previous frame.
                if (m_bSmoothEmitter)
                {
                    // The ratio starts at 1 for the first particle, which is put at the last
                    // frame's emitter position, and falls as the debt is spent.
                    particle.m_Position += (m_LastEmitterPos - current) * (m_fEmitAccumulator / fOwedAtStart);
                }
            }
            if (m_u32EmitterUsage & EMITTER_USAGE_VELOCITY)
            {
                // TransformNormal rotates and scales the velocity without translating it.
                D3DXVec3TransformNormal(&particle.m_Velocity, &particle.m_Velocity, m_pAttachMatrix);
            }
        }
        ++m_u32AliveParticles;
        // Each particle spends either one burst particle or one interval of owed time.
        if (m_fEmitInterval == 0.0f)
        {
            --m_u32BurstOwed;
        }
        else
        {
            m_fEmitAccumulator -= m_fEmitInterval;
        }
    }
    if (bHaveCurrent)
    {
        // Kept for the next frame's smoothing.
        m_LastEmitterPos = current;
    }
    // Births in this call, counted toward the next cycle.
    m_u32EmittedParticles += m_u32AliveParticles - u32AliveBefore;
}

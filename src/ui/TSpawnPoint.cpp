/*
 * Collects named spawn points from the trigger block and fires once all of them report exhausted.
 * Points accumulate in the order of their spawn_point keywords.
 */
#include "ui/TSpawnPoint.h"

#include "actors/SpawnPoint.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"

CTSpawnPointMaker g_TSpawnPointMaker;

bool CTSpawnPoint::Init(CDataBuffer& buffer)
{
    m_SpawnPoints.clear();
    ReadBlock(buffer);
    return true;
}

bool CTSpawnPoint::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("spawn_point"))
    {
        ReadSpawnPoint(buffer);
        return true;
    }
    return CTrigger::ParseKeywords(buffer);
}

void CTSpawnPoint::ReadSpawnPoint(CDataBuffer& buffer)
{
    CSpawnPoint* pPoint = nullptr;
    FindAsset<CSpawnPoint>(g_AssetRegistry, buffer.GetString(), pPoint, true);
    // Checked as each name is read, so the error info points at the offending spawn_point entry.
    if (pPoint->m_bLoop)
    {
        FatalError("Looping spawn point used in CTSpawnPoint Event Trigger.\n%s", buffer.GetErrorInfo());
    }
    m_SpawnPoints.push_back(pPoint);
}

bool CTSpawnPoint::Update()
{
    if (m_bTriggered || !AreAllExhausted())
    {
        return false;
    }
    return Fire();
}

bool CTSpawnPoint::AreAllExhausted() const
{
    // Stops at the first unspent point; an empty list falls through to true.
    for (const CSpawnPoint* pPoint : m_SpawnPoints)
    {
        if (!pPoint->IsExhausted())
        {
            return false;
        }
    }
    return true;
}

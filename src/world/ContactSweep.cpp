#include "world/ContactSweep.h"

#include "world/LevelObject.h"

#include <algorithm>
#include <iterator>

void CContactSweep::Measure(Extent& extent)
{
    const CLevelObject* pObject = extent.m_pObject;
    D3DXVECTOR3 centre;
    pObject->GetCollisionCentre(centre);
    const f32 f32Radius = pObject->m_f32BoundRadius * pObject->m_fScale;
    extent.m_f32Min = centre.x - f32Radius;
    extent.m_f32Max = centre.x + f32Radius;
}

void CContactSweep::Reserve(size_t count)
{
    m_Extents.reserve(count);
    m_ByMin.reserve(count);
    m_SortedMins.reserve(count);
    m_ByObject.reserve(count);
    m_Loose.reserve(count);
    // A neighbour is found at most twice, by its extent and by a contact.
    m_Found.reserve(2 * count);
}

void CContactSweep::Begin(const std::list<CLevelObject*>& objects)
{
    m_Extents.clear();
    m_ByMin.clear();
    m_SortedMins.clear();
    m_ByObject.clear();
    m_Loose.clear();
    m_f32MaxWidth = 0.0f;
    m_f32MaxLooseWidth = 0.0f;
    m_u32Reached = 0;
    // Room for twice the list at its longest, as the level keeps list nodes
    // for it: shots that keep reaching new numbers in flight find it there.
    if (m_Extents.capacity() < objects.size())
    {
        Reserve(2 * objects.size());
    }
    for (CLevelObject* pObject : objects)
    {
        const u32 u32Index = static_cast<u32>(m_Extents.size());
        Extent extent{pObject, 0.0f, 0.0f, false};
        Measure(extent);
        m_Extents.push_back(extent);
        m_ByMin.push_back(u32Index);
        m_ByObject.push_back({pObject, u32Index});
        m_f32MaxWidth = std::max(m_f32MaxWidth, extent.m_f32Max - extent.m_f32Min);
    }
    std::sort(m_ByMin.begin(), m_ByMin.end(),
              [this](u32 a, u32 b) { return m_Extents[a].m_f32Min < m_Extents[b].m_f32Min; });
    // Kept apart: an extent measured again later leaves this order as it is.
    for (u32 u32Index : m_ByMin)
    {
        m_SortedMins.push_back(m_Extents[u32Index].m_f32Min);
    }
    std::sort(m_ByObject.begin(), m_ByObject.end(),
              [](const ObjectIndex& a, const ObjectIndex& b) { return a.m_pObject < b.m_pObject; });
    // A neighbour is found at most twice, by its extent and by a contact,
    // so that the search allocates nothing once the list stops growing.
    m_Found.reserve(2 * m_Extents.size());
}

void CContactSweep::TakeAppended(const std::list<CLevelObject*>& objects)
{
    size_t appended = objects.size() - m_Extents.size();
    for (auto it = std::prev(objects.end(), static_cast<std::ptrdiff_t>(appended)); it != objects.end(); ++it)
    {
        Extent extent{*it, 0.0f, 0.0f, true};
        Measure(extent);
        m_Extents.push_back(extent);
        InsertLoose(static_cast<u32>(m_Extents.size() - 1));
    }
}

u32 CContactSweep::IndexOf(const CLevelObject* pObject) const
{
    const auto it = std::lower_bound(m_ByObject.begin(), m_ByObject.end(), pObject,
                                     [](const ObjectIndex& entry, const CLevelObject* p) { return entry.m_pObject < p; });
    if (it != m_ByObject.end() && it->m_pObject == pObject)
    {
        return it->m_u32Index;
    }
    for (u32 u32Index : m_Loose)
    {
        if (m_Extents[u32Index].m_pObject == pObject)
        {
            return u32Index;
        }
    }
    return static_cast<u32>(m_Extents.size());
}

void CContactSweep::Moved(CLevelObject* pObject)
{
    const u32 u32Index = IndexOf(pObject);
    if (u32Index >= m_Extents.size())
    {
        return;
    }
    Extent& extent = m_Extents[u32Index];
    if (extent.m_bLoose)
    {
        EraseLoose(u32Index);
        Measure(extent);
        InsertLoose(u32Index);
        return;
    }
    Measure(extent);
    // Only objects still to come are looked for among the loose ones.
    if (u32Index > m_u32Reached)
    {
        // Its place in the first order is stale: from now on it is loose.
        extent.m_bLoose = true;
        InsertLoose(u32Index);
    }
}

void CContactSweep::InsertLoose(u32 u32Index)
{
    const Extent& extent = m_Extents[u32Index];
    const auto it = std::upper_bound(m_Loose.begin(), m_Loose.end(), extent.m_f32Min,
                                     [this](f32 f32Min, u32 u32Loose) { return f32Min < m_Extents[u32Loose].m_f32Min; });
    m_Loose.insert(it, u32Index);
    m_f32MaxLooseWidth = std::max(m_f32MaxLooseWidth, extent.m_f32Max - extent.m_f32Min);
}

void CContactSweep::EraseLoose(u32 u32Index)
{
    const f32 f32Min = m_Extents[u32Index].m_f32Min;
    auto it = std::lower_bound(m_Loose.begin(), m_Loose.end(), f32Min,
                               [this](u32 u32Loose, f32 f32Value) { return m_Extents[u32Loose].m_f32Min < f32Value; });
    while (it != m_Loose.end() && *it != u32Index)
    {
        ++it;
    }
    if (it != m_Loose.end())
    {
        m_Loose.erase(it);
    }
}

void CContactSweep::Offer(u32 u32After, u32 u32Later)
{
    if (u32Later > u32After && u32Later < m_Extents.size())
    {
        m_Found.push_back(u32Later);
    }
}

const std::vector<u32>& CContactSweep::LaterNeighbours(u32 u32Index, u32 u32After)
{
    m_Found.clear();
    const Extent& self = m_Extents[u32Index];
    // Every sorted extent that overlaps starts within the widest width
    // before this one's start, and no later than its end.
    const f32 f32From = self.m_f32Min - m_f32MaxWidth;
    const auto itFirst = std::lower_bound(m_SortedMins.begin(), m_SortedMins.end(), f32From);
    for (size_t i = static_cast<size_t>(itFirst - m_SortedMins.begin());
         i < m_SortedMins.size() && m_SortedMins[i] <= self.m_f32Max; ++i)
    {
        const Extent& other = m_Extents[m_ByMin[i]];
        if (!other.m_bLoose && other.m_f32Max >= self.m_f32Min)
        {
            Offer(u32After, m_ByMin[i]);
        }
    }
    const f32 f32LooseFrom = self.m_f32Min - m_f32MaxLooseWidth;
    auto itLoose = std::lower_bound(m_Loose.begin(), m_Loose.end(), f32LooseFrom,
                                    [this](u32 u32Loose, f32 f32Value) { return m_Extents[u32Loose].m_f32Min < f32Value; });
    for (; itLoose != m_Loose.end() && m_Extents[*itLoose].m_f32Min <= self.m_f32Max; ++itLoose)
    {
        const Extent& other = m_Extents[*itLoose];
        if (other.m_f32Max >= self.m_f32Min)
        {
            Offer(u32After, *itLoose);
        }
    }
    for (const CLevelObject* pContact : self.m_pObject->m_ContactList)
    {
        Offer(u32After, IndexOf(pContact));
    }
    std::sort(m_Found.begin(), m_Found.end());
    m_Found.erase(std::unique(m_Found.begin(), m_Found.end()), m_Found.end());
    return m_Found;
}

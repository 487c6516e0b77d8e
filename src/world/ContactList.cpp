/*
 * Finds and erases contacts by pointer value, scanning the array linearly.
 */
#include "world/ContactList.h"

bool CContactList::Contains(const CLevelObject* pObject) const
{
    return std::find(m_Objects.begin(), m_Objects.end(), pObject) != m_Objects.end();
}

void CContactList::remove(const CLevelObject* pObject)
{
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), pObject), m_Objects.end());
}

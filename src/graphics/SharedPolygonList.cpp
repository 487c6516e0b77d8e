/*
 * A copy-on-write list: copies share one list until Edit, which first copies it if another holder
 * still shares it.
 */
#include "graphics/SharedPolygonList.h"

#include <utility>

CSharedPolygonList& CSharedPolygonList::operator=(PolygonList polygons)
{
    m_pList = std::make_shared<PolygonList>(std::move(polygons));
    return *this;
}

const PolygonList& CSharedPolygonList::Get() const
{
    // A null pointer reads as empty, so reading never allocates.
    static const PolygonList s_Empty;
    return m_pList ? *m_pList : s_Empty;
}

PolygonList& CSharedPolygonList::Edit()
{
    if (!m_pList)
    {
        m_pList = std::make_shared<PolygonList>();
    }
    else if (m_pList.use_count() > 1)
    {
        m_pList = std::make_shared<PolygonList>(*m_pList);
    }
    return *m_pList;
}

#pragma once
// A display object's world polygons, shared among its copies until one of
// them changes its own. A level keeps pools of copies (shots, the enemies of
// spawn points) made from one template, whose polygons were placed once when
// the template was read: each copy holding its own list of a figure's
// triangles would cost tens of kilobytes a copy for triangles no copy reads.
//
// Reading never copies. Edit(), push_back and resize give the caller a list of
// its own first when other copies share it.

#include "graphics/Polygon.h"

#include <memory>

class CSharedPolygonList
{
public:
    CSharedPolygonList() = default;
    CSharedPolygonList& operator=(PolygonList polygons);

    const PolygonList& Get() const;
    operator const PolygonList&() const { return Get(); }
    size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    PolygonList::const_iterator begin() const { return Get().begin(); }
    PolygonList::const_iterator end() const { return Get().end(); }
    const Polygon& operator[](size_t index) const { return Get()[index]; }

    // The list to change in place, no longer shared with any copy.
    PolygonList& Edit();
    void push_back(const Polygon& polygon) { Edit().push_back(polygon); }
    void resize(size_t count) { Edit().resize(count); }
    // Lets go of the list; the memory goes with the last copy to let go.
    void Free() { m_pList.reset(); }

    // Whether both read the one list (for tests and measurements).
    bool SharesWith(const CSharedPolygonList& other) const { return m_pList && m_pList == other.m_pList; }

private:
    std::shared_ptr<PolygonList> m_pList;
};

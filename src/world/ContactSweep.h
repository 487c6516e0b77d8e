#pragma once
// The broad phase of the level's contact dispatch. Every object of the live
// list is tested against each object listed after it; the sweep finds,
// for the object being dispatched, the later objects whose bounding
// spheres can reach it along world x, so that the exact test runs on a few
// pairs instead of all of them, in the same order.
//
// An object's extent is taken when the frame's dispatch begins, and again
// whenever it may have moved: after its own update and after every contact
// it takes part in. An object measured again before the dispatch reaches it
// leaves the order taken at Begin for a second one, kept in order as it
// changes, among the objects appended during the dispatch: a crowd whose
// contacts push many objects each frame is still searched, not scanned. A
// pair already in contact is always offered, so that a contact ends when
// the two part, whatever the distance.

#include "core/Types.h"

#include <cstddef>
#include <list>
#include <vector>

class CLevelObject;

class CContactSweep
{
public:
    // Room for a list of as many objects, so that a list growing up to it
    // allocates nothing.
    void Reserve(size_t count);
    // Takes the objects of the list in order; nothing is allocated once the
    // buffers have grown to the list's size.
    void Begin(const std::list<CLevelObject*>& objects);
    // Takes in the objects appended to the list since Begin or the last call.
    void TakeAppended(const std::list<CLevelObject*>& objects);
    // The dispatch has reached the object at the index: it and those before
    // it are never offered again.
    void Reach(u32 u32Index) { m_u32Reached = u32Index; }
    // Measures the object anew (it may have moved).
    void Moved(CLevelObject* pObject);
    // The indices, in list order, of the objects listed after u32After
    // (at or past u32Index) that can touch the object at u32Index.
    const std::vector<u32>& LaterNeighbours(u32 u32Index, u32 u32After);
    CLevelObject* Object(u32 u32Index) const { return m_Extents[u32Index].m_pObject; }

private:
    struct Extent
    {
        CLevelObject* m_pObject;
        f32 m_f32Min; // world x of the sphere's near and far sides
        f32 m_f32Max;
        bool m_bLoose; // measured after Begin: in the loose order, not the first
    };
    struct ObjectIndex
    {
        const CLevelObject* m_pObject;
        u32 m_u32Index;
    };

    static void Measure(Extent& extent);
    u32 IndexOf(const CLevelObject* pObject) const;
    void Offer(u32 u32After, u32 u32Later);
    // Into the loose order, measured as it is now.
    void InsertLoose(u32 u32Index);
    // Out of the loose order, where its measure as it stands put it.
    void EraseLoose(u32 u32Index);

    std::vector<Extent> m_Extents; // in list order
    std::vector<u32> m_ByMin;      // indices of the extents measured at Begin, by m_f32Min
    std::vector<f32> m_SortedMins; // their m_f32Min as measured at Begin, in that order
    std::vector<ObjectIndex> m_ByObject;
    std::vector<u32> m_Loose;      // indices of the extents measured since, by m_f32Min
    f32 m_f32MaxWidth = 0.0f;      // the widest extent in m_ByMin
    f32 m_f32MaxLooseWidth = 0.0f; // the widest extent ever in m_Loose since Begin
    std::vector<u32> m_Found;
    u32 m_u32Reached = 0;
};

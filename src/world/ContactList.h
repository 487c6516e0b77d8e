#pragma once
// The objects a level object is in contact with, newest first. A crowd
// starts and ends contacts every frame, so the entries sit in one array
// that keeps its room when they go: once each object has met as many
// neighbours at once as it will, no contact allocates. Every list, copies
// too (pools copy their objects from a template at load), comes with room
// for a few contacts, so that an object's first meetings in the middle of
// a level allocate nothing either.

#include <algorithm>
#include <initializer_list>
#include <vector>

class CLevelObject;

class CContactList
{
public:
    using const_iterator = std::vector<CLevelObject*>::const_iterator;

    // Contacts an object has at once, mostly: more grow the array once.
    static constexpr size_t ROOM = 8;

    CContactList() { m_Objects.reserve(ROOM); }
    CContactList(std::initializer_list<CLevelObject*> objects) : CContactList() { m_Objects.assign(objects); }
    CContactList(const CContactList& other) : CContactList() { m_Objects.assign(other.begin(), other.end()); }
    CContactList& operator=(const CContactList& other)
    {
        m_Objects.assign(other.begin(), other.end());
        return *this;
    }

    const_iterator begin() const { return m_Objects.begin(); }
    const_iterator end() const { return m_Objects.end(); }
    size_t size() const { return m_Objects.size(); }
    bool empty() const { return m_Objects.empty(); }
    CLevelObject* front() const { return m_Objects.front(); }
    bool Contains(const CLevelObject* pObject) const;

    void push_front(CLevelObject* pObject) { m_Objects.insert(m_Objects.begin(), pObject); }
    void push_back(CLevelObject* pObject) { m_Objects.push_back(pObject); }
    // Every entry of the object, the others in their order.
    void remove(const CLevelObject* pObject);
    template <class TPredicate>
    void remove_if(TPredicate predicate)
    {
        m_Objects.erase(std::remove_if(m_Objects.begin(), m_Objects.end(), predicate), m_Objects.end());
    }
    void clear() { m_Objects.clear(); }

private:
    std::vector<CLevelObject*> m_Objects;
};

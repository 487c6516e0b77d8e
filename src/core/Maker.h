#pragma once
// Factories by class name. Scripts name the class of events, triggers, AI
// modules and particle initializers and effectors; each concrete class has
// one maker, which registers the class name in its family's map before the
// entry point runs. Make turns a name into a new object; an object's own
// maker copies it, so that copies can be copied again.

#include <map>
#include <memory>
#include <string>

template <class T>
class CMaker
{
public:
    typedef std::map<std::string, CMaker<T>*> MakerMap;

    explicit CMaker(const std::string& className)
    {
        // Created by the first maker to register, whatever order the units
        // run their static initialisers in; the first maker of a name wins.
        if (!s_pMakers)
        {
            s_pMakers = std::make_unique<MakerMap>();
        }
        s_pMakers->emplace(className, this);
    }

    // Makers live until exit and leave their map entry in place.
    virtual ~CMaker() = default;

    virtual T* Create() = 0;
    virtual T* Clone(T* pPrototype) = 0;

    // A new object of the named class (the name compared exactly), owned by
    // the caller; null when no maker has that name, so that the caller can
    // report it with its own position in the script.
    static T* Make(const std::string& className)
    {
        if (!s_pMakers)
        {
            return nullptr;
        }
        typename MakerMap::iterator it = s_pMakers->find(className);
        if (it == s_pMakers->end())
        {
            return nullptr;
        }
        T* pObject = it->second->Create();
        pObject->m_pMaker = it->second;
        return pObject;
    }

    // Constant-initialised, so registration may run before this unit's own
    // static initialisers.
    static std::unique_ptr<MakerMap> s_pMakers;
};

template <class T>
std::unique_ptr<typename CMaker<T>::MakerMap> CMaker<T>::s_pMakers;

// The first base of each family's base class: which maker made the object.
template <class T>
class CMakeableObject
{
public:
    CMaker<T>* m_pMaker = nullptr;
};

// The maker of one concrete class: Create default-constructs it, Clone copies
// a prototype with the class's copy constructor, keeping the prototype's maker.
template <class TFamily, class TClass>
class CClassMaker : public CMaker<TFamily>
{
public:
    explicit CClassMaker(const std::string& className) : CMaker<TFamily>(className) {}

    TFamily* Create() override { return new TClass; }

    TFamily* Clone(TFamily* pPrototype) override
    {
        return new TClass(*static_cast<TClass*>(pPrototype));
    }
};

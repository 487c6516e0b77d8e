#pragma once
// The owner of every script-defined object. Assets are filed in buckets, one
// per most derived class, newest first; look-ups go by class, then by name
// ignoring case. Assets are deleted by lifetime class when a level is left
// and at shutdown, and all of them when the registry itself goes.

#include "core/Asset.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/Types.h"

#include <cstdio>
#include <list>
#include <string>
#include <typeinfo>
#include <vector>

// The name under which a class is filed and shown in messages: "class "
// followed by the class name, as in "class CTexture".
std::string AssetTypeName(const std::type_info& type);

template <class T>
const std::string& AssetTypeName()
{
    static const std::string s_TypeName = AssetTypeName(typeid(T));
    return s_TypeName;
}

struct AssetBucket
{
    std::string m_TypeName;
    std::list<CAsset*> m_Assets;
};

class CAssetRegistry
{
public:
    CAssetRegistry() = default;
    CAssetRegistry(const CAssetRegistry&) = delete;
    CAssetRegistry& operator=(const CAssetRegistry&) = delete;
    ~CAssetRegistry();

    void AddAsset(CAsset* pAsset);
    AssetBucket* FindTypeBucket(const std::string& typeName);
    // As above; with the fatal flag a class without assets ends the program.
    AssetBucket* FindTypeBucket(const std::string& typeName, bool bFatal);
    void ReleaseAssets(u32 u32Mask);
    void Clear();

    // Changes whenever an asset is added or deleted: a holder of a looked-up
    // asset need look again only when it differs from the one it looked at.
    u64 GetVersion() const { return m_u64Version; }

    // Look-ups by name pass over the assets whose lifetime class shares a
    // bit with the mask, as if they were not filed: what outlives a level
    // reads with the "level" class hidden, and never holds what a level
    // change frees.
    void SetHiddenLifetimes(u32 u32Mask) { m_u32HiddenLifetimes = u32Mask; }
    u32 GetHiddenLifetimes() const { return m_u32HiddenLifetimes; }

private:
    std::list<AssetBucket> m_Buckets;
    u64 m_u64Version = 0;
    u32 m_u32HiddenLifetimes = 0;
};

extern CAssetRegistry g_AssetRegistry;

// The asset of class T with the name, compared ignoring case; the newest of
// several that the registry does not hide. With the fatal flag a failed
// look-up ends the program.
template <class T>
void FindAsset(CAssetRegistry& registry, const std::string& name, T*& pResult, bool bFatal)
{
    pResult = nullptr;
    const std::string& typeName = AssetTypeName<T>();
    AssetBucket* pBucket = registry.FindTypeBucket(typeName, bFatal);
    if (!pBucket)
    {
        return;
    }
    for (CAsset* pAsset : pBucket->m_Assets)
    {
        if ((pAsset->m_eAssetType & registry.GetHiddenLifetimes()) == 0 &&
            CDataBuffer::CompareToken(pAsset->m_Name.c_str(), name.c_str()))
        {
            pResult = static_cast<T*>(pAsset);
            return;
        }
    }
    if (bFatal)
    {
        FatalError("Unable to find asset \"%s\" of type <%s>", name.c_str(), typeName.c_str());
    }
}

template <class T>
void FindAsset(CAssetRegistry& registry, const char* name, T*& pResult, bool bFatal)
{
    FindAsset<T>(registry, std::string(name ? name : ""), pResult, bFatal);
}

// Every block of the file becomes a new T, filed before it reads anything.
template <class T>
void LoadAssetFile(const char* fileName, CAssetRegistry& registry)
{
    CDataBuffer buffer;
    if (!buffer.Load(fileName, g_ScriptSeparators, g_ScriptSingleCharTokens))
    {
        FatalError("Unable to initialize data buffer '%s'", fileName ? fileName : "");
    }
    while (!buffer.m_bEnd)
    {
        T* pAsset = new T;
        registry.AddAsset(pAsset);
        if (!pAsset->Init(buffer))
        {
            FatalError("Unable to intialize object \"%s\" of type \"%s\"\n\n%s", pAsset->m_Name.c_str(),
                       AssetTypeName<T>().c_str(), buffer.GetErrorInfo());
        }
    }
    buffer.Release();
}

// Appends every asset of class T, newest first, after what the list holds.
template <class T>
void CollectAssets(CAssetRegistry& registry, std::vector<T*>& list, bool bFatal)
{
    AssetBucket* pBucket = registry.FindTypeBucket(AssetTypeName<T>(), bFatal);
    if (!pBucket)
    {
        return;
    }
    for (CAsset* pAsset : pBucket->m_Assets)
    {
        list.push_back(static_cast<T*>(pAsset));
    }
}

// A name for an object made without one: the type name and T's own counter.
template <class T>
void MakeDefaultName(std::string& name)
{
    static int s_Counter = 0;
    char text[256];
    std::snprintf(text, sizeof(text), "%s %d", AssetTypeName<T>().c_str(), s_Counter);
    ++s_Counter;
    name = text;
}

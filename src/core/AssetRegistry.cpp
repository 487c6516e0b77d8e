/*
 * Files every asset in a bucket for its most derived class and deletes assets by lifetime class.
 * AddAsset names the object's dynamic class and puts it at the front of its bucket, making the
 * bucket first at the front when it is missing, so look-ups that walk from the front meet the
 * newest asset first. ReleaseAssets deletes the assets whose lifetime class shares a bit with the
 * mask and drops the buckets it empties. Clear deletes them all. Each add and delete changes the
 * version that holders compare.
 */
#include "core/AssetRegistry.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

// g_AssetRegistry is built with the other engine globals, in their order (app/EngineGlobals.cpp).

std::string AssetTypeName(const std::type_info& type)
{
    int status = 0;
    // The demangled name is held with std::free, which releases the buffer that __cxa_demangle
    // allocates. When demangling fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return std::string("class ") + (status == 0 && demangled ? demangled.get() : type.name());
}

CAssetRegistry::~CAssetRegistry()
{
    Clear();
}

void CAssetRegistry::AddAsset(CAsset* pAsset)
{
    // CAsset is polymorphic, so typeid gives the most derived class, and pAsset must not be null.
    const std::string typeName = AssetTypeName(typeid(*pAsset));
    AssetBucket* pBucket = FindTypeBucket(typeName);
    if (!pBucket)
    {
        m_Buckets.push_front(AssetBucket{typeName, {}});
        pBucket = &m_Buckets.front();
    }
    pBucket->m_Assets.push_front(pAsset);
    ++m_u64Version;
}

AssetBucket* CAssetRegistry::FindTypeBucket(const std::string& typeName)
{
    for (AssetBucket& bucket : m_Buckets)
    {
        if (bucket.m_TypeName == typeName)
        {
            return &bucket;
        }
    }
    return nullptr;
}

AssetBucket* CAssetRegistry::FindTypeBucket(const std::string& typeName, bool bFatal)
{
    AssetBucket* pBucket = FindTypeBucket(typeName);
    if (!pBucket && bFatal)
    {
        FatalError("No assets of type <%s> are currently stored", typeName.c_str());
    }
    return pBucket;
}

void CAssetRegistry::ReleaseAssets(u32 u32Mask)
{
    for (auto itBucket = m_Buckets.begin(); itBucket != m_Buckets.end();)
    {
        std::list<CAsset*>& assets = itBucket->m_Assets;
        for (auto it = assets.begin(); it != assets.end();)
        {
            if ((*it)->m_eAssetType & u32Mask)
            {
                delete *it;
                it = assets.erase(it);
                ++m_u64Version;
            }
            else
            {
                ++it;
            }
        }
        // An emptied bucket is erased. A later look-up for that class then finds no bucket, and a
        // fatal one ends the program.
        itBucket = assets.empty() ? m_Buckets.erase(itBucket) : std::next(itBucket);
    }
}

void CAssetRegistry::Clear()
{
    for (AssetBucket& bucket : m_Buckets)
    {
        while (!bucket.m_Assets.empty())
        {
            CAsset* pAsset = bucket.m_Assets.front();
            bucket.m_Assets.pop_front();
            delete pAsset;
        }
    }
    m_Buckets.clear();
    ++m_u64Version;
}

/*
 * Reads an "octree" block that names a display object and a depth, then turns that object's
 * world-space triangles into one root cube that points at all of them. Init reads and checks the
 * block, and Build, called after it, finds the object by name and fills the root.
 */
#include "world/Octree.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "graphics/DisplayObject3D.h"

#include <algorithm>
#include <limits>

COctree::COctree()
{
    COctree::Clear();
}

bool COctree::Clear()
{
    m_u32Depth = 0;
    return CStdInterface::Clear();
}

// Only the flags are reset here; the depth, the names and the root node are kept.
bool COctree::Release()
{
    return CStdInterface::Clear();
}

bool COctree::Init(CDataBuffer& buffer)
{
    if (m_bInit)
    {
        return false;
    }
    // This runs before reading, so a block without "depth" leaves the depth at 0.
    Clear();
    if (!ReadBlock(buffer, "octree"))
    {
        return false;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool COctree::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("do3d"))
    {
        m_DisplayObjectName = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("depth"))
    {
        m_u32Depth = buffer.GetU32();
        return true;
    }
    return CAsset::ParseKeywords(buffer);
}

bool COctree::VerifyParsedData()
{
    if (m_DisplayObjectName.empty())
    {
        FatalError("COctree::VerifyParsedData - No do3d set for: %s", m_Name.c_str());
    }
    return CAsset::VerifyParsedData();
}

void COctree::Build()
{
    CDisplayObject3D* pObject = nullptr;
    FindAsset<CDisplayObject3D>(g_AssetRegistry, m_DisplayObjectName, pObject, true);

    const f32 f32Huge = std::numeric_limits<f32>::max();
    D3DXVECTOR3 vMin(f32Huge, f32Huge, f32Huge);
    D3DXVECTOR3 vMax(-f32Huge, -f32Huge, -f32Huge);
    // The root is emptied first, so building again does not hold each triangle twice.
    m_Root.m_Polygons.clear();
    for (const Polygon& polygon : pObject->m_WorldPolygons)
    {
        m_Root.m_Polygons.push_back(&polygon);
        for (const D3DXVECTOR3& vCorner : polygon.m_Vertices)
        {
            vMin = D3DXVECTOR3(std::min(vMin.x, vCorner.x), std::min(vMin.y, vCorner.y), std::min(vMin.z, vCorner.z));
            vMax = D3DXVECTOR3(std::max(vMax.x, vCorner.x), std::max(vMax.y, vCorner.y), std::max(vMax.z, vCorner.z));
        }
    }
    // With no triangles the result is an empty cube at the origin, not one spanning the infinite
    // start values.
    if (m_Root.m_Polygons.empty())
    {
        m_Root.m_vCentre = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        m_Root.m_f32HalfSize = 0.0f;
        return;
    }
    // A cube, so its side spans the box's widest reach on any axis.
    m_Root.m_vCentre = (vMin + vMax) * 0.5f;
    // These are the highest and lowest values over all three axes, so the side is at least the
    // widest axis span, and the cube on the box's centre covers the box. For x 0..10, y 100..102
    // and z 0..2 they are 102 and 0, which gives a half size of 51.
    const f32 f32Highest = std::max({vMax.x, vMax.y, vMax.z});
    const f32 f32Lowest = std::min({vMin.x, vMin.y, vMin.z});
    m_Root.m_f32HalfSize = (f32Highest - f32Lowest) * 0.5f;
}

#pragma once
// A space partition over the world-space triangles of one 3D display object:
//
//     octree <name> { asset_type level  do3d LevelMesh  depth 4 }
//
// Build makes a single root node, a cube around every triangle of the
// object; it does not subdivide, and the depth is kept for a subdivision
// that nothing asks for. No script, directive or factory makes an octree.

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "graphics/Polygon.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <string>
#include <vector>

class COctree : public CStdInterface, public CAsset
{
public:
    // A cube of space and the triangles that lie in it.
    struct Node
    {
        D3DXVECTOR3 m_vCentre{0.0f, 0.0f, 0.0f};
        f32 m_f32HalfSize = 0.0f;
        std::vector<const Polygon*> m_Polygons; // the display object's own
    };

    COctree();

    // The depth to 0 and both flags off; the node and the names stay.
    bool Clear() override;
    bool Release() override;

    bool Init(CDataBuffer& buffer) override;
    // "do3d" and "depth", then the asset keywords.
    bool ParseKeywords(CDataBuffer& buffer) override;
    // A "do3d" first, then the asset checks.
    bool VerifyParsedData() override;

    // The root node over the named display object's triangles, which must
    // stay where they are while the node is read.
    void Build();

    std::string m_DisplayObjectName;
    u32 m_u32Depth;
    Node m_Root;
};

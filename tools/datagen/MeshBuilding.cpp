/*
 * Builds geometry by appending to a MeshData's parallel arrays: AddVertex grows positions and
 * texture coordinates together, and AddFace grows faces, face normals and face materials together,
 * so each stays index-aligned. AddBox builds on AddPrism, which builds on AddEnds, and each shape
 * builder that returns a value returns the index of its first added vertex. Colour and Glowing
 * make materials, and WriteStatic puts a finished mesh in a single identity frame through
 * CXFileWriter.
 */
#include "datagen/MeshBuilding.h"

#include <cmath>

namespace xgen
{
namespace
{
Vec3 Sub(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Normalised(const Vec3& v)
{
    const float fLength = std::sqrt(Dot(v, v));
    return {v.x / fLength, v.y / fLength, v.z / fLength};
}
} // namespace

unsigned AddVertex(MeshData& mesh, float x, float y, float z)
{
    mesh.m_Positions.push_back({x, y, z});
    // The v coordinate runs against y: a vertex at x = 32, y = 64 gets (0.5, -1).
    mesh.m_TexCoords.push_back({x / 64.0f, -y / 64.0f});
    // The index of the vertex just pushed, which faces use to refer to it.
    return static_cast<unsigned>(mesh.m_Positions.size() - 1);
}

void AddFace(MeshData& mesh, std::vector<unsigned> face, const Vec3& outwards, const MaterialOf& materialOf)
{
    const Vec3& a = mesh.m_Positions[face[0]];
    // The normal comes from the first three corners, so a face is taken to be flat. For corners
    // (0,0,0), (1,0,0), (0,1,0) it is (0,0,1).
    Vec3 normal = Normalised(Cross(Sub(mesh.m_Positions[face[1]], a), Sub(mesh.m_Positions[face[2]], a)));
    // With outwards (0,0,-1) the dot product is -1, so the corner order is reversed and the normal
    // flipped to (0,0,-1).
    if (Dot(normal, outwards) < 0.0f)
    {
        face = std::vector<unsigned>(face.rbegin(), face.rend());
        normal = {-normal.x, -normal.y, -normal.z};
    }
    mesh.m_Faces.push_back(face);
    mesh.m_FaceNormals.push_back(normal);
    // The material is picked after any flip, so from the outward normal.
    mesh.m_FaceMaterials.push_back(materialOf(normal));
}

unsigned AddEnds(MeshData& mesh, const Profile& profile, float z0, float z1, const MaterialOf& materialOf)
{
    // Taken before any vertex is added: the front ring is u32First to u32First+n-1 and the back
    // ring follows from u32First+n, the layout AddPrism's side faces index into.
    const unsigned u32First = static_cast<unsigned>(mesh.m_Positions.size());
    std::vector<unsigned> front;
    std::vector<unsigned> back;
    for (const auto& point : profile)
    {
        front.push_back(AddVertex(mesh, point[0], point[1], z0));
    }
    for (const auto& point : profile)
    {
        back.push_back(AddVertex(mesh, point[0], point[1], z1));
    }
    AddFace(mesh, front, {0, 0, -1}, materialOf);
    AddFace(mesh, back, {0, 0, 1}, materialOf);
    return u32First;
}

unsigned AddPrism(MeshData& mesh, const Profile& profile, float z0, float z1, const MaterialOf& materialOf)
{
    const unsigned u32First = AddEnds(mesh, profile, z0, z1, materialOf);
    const unsigned n = static_cast<unsigned>(profile.size());
    float cx = 0.0f;
    float cy = 0.0f;
    for (const auto& point : profile)
    {
        // The centroid of the profile's points. For a square (0,0),(0,2),(2,2),(2,0) it is (1,1),
        // and the first edge's midpoint (0,1) minus it gives outwards (-1,0,0).
        cx += point[0] / static_cast<float>(n);
        cy += point[1] / static_cast<float>(n);
    }
    for (unsigned i = 0; i < n; ++i)
    {
        const unsigned j = (i + 1) % n;
        const Vec3 outwards = {(profile[i][0] + profile[j][0]) / 2 - cx, (profile[i][1] + profile[j][1]) / 2 - cy, 0};
        // Point i at z0, i at z1, j at z1, j at z0; AddFace turns the order to face outwards.
        AddFace(mesh, {u32First + i, u32First + n + i, u32First + n + j, u32First + j}, outwards, materialOf);
    }
    return u32First;
}

unsigned AddBox(MeshData& mesh, const Vec3& low, const Vec3& high, const MaterialOf& materialOf)
{
    return AddPrism(mesh, {{low.x, low.y}, {low.x, high.y}, {high.x, high.y}, {high.x, low.y}}, low.z, high.z,
                    materialOf);
}

unsigned AddOutlinedBox(MeshData& mesh, const Vec3& low, const Vec3& high, unsigned u32Material, bool bLined)
{
    const unsigned u32First = static_cast<unsigned>(mesh.m_Positions.size());
    const float corners[2][3] = {{low.x, low.y, low.z}, {high.x, high.y, high.z}};
    // Each face lies across two axes u and v at one end of the third.
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        const int u = (nAxis + 1) % 3;
        const int v = (nAxis + 2) % 3;
        for (int nEnd = 0; nEnd < 2; ++nEnd)
        {
            std::vector<unsigned> face;
            for (const auto& corner : {std::array<int, 2>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
            {
                float point[3];
                // For nAxis 0, u is y and v is z, so the face lies at x = low.x or high.x and its
                // corners vary y and z.
                point[nAxis] = corners[nEnd][nAxis];
                point[u] = corners[corner[0]][u];
                point[v] = corners[corner[1]][v];
                face.push_back(AddVertex(mesh, point[0], point[1], point[2]));
                // Overwrites the planar coordinates AddVertex gave, which is possible because no
                // vertex is shared between faces.
                mesh.m_TexCoords.back() = bLined ? std::array<float, 2>{static_cast<float>(corner[0]),
                                                                         static_cast<float>(corner[1])}
                                                 : std::array<float, 2>{0.5f, 0.5f};
            }
            const float fOut = nEnd ? 1.0f : -1.0f;
            const Vec3 outwards = {nAxis == 0 ? fOut : 0.0f, nAxis == 1 ? fOut : 0.0f, nAxis == 2 ? fOut : 0.0f};
            AddFace(mesh, face, outwards, Always(u32Material));
        }
    }
    return u32First;
}

void AddOutline(MeshData& mesh, const Profile& outline, float z0, float z1, const MaterialOf& materialOf)
{
    // An outline of n points gives n-1 faces; one with fewer than two points adds nothing.
    for (size_t i = 0; i + 1 < outline.size(); ++i)
    {
        const auto& a = outline[i];
        const auto& b = outline[i + 1];
        const unsigned u32Corner = AddVertex(mesh, a[0], a[1], z0);
        AddVertex(mesh, a[0], a[1], z1);
        AddVertex(mesh, b[0], b[1], z1);
        AddVertex(mesh, b[0], b[1], z0);
        // Outwards is to the left of the way along the outline.
        AddFace(mesh, {u32Corner, u32Corner + 1, u32Corner + 2, u32Corner + 3}, {a[1] - b[1], b[0] - a[0], 0},
                materialOf);
    }
}

MaterialOf Always(unsigned u32Material)
{
    return [u32Material](const Vec3&) { return u32Material; };
}

Material Colour(float r, float g, float b, float fPower)
{
    Material material;
    material.m_fColor[0] = r;
    material.m_fColor[1] = g;
    material.m_fColor[2] = b;
    material.m_fColor[3] = 1.0f;
    material.m_fPower = fPower;
    return material;
}

Material Glowing(float r, float g, float b, float fGlow)
{
    Material material = Colour(r, g, b);
    // The glow is a share of the colour: r = 0.45 with fGlow 0.4 gives 0.18.
    material.m_fEmissive[0] = r * fGlow;
    material.m_fEmissive[1] = g * fGlow;
    material.m_fEmissive[2] = b * fGlow;
    return material;
}

bool WriteStatic(const std::filesystem::path& path, const char* pFrame, const MeshData& mesh)
{
    CXFileWriter writer;
    writer.BeginFrame(pFrame, Identity());
    writer.Mesh(mesh);
    writer.EndFrame();
    return writer.Save(path);
}
} // namespace xgen

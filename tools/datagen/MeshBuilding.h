#pragma once
// The pieces every generated mesh is built from: vertices with planar
// texture coordinates, flat faces turned to face outwards, prisms over a
// convex profile, boxes, plain coloured materials, and a file of one static
// mesh.

#include "datagen/XFileWriter.h"

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

namespace xgen
{
// Picks a face's material from its normal.
typedef std::function<unsigned(const Vec3& normal)> MaterialOf;

// A polygon in the xy plane, its points in order.
typedef std::vector<std::array<float, 2>> Profile;

// Adds a vertex and its planar texture coordinates (a texture repeats
// every 64 units).
unsigned AddVertex(MeshData& mesh, float x, float y, float z);

// Adds a flat face, its corners turned so that it faces along outwards
// (clockwise seen from that side, as the device's front faces are).
void AddFace(MeshData& mesh, std::vector<unsigned> face, const Vec3& outwards, const MaterialOf& materialOf);

// The two ends of a prism: the profile (a convex polygon in the xy plane)
// at z0, facing -z, and at z1, facing +z. Returns the first vertex: the
// profile's points at z0, then at z1.
unsigned AddEnds(MeshData& mesh, const Profile& profile, float z0, float z1, const MaterialOf& materialOf);

// A whole prism: its ends and a side face along every edge of the profile.
unsigned AddPrism(MeshData& mesh, const Profile& profile, float z0, float z1, const MaterialOf& materialOf);

unsigned AddBox(MeshData& mesh, const Vec3& low, const Vec3& high, const MaterialOf& materialOf);

// A box whose six faces each have four corners of their own, with texture
// coordinates from 0 to 1 across the face: the skinned effect draws a dark
// line along every edge of such a face. A box without lines has 0.5 at
// every corner. Returns the first of its 24 vertices.
unsigned AddOutlinedBox(MeshData& mesh, const Vec3& low, const Vec3& high, unsigned u32Material, bool bLined);

// The strip of faces from z0 to z1 along an open outline in the xy plane,
// each facing to the left of the way along it.
void AddOutline(MeshData& mesh, const Profile& outline, float z0, float z1, const MaterialOf& materialOf);

MaterialOf Always(unsigned u32Material);

Material Colour(float r, float g, float b, float fPower = 0.0f);
// The camera's light lights the faces towards the viewer and a level's sun
// from above the floor tops, but walls facing away from the sun get neither
// and would turn black: a material that glows with this share of its own
// colour whatever the light.
Material Glowing(float r, float g, float b, float fGlow);

// A file of one frame that holds the mesh.
bool WriteStatic(const std::filesystem::path& path, const char* pFrame, const MeshData& mesh);
} // namespace xgen

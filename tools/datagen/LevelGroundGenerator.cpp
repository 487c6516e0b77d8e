#include "datagen/LevelGroundGenerator.h"

#include "datagen/MeshBuilding.h"

#include <vector>

using namespace xgen;

namespace
{
// A level's ground is laid along x with its path at z = 0, every floor 120
// units deep (z from -60 to 60) and reaching down to y = -200, deep enough
// that the ground fills the bottom of the view wherever the camera follows
// the player. It is given as stretches of floor from left to right: the top
// runs in a straight line from (x0, y0) to (x1, y1). Where a stretch starts
// at the end of the one before, a wall joins them when their heights
// differ; elsewhere there is a gap with nothing to stand on.
struct Stretch
{
    float x0, y0, x1, y1;
};

constexpr float GROUND_BOTTOM = -200.0f;
constexpr float FLOOR_NEAR = -60.0f;
constexpr float FLOOR_FAR = 60.0f;

// Floor tops take the first material, faces towards the viewer and away
// from it the second, walls and slopes too steep to stand on the third; what
// stands far behind the way the fourth.
enum EGroundMaterial : unsigned
{
    TOP,
    FRONT,
    SIDE,
    FAR,
};

unsigned GroundMaterial(const Vec3& normal)
{
    if (normal.y > 0.5f)
    {
        return TOP;
    }
    return normal.z > 0.5f || normal.z < -0.5f ? FRONT : SIDE;
}

void AddPoint(Profile& outline, float x, float y)
{
    // A wall of no height would be a face without an area.
    if (outline.empty() || outline.back()[0] != x || outline.back()[1] != y)
    {
        outline.push_back({x, y});
    }
}

// The stretches' faces towards the viewer and away from it, one piece a
// stretch, and the outline of each run of joined stretches: only faces that
// can be seen, none between two pieces.
void AddGround(MeshData& mesh, const std::vector<Stretch>& stretches)
{
    Profile outline;
    for (size_t i = 0; i < stretches.size(); ++i)
    {
        const Stretch& s = stretches[i];
        AddEnds(mesh, {{s.x0, GROUND_BOTTOM}, {s.x0, s.y0}, {s.x1, s.y1}, {s.x1, GROUND_BOTTOM}}, FLOOR_NEAR, FLOOR_FAR,
                GroundMaterial);
        if (outline.empty())
        {
            AddPoint(outline, s.x0, GROUND_BOTTOM);
        }
        AddPoint(outline, s.x0, s.y0);
        AddPoint(outline, s.x1, s.y1);
        const bool bJoined = i + 1 < stretches.size() && stretches[i + 1].x0 == s.x1;
        if (!bJoined)
        {
            AddPoint(outline, s.x1, GROUND_BOTTOM);
            AddOutline(mesh, outline, FLOOR_NEAR, FLOOR_FAR, GroundMaterial);
            outline.clear();
        }
    }
}

// Every level's path starts and ends inside a wall, so that nothing walks
// off either end of it: the wall's face, a little way along the path, is a
// wall of the path's.

// --- Tiny -----------------------------------------------------------------------------
//
// A short floor between two walls, by world x (the path runs along +x from
// x = 10 to x = 390):
//
//   x -300 ..  -20  the ground outside, at y = 0
//   x  -20 ..   20  the start wall, up to y = 300
//   x   20 ..  380  the floor, at y = 0
//   x  380 ..  420  the end wall, up to y = 300
//   x  420 ..  700  the ground outside, at y = 0

MeshData TinyMesh()
{
    MeshData mesh;
    mesh.m_Name = "Tiny";
    mesh.m_Materials = {Colour(0.3f, 0.7f, 0.25f), Colour(0.5f, 0.35f, 0.2f), Glowing(0.45f, 0.45f, 0.5f, 0.4f)};
    AddGround(mesh, {
                        {-300, 0, -20, 0},
                        {-20, 300, 20, 300},
                        {20, 0, 380, 0},
                        {380, 300, 420, 300},
                        {420, 0, 700, 0},
                    });
    return mesh;
}

// --- Heights --------------------------------------------------------------------------
//
// A climb up a mountainside, by world x (the path runs along +x from
// x = 10 to x = 2530):
//
//   x -700 ..  -20  the foot outside, at y = 0
//   x  -20 ..   20  the start wall, up to y = 300
//   x   20 ..  450  the foot, at y = 0
//   x  450 ..  650  a step up to y = 30
//   x  650 ..  900  a second step, y = 60
//   x  900 .. 1100  a slope up to y = 140
//   x 1100 .. 1500  the shelf, at y = 140
//   x 1500 .. 1600  a chasm, crossed by a lift that climbs to the ridge
//   x 1600 .. 1605  a lip at the ridge's edge, up to y = 215: it stops a
//                   player knocked back on the ridge short of the chasm,
//                   and the lift rises above it
//   x 1605 .. 2000  the ridge, at y = 200; its wall rises 75 above the lift
//   x 2000 .. 2500  the summit, at y = 280: a wall of 80 above the ridge,
//                   climbed by a second lift
//   x 2500 .. 2540  the end wall, up to y = 600
//
// Far behind the way, bluish peaks stand against the sky.

MeshData HeightsMesh()
{
    MeshData mesh;
    mesh.m_Name = "Heights";
    mesh.m_Materials = {Colour(0.55f, 0.85f, 0.35f), Colour(0.45f, 0.35f, 0.26f), Glowing(0.55f, 0.55f, 0.6f, 0.4f),
                        Colour(0.42f, 0.48f, 0.62f)};
    AddGround(mesh, {
                        {-700, 0, -20, 0},
                        {-20, 300, 20, 300},
                        {20, 0, 450, 0},
                        {450, 30, 650, 30},
                        {650, 60, 900, 60},
                        {900, 60, 1100, 140},
                        {1100, 140, 1500, 140},
                        {1600, 215, 1605, 215},
                        {1605, 200, 2000, 200},
                        {2000, 280, 2500, 280},
                        {2500, 600, 2540, 600},
                    });
    const std::vector<Profile> peaks = {
        {{-200, GROUND_BOTTOM}, {300, 520}, {800, GROUND_BOTTOM}},
        {{500, GROUND_BOTTOM}, {1150, 700}, {1800, GROUND_BOTTOM}},
        {{1500, GROUND_BOTTOM}, {2100, 820}, {2700, GROUND_BOTTOM}},
    };
    for (const Profile& peak : peaks)
    {
        AddPrism(mesh, peak, 300, 350, Always(FAR));
    }
    return mesh;
}

// The earth below the heights' ground, which the opening fly-by looks down
// past: a block from the ground's bottom far down, under the whole
// mountainside. It is only drawn, so that the ground's own triangles stay
// those its floors and walls are made from.
MeshData HeightsFootMesh()
{
    MeshData mesh;
    mesh.m_Name = "HeightsFoot";
    mesh.m_Materials = {Colour(0.45f, 0.35f, 0.26f)};
    AddBox(mesh, {-700, -1500, FLOOR_NEAR}, {2540, GROUND_BOTTOM, FLOOR_FAR}, Always(0));
    return mesh;
}

// --- Fortress -------------------------------------------------------------------------
//
// A fortress walked from its gate towards -x (the path runs from x = 1430
// to x = 10), by world x:
//
//   x 1420 .. 1460  the gate's wall behind the start, up to y = 300
//   x 1100 .. 1420  the outer yard, at y = 0
//   x 1000 .. 1100  a step up to y = 30
//   x  900 .. 1000  a second step, y = 60
//   x  820 ..  900  the moat: nothing to stand on
//   x   40 ..  820  the keep's court, at y = 60, where the boss waits
//   x    0 ..   40  the keep's end wall, up to y = 400
//
// Outside the gate and beyond the keep the ground runs on at y = 0. Behind
// the way a grey curtain wall with battlements runs the whole length, with
// a tower at either end.

MeshData FortressMesh()
{
    MeshData mesh;
    mesh.m_Name = "Fortress";
    // The walls behind the way glow a little as the ground's walls do: the
    // ends of the battlements and of the towers above the curtain wall face
    // along the way, where neither light reaches, and would otherwise stand
    // black against the sky.
    mesh.m_Materials = {Colour(0.8f, 0.76f, 0.65f), Colour(0.5f, 0.33f, 0.28f), Glowing(0.55f, 0.55f, 0.6f, 0.4f),
                        Glowing(0.45f, 0.45f, 0.52f, 0.4f)};
    AddGround(mesh, {
                        {-700, 0, 0, 0},
                        {0, 400, 40, 400},
                        {40, 60, 820, 60},
                        {900, 60, 1000, 60},
                        {1000, 30, 1100, 30},
                        {1100, 0, 1420, 0},
                        {1420, 300, 1460, 300},
                        {1460, 0, 2200, 0},
                    });
    const float wallNear = 90.0f;
    const float wallFar = 130.0f;
    AddBox(mesh, {0, GROUND_BOTTOM, wallNear}, {1460, 200, wallFar}, Always(FAR));
    for (float x = 130; x + 30 <= 1350; x += 60)
    {
        AddBox(mesh, {x, 200, wallNear}, {x + 30, 230, wallFar}, Always(FAR));
    }
    // The towers stand back from the curtain wall's face, so that below its
    // top their ends lie inside it: a tower standing out in front of it
    // showed the strip of its end between the two faces edge-on from the
    // path, a dark line from the battlements down to the floor.
    for (float x : {0.0f, 1340.0f})
    {
        AddBox(mesh, {x, GROUND_BOTTOM, wallNear + 10}, {x + 120, 320, wallFar + 20}, Always(FAR));
    }
    return mesh;
}
} // namespace

bool GenerateLevelGrounds(const std::filesystem::path& outDir)
{
    const std::filesystem::path meshes = outDir / "Meshes";
    return WriteStatic(meshes / "tinyground.x", "Tiny", TinyMesh()) &&
           WriteStatic(meshes / "heights.x", "Heights", HeightsMesh()) &&
           WriteStatic(meshes / "heightsfoot.x", "HeightsFoot", HeightsFootMesh()) &&
           WriteStatic(meshes / "fortress.x", "Fortress", FortressMesh());
}

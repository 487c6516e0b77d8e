#include "datagen/MeshGenerator.h"

#include "datagen/MeshBuilding.h"
#include "datagen/XFileWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace xgen;

namespace
{
constexpr unsigned TICKS_PER_SECOND = 4800;

// --- The player ---------------------------------------------------------------------
//
// A figure of boxes 48 units tall, standing on the origin and facing +z,
// its right side towards +x. Each box moves with one bone; where a leg
// bends, at the hip and at the knee, the faces that meet follow both bones
// half way, so the joint bends smoothly. The sword hangs from the right
// hand. A foot's bone sits on its sole, so that its height is the foot's
// height above the ground. Every box but the blade, too thin to carry one
// and stay a blade, has a dark line along the edges of its faces, like the
// sprites' border; the light trousers keep the legs from sinking into a dark
// ground.

struct Bone
{
    const char* m_pName;
    int m_s32Parent;
    Vec3 m_At; // in the bind pose, model space
};

const Bone BONES[] = {
    {"Bip01", -1, {0, 0, 0}},
    {"Bip01_Pelvis", 0, {0, 22, 0}},
    {"Bip01_Spine", 1, {0, 26, 0}},
    {"Bip01_Head", 2, {0, 40, 0}},
    {"Bip01_L_UpperArm", 2, {-7, 38, 0}},
    {"Bip01_L_Hand", 4, {-7, 28, 0}},
    {"Bip01_R_UpperArm", 2, {7, 38, 0}},
    {"Bip01_R_Hand", 6, {7, 28, 0}},
    {"Bip01_Prop", 7, {7, 24, 0}},
    {"Bip01_L_Thigh", 1, {-3, 22, 0}},
    {"Bip01_L_Calf", 9, {-3, 12, 0}},
    {"Bip01_L_Foot", 10, {-3, 0, 0}},
    {"Bip01_R_Thigh", 1, {3, 22, 0}},
    {"Bip01_R_Calf", 12, {3, 12, 0}},
    {"Bip01_R_Foot", 13, {3, 0, 0}},
};
constexpr int BONE_COUNT = static_cast<int>(sizeof(BONES) / sizeof(BONES[0]));

enum EPlayerMaterial : unsigned
{
    SKIN,
    SHIRT,
    TROUSERS,
    BOOTS,
    BLADE,
};

struct BodyPart
{
    const char* m_pBone;
    Vec3 m_Low;
    Vec3 m_High;
    EPlayerMaterial m_Material;
    // The bones that the top and the bottom face follow half way, if any.
    const char* m_pTopJoint = nullptr;
    const char* m_pBottomJoint = nullptr;
};

const BodyPart BODY[] = {
    {"Bip01_Head", {-4, 40, -4}, {4, 48, 4}, SKIN},
    {"Bip01_Spine", {-6, 26, -3}, {6, 40, 3}, SHIRT},
    {"Bip01_Pelvis", {-5, 21, -3}, {5, 26, 3}, TROUSERS},
    {"Bip01_L_UpperArm", {-9, 28, -2}, {-5, 38, 2}, SHIRT},
    {"Bip01_L_Hand", {-8.5f, 24, -1.5f}, {-5.5f, 28, 1.5f}, SKIN},
    {"Bip01_R_UpperArm", {5, 28, -2}, {9, 38, 2}, SHIRT},
    {"Bip01_R_Hand", {5.5f, 24, -1.5f}, {8.5f, 28, 1.5f}, SKIN},
    {"Bip01_Prop", {6.5f, 6, -0.5f}, {7.5f, 23, 0.5f}, BLADE},
    {"Bip01_L_Thigh", {-5, 12, -2.5f}, {-1, 22, 2.5f}, TROUSERS, "Bip01_Pelvis", "Bip01_L_Calf"},
    {"Bip01_L_Calf", {-5, 4, -2.5f}, {-1, 12, 2.5f}, TROUSERS, "Bip01_L_Thigh"},
    {"Bip01_L_Foot", {-5, 0, -2.5f}, {-1, 4, 5}, BOOTS},
    {"Bip01_R_Thigh", {1, 12, -2.5f}, {5, 22, 2.5f}, TROUSERS, "Bip01_Pelvis", "Bip01_R_Calf"},
    {"Bip01_R_Calf", {1, 4, -2.5f}, {5, 12, 2.5f}, TROUSERS, "Bip01_R_Thigh"},
    {"Bip01_R_Foot", {1, 0, -2.5f}, {5, 4, 5}, BOOTS},
};

MeshData PlayerMesh()
{
    MeshData mesh;
    mesh.m_Name = "PlayerBody";
    mesh.m_Materials = {Colour(0.95f, 0.75f, 0.6f), Colour(0.2f, 0.45f, 0.85f), Colour(0.9f, 0.88f, 0.8f),
                        Colour(0.45f, 0.25f, 0.1f), Colour(0.85f, 0.9f, 0.95f, 20.0f)};
    std::map<std::string, BoneWeights> weights;
    for (const BodyPart& part : BODY)
    {
        const bool bLined = part.m_Material != BLADE;
        const unsigned u32First = AddOutlinedBox(mesh, part.m_Low, part.m_High, part.m_Material, bLined);
        for (unsigned u32Vertex = u32First; u32Vertex < mesh.m_Positions.size(); ++u32Vertex)
        {
            const float y = mesh.m_Positions[u32Vertex].y;
            const char* pJoint = y == part.m_High.y ? part.m_pTopJoint : part.m_pBottomJoint;
            weights[part.m_pBone].m_Vertices.push_back(u32Vertex);
            weights[part.m_pBone].m_Weights.push_back(pJoint ? 0.5f : 1.0f);
            if (pJoint)
            {
                weights[pJoint].m_Vertices.push_back(u32Vertex);
                weights[pJoint].m_Weights.push_back(0.5f);
            }
        }
    }
    // Every bone of the skeleton is a bone of the skin, the root too, which
    // moves no vertex; the offset takes model space to the bone's.
    for (const Bone& bone : BONES)
    {
        BoneWeights entry = weights[bone.m_pName];
        entry.m_Bone = bone.m_pName;
        entry.m_Offset = Translation(-bone.m_At.x, -bone.m_At.y, -bone.m_At.z);
        mesh.m_Bones.push_back(entry);
    }
    return mesh;
}

void WriteSkeleton(CXFileWriter& writer, int s32Bone, const MeshData* pMesh)
{
    const Bone& bone = BONES[s32Bone];
    const Vec3 parent = bone.m_s32Parent >= 0 ? BONES[bone.m_s32Parent].m_At : Vec3();
    writer.BeginFrame(bone.m_pName, Translation(bone.m_At.x - parent.x, bone.m_At.y - parent.y, bone.m_At.z - parent.z));
    for (int s32Child = 0; s32Child < BONE_COUNT; ++s32Child)
    {
        if (BONES[s32Child].m_s32Parent == s32Bone)
        {
            WriteSkeleton(writer, s32Child, nullptr);
        }
    }
    writer.EndFrame();
    if (pMesh)
    {
        writer.BeginFrame("PlayerMesh", Identity());
        writer.Mesh(*pMesh);
        writer.EndFrame();
    }
}

// One key of a pose: a joint's angles in degrees. Positive x angles swing a
// limb backwards (an arm hanging down turns towards -z); positive z angles
// lift the right arm sideways, negative ones the left.
struct Pose
{
    float m_fSpine = 0, m_fHead = 0;
    float m_fLeftArm = 0, m_fRightArm = 0, m_fLeftArmOut = -6, m_fRightArmOut = 6;
    float m_fLeftHand = 0, m_fRightHand = 0;
    float m_fLeftLeg = 0, m_fRightLeg = 0, m_fLeftKnee = 0, m_fRightKnee = 0, m_fLeftFoot = 0, m_fRightFoot = 0;
    float m_fDrop = 0; // the pelvis lowered by this much
};

// The legs' measures: hip to knee, and knee to sole.
constexpr float HIP_HEIGHT = 22;
constexpr float THIGH_LENGTH = 10;
constexpr float SHIN_LENGTH = 12;
constexpr float PI = 3.14159265f;

float Degrees(float fRadians)
{
    return fRadians * 180.0f / PI;
}

// The angles of a leg whose sole lies flat at fForward in front of the hip
// and fHeight above the ground, the pelvis lowered by fDrop: the knee bends
// forwards, as knees do. A sole out of reach lies as far as the straight
// leg takes it.
void PlaceSole(float& fLeg, float& fKnee, float& fFoot, float fForward, float fHeight, float fDrop)
{
    const float z = fForward;
    const float y = fHeight - (HIP_HEIGHT - fDrop);
    const float fReach = THIGH_LENGTH + SHIN_LENGTH;
    const float d = std::min(std::sqrt(z * z + y * y), fReach * 0.9999f);
    // Angles from straight down, positive backwards.
    const float fToSole = std::atan2(-z, -y);
    const float fAtHip =
        std::acos((THIGH_LENGTH * THIGH_LENGTH + d * d - SHIN_LENGTH * SHIN_LENGTH) / (2 * THIGH_LENGTH * d));
    const float fAtKnee = std::acos((THIGH_LENGTH * THIGH_LENGTH + SHIN_LENGTH * SHIN_LENGTH - d * d) /
                                    (2 * THIGH_LENGTH * SHIN_LENGTH));
    fLeg = Degrees(fToSole - fAtHip);
    fKnee = Degrees(PI - fAtKnee);
    fFoot = -(fLeg + fKnee);
}

void PlaceLeftSole(Pose& pose, float fForward, float fHeight)
{
    PlaceSole(pose.m_fLeftLeg, pose.m_fLeftKnee, pose.m_fLeftFoot, fForward, fHeight, pose.m_fDrop);
}

void PlaceRightSole(Pose& pose, float fForward, float fHeight)
{
    PlaceSole(pose.m_fRightLeg, pose.m_fRightKnee, pose.m_fRightFoot, fForward, fHeight, pose.m_fDrop);
}

struct PoseKey
{
    float m_fSeconds;
    Pose m_Pose;
};

// The rotation a about x, then b about z.
Quaternion Turn(float fAboutX, float fAboutZ)
{
    const Quaternion a = AxisAngle({1, 0, 0}, fAboutX);
    const Quaternion b = AxisAngle({0, 0, 1}, fAboutZ);
    // Hamilton product b a: a acts first.
    return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
            b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

Quaternion BoneTurn(const std::string& name, const Pose& pose)
{
    static const std::map<std::string, std::function<Quaternion(const Pose&)>> TURNS = {
        {"Bip01_Spine", [](const Pose& p) { return Turn(p.m_fSpine, 0); }},
        {"Bip01_Head", [](const Pose& p) { return Turn(p.m_fHead, 0); }},
        {"Bip01_L_UpperArm", [](const Pose& p) { return Turn(p.m_fLeftArm, p.m_fLeftArmOut); }},
        {"Bip01_R_UpperArm", [](const Pose& p) { return Turn(p.m_fRightArm, p.m_fRightArmOut); }},
        {"Bip01_L_Hand", [](const Pose& p) { return Turn(p.m_fLeftHand, 0); }},
        {"Bip01_R_Hand", [](const Pose& p) { return Turn(p.m_fRightHand, 0); }},
        {"Bip01_L_Thigh", [](const Pose& p) { return Turn(p.m_fLeftLeg, 0); }},
        {"Bip01_R_Thigh", [](const Pose& p) { return Turn(p.m_fRightLeg, 0); }},
        {"Bip01_L_Calf", [](const Pose& p) { return Turn(p.m_fLeftKnee, 0); }},
        {"Bip01_R_Calf", [](const Pose& p) { return Turn(p.m_fRightKnee, 0); }},
        {"Bip01_L_Foot", [](const Pose& p) { return Turn(p.m_fLeftFoot, 0); }},
        {"Bip01_R_Foot", [](const Pose& p) { return Turn(p.m_fRightFoot, 0); }},
    };
    const auto found = TURNS.find(name);
    return found == TURNS.end() ? Quaternion() : found->second(pose);
}

// Every bone is keyed in every set, so that nothing of a set that faded out
// stays behind in the frames.
AnimationSetData PlayerSet(const char* pName, const std::vector<PoseKey>& keys)
{
    AnimationSetData set;
    set.m_Name = pName;
    for (const Bone& bone : BONES)
    {
        AnimationKeys animation;
        animation.m_Frame = bone.m_pName;
        const bool bPelvis = std::string(bone.m_pName) == "Bip01_Pelvis";
        for (const PoseKey& key : keys)
        {
            animation.m_Times.push_back(static_cast<unsigned>(std::lround(key.m_fSeconds * TICKS_PER_SECOND)));
            animation.m_Rotations.push_back(BoneTurn(bone.m_pName, key.m_Pose));
            if (bPelvis)
            {
                animation.m_Positions.push_back({0, bone.m_At.y - key.m_Pose.m_fDrop, 0});
            }
        }
        set.m_Animations.push_back(animation);
    }
    return set;
}

// A crouch lowers the pelvis by 8 with the left foot forward and the right
// back, both flat on the ground.
Pose Crouched()
{
    Pose pose;
    pose.m_fDrop = 8;
    PlaceLeftSole(pose, 12, 0);
    PlaceRightSole(pose, -12, 0);
    pose.m_fSpine = 25;
    pose.m_fLeftArm = pose.m_fRightArm = -30;
    pose.m_fLeftHand = pose.m_fRightHand = -40;
    return pose;
}

Pose InTheAir()
{
    Pose pose;
    pose.m_fLeftLeg = -40;
    pose.m_fRightLeg = -15;
    pose.m_fLeftFoot = 50;
    pose.m_fRightFoot = 30;
    pose.m_fLeftArmOut = -110;
    pose.m_fRightArmOut = 110;
    return pose;
}

// A pose with the right arm at an angle, the others from base.
Pose RightArm(Pose base, float fArm, float fSpine)
{
    base.m_fRightArm = fArm;
    base.m_fRightArmOut = 10;
    base.m_fSpine = fSpine;
    return base;
}

// A swing of the right arm through the angles, evenly over the seconds.
std::vector<PoseKey> Swing(const Pose& base, float fSeconds, const std::vector<float>& angles, float fLean)
{
    std::vector<PoseKey> keys;
    for (size_t i = 0; i < angles.size(); ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(angles.size() - 1);
        keys.push_back({fSeconds * t, RightArm(base, angles[i], base.m_fSpine + fLean * t)});
    }
    return keys;
}

// A step cycle. Each sole lies flat on the ground from m_fReach in front of
// its hip to m_fReach behind for the stance share of the cycle, then leaves
// the ground moving forwards at once and swings through m_fLift above it
// to the front again; the right foot is half a cycle behind the left. Each
// arm swings against its leg. The pelvis, lowered by m_fCrouch, sinks by
// m_fBob more twice a cycle, lowest at m_fLowAt and half a cycle later.
//
// The player finds a foot step when a foot that came down from more than 2
// above the ground starts to rise again below 2 while nearing the body:
// here as it leaves the ground, once a cycle. So a lift stays well above 2,
// and the stance shares end on a key, where the foot turns forwards.
struct Gait
{
    float m_fSeconds;
    float m_fReach, m_fStance, m_fLift;
    float m_fCrouch, m_fBob, m_fLowAt;
    float m_fArms, m_fLean, m_fElbows;
};

// Where a sole is at this share of the cycle after it touched down: its
// distance in front of the hip and its height.
std::array<float, 2> SoleAt(const Gait& gait, float fPhase)
{
    if (fPhase < gait.m_fStance)
    {
        return {gait.m_fReach * (1 - 2 * fPhase / gait.m_fStance), 0};
    }
    const float u = (fPhase - gait.m_fStance) / (1 - gait.m_fStance);
    const float fAhead = (u + (1 - std::cos(PI * u)) / 2) / 2;
    return {gait.m_fReach * (2 * fAhead - 1), gait.m_fLift * (1 - std::cos(2 * PI * u)) / 2};
}

std::vector<PoseKey> Stride(const Gait& gait)
{
    // Sixteen keys a cycle keep the soles close to their way between keys.
    const int KEYS = 16;
    std::vector<PoseKey> keys;
    for (int i = 0; i <= KEYS; ++i)
    {
        const float fPhase = static_cast<float>(i) / KEYS;
        const std::array<float, 2> left = SoleAt(gait, fPhase);
        const std::array<float, 2> right = SoleAt(gait, std::fmod(fPhase + 0.5f, 1.0f));
        Pose pose;
        pose.m_fDrop = gait.m_fCrouch + gait.m_fBob * (1 + std::cos(4 * PI * (fPhase - gait.m_fLowAt))) / 2;
        PlaceLeftSole(pose, left[0], left[1]);
        PlaceRightSole(pose, right[0], right[1]);
        pose.m_fSpine = gait.m_fLean;
        pose.m_fLeftArm = gait.m_fArms * left[0] / gait.m_fReach;
        pose.m_fRightArm = gait.m_fArms * right[0] / gait.m_fReach;
        pose.m_fLeftHand = pose.m_fRightHand = gait.m_fElbows;
        keys.push_back({gait.m_fSeconds * fPhase, pose});
    }
    return keys;
}

Pose Held(Pose pose, float fSpine, float fArms, float fHead)
{
    pose.m_fSpine = fSpine;
    pose.m_fLeftArm = pose.m_fRightArm = fArms;
    pose.m_fHead = fHead;
    return pose;
}

// The sets in the order the player plays them: 0 stand, 1 walk, 2 run,
// 3 crouch, 4 crouch throw, 5 jump, 6 fall, 7 and 8 knock-back, 9 throw,
// 10 slash, 11 crouch slash, 12 air slash, 13 up slash. Consecutive keys of
// a joint stay under 180 degrees apart, so that each turns the way meant.
std::vector<AnimationSetData> PlayerSets()
{
    Pose breathe;
    breathe.m_fSpine = 3;
    breathe.m_fLeftArmOut = -10;
    breathe.m_fRightArmOut = 10;
    Pose fallA = InTheAir();
    fallA.m_fLeftArmOut = -150;
    fallA.m_fRightArmOut = 140;
    Pose fallB = fallA;
    fallB.m_fLeftArmOut = -140;
    fallB.m_fRightArmOut = 150;
    fallB.m_fLeftLeg = -10;
    fallB.m_fRightLeg = -35;
    Pose backwards = Held(Pose(), -25, -60, -15);
    backwards.m_fDrop = 2;
    return {
        PlayerSet("stand", {{0, Pose()}, {1, breathe}, {2, Pose()}}),
        PlayerSet("walk", Stride({1.0f, 8, 0.625f, 5, 1, 1, 0.0625f, 20, 3, -10})),
        PlayerSet("run", Stride({0.6f, 10, 0.375f, 8, 3, 2, 0.1875f, 40, 12, -70})),
        PlayerSet("crouch", {{0, Crouched()}, {1, Crouched()}}),
        PlayerSet("crouch_throw", Swing(Crouched(), 0.4f, {160, 60, -30, -80}, 0)),
        PlayerSet("jump", {{0, Pose()}, {0.25f, InTheAir()}, {0.5f, InTheAir()}}),
        PlayerSet("fall", {{0, fallA}, {0.5f, fallB}, {1, fallA}}),
        PlayerSet("knockback_front", {{0, Pose()}, {0.15f, backwards}, {0.5f, backwards}}),
        PlayerSet("knockback_back", {{0, Pose()}, {0.15f, Held(Pose(), 30, 40, 20)}, {0.5f, Held(Pose(), 30, 40, 20)}}),
        PlayerSet("throw", Swing(Pose(), 0.4f, {160, 60, -30, -80}, 10)),
        PlayerSet("slash", Swing(Pose(), 0.35f, {170, 90, 0, -100}, 15)),
        PlayerSet("crouch_slash", Swing(Crouched(), 0.35f, {120, 20, -60, -110}, 0)),
        PlayerSet("air_slash", Swing(InTheAir(), 0.35f, {180, 60, -60, -180}, 0)),
        PlayerSet("up_slash", Swing(Pose(), 0.35f, {-20, -100, -190}, -10)),
    };
}

// A file of the skeleton (with the mesh when given) and the sets from first
// up to last.
bool WritePlayerFile(const std::filesystem::path& path, const MeshData* pMesh,
                     const std::vector<AnimationSetData>& sets, size_t first, size_t last)
{
    CXFileWriter writer;
    writer.AnimTicksPerSecond(TICKS_PER_SECOND);
    WriteSkeleton(writer, 0, pMesh);
    for (size_t i = first; i <= last; ++i)
    {
        writer.AnimationSet(sets[i]);
    }
    return writer.Save(path);
}

// --- The item ring -------------------------------------------------------------------
//
// A golden ring of radius 1 in the y-z plane, 0.2 thick along x, turning
// about y once every two seconds. An item stretches it in y and z to the
// size of its sphere.

bool WriteItemRing(const std::filesystem::path& path)
{
    MeshData mesh;
    mesh.m_Name = "Ring";
    mesh.m_Materials = {Colour(1.0f, 0.8f, 0.2f, 30.0f)};
    const int SEGMENTS = 16;
    for (int i = 0; i < SEGMENTS; ++i)
    {
        // One block of the ring: a prism along the ring's tangent, seen
        // face-on from its inside.
        const float a0 = 2.0f * 3.14159265f * static_cast<float>(i) / SEGMENTS;
        const float a1 = 2.0f * 3.14159265f * static_cast<float>(i + 1) / SEGMENTS;
        const float fInner = 8.0f;
        const float fOuter = 10.0f;
        AddPrism(mesh,
                 {{fInner * std::cos(a0), fInner * std::sin(a0)}, {fOuter * std::cos(a0), fOuter * std::sin(a0)},
                  {fOuter * std::cos(a1), fOuter * std::sin(a1)}, {fInner * std::cos(a1), fInner * std::sin(a1)}},
                 -1.0f, 1.0f, Always(0));
    }
    // Built in the x-y plane 20 across: a tenth of that, turned a quarter
    // about y into the y-z plane.
    for (Vec3& position : mesh.m_Positions)
    {
        position = {-0.1f * position.z, 0.1f * position.y, 0.1f * position.x};
    }
    for (Vec3& normal : mesh.m_FaceNormals)
    {
        normal = {-normal.z, normal.y, normal.x};
    }
    CXFileWriter writer;
    writer.AnimTicksPerSecond(TICKS_PER_SECOND);
    writer.BeginFrame("Ring", Identity());
    writer.Mesh(mesh);
    writer.EndFrame();
    AnimationSetData spin;
    spin.m_Name = "spin";
    AnimationKeys keys;
    keys.m_Frame = "Ring";
    for (int i = 0; i <= 4; ++i)
    {
        keys.m_Times.push_back(static_cast<unsigned>(i) * TICKS_PER_SECOND / 2);
        keys.m_Rotations.push_back(AxisAngle({0, 1, 0}, 90.0f * static_cast<float>(i)));
    }
    spin.m_Animations.push_back(keys);
    writer.AnimationSet(spin);
    return writer.Save(path);
}

// --- Level geometry --------------------------------------------------------------------
//
// The demo course, laid along +x with its path at z = 0 and every part 120
// units deep (z from -60 to 60). Heights are the tops of the floors:
//
//   x  -20 ..   20  the start wall, up to y = 300: the path starts at
//                   x = 10, inside it, so that its face is a wall of the
//                   path's and nothing walks off the path's start
//   x   20 ..  400  floor A at y = 0
//   x  400 ..  600  a slope rising from y = 0 to y = 60
//   x  600 ..  900  floor B at y = 60
//   x  900 .. 1000  a gap: nothing to stand on
//   x 1000 .. 1400  floor C at y = 20, a drop of 40 after the gap
//   x 1100 .. 1300  a block hanging over floor C from y = 110 to 140: a
//                   ceiling 90 units above the floor
//   x 1400 .. 1800  floor D at y = 80: its side at x = 1400 is a wall 60
//                   units high above floor C
//   x 1800 .. 1840  the end wall, up to y = 300
//
// The ground reaches down to y = -40 and has no bottom. Floor tops are
// grass, faces towards the viewer and away from it earth, side faces (walls)
// and the hanging block stone.

enum ECourseMaterial : unsigned
{
    GRASS,
    EARTH,
    STONE,
};

unsigned CourseMaterial(const Vec3& normal)
{
    if (normal.y > 0.5f)
    {
        return GRASS;
    }
    return std::fabs(normal.z) > 0.5f ? EARTH : STONE;
}

MeshData CourseMesh()
{
    MeshData mesh;
    mesh.m_Name = "Course";
    mesh.m_Materials = {Colour(0.3f, 0.7f, 0.25f), Colour(0.5f, 0.35f, 0.2f), Glowing(0.45f, 0.45f, 0.5f, 0.4f)};
    const float z0 = -60.0f;
    const float z1 = 60.0f;
    // The ground's faces towards the viewer and away from it, piece by piece.
    const std::vector<Profile> pieces = {
        {{-20, -40}, {-20, 300}, {20, 300}, {20, -40}},     {{20, -40}, {20, 0}, {400, 0}, {400, -40}},
        {{400, -40}, {400, 0}, {600, 60}, {600, -40}},     {{600, -40}, {600, 60}, {900, 60}, {900, -40}},
        {{1000, -40}, {1000, 20}, {1400, 20}, {1400, -40}},
        {{1400, -40}, {1400, 80}, {1800, 80}, {1800, -40}}, {{1800, -40}, {1800, 300}, {1840, 300}, {1840, -40}},
    };
    for (const auto& piece : pieces)
    {
        AddEnds(mesh, piece, z0, z1, CourseMaterial);
    }
    // Its outline, the ground on the right of the way along it: only faces
    // that can be seen, none between two pieces.
    const std::vector<Profile> outlines = {
        {{-20, -40}, {-20, 300}, {20, 300}, {20, 0}, {400, 0}, {600, 60}, {900, 60}, {900, -40}},
        {{1000, -40}, {1000, 20}, {1400, 20}, {1400, 80}, {1800, 80}, {1800, 300}, {1840, 300}, {1840, -40}},
    };
    for (const auto& outline : outlines)
    {
        AddOutline(mesh, outline, z0, z1, CourseMaterial);
    }
    AddPrism(mesh, {{1100, 110}, {1100, 140}, {1300, 140}, {1300, 110}}, z0, z1, Always(STONE));
    return mesh;
}

// --- The way on -----------------------------------------------------------------------
//
// The door at the end of the course, set against the end wall on floor D:
// its origin is the foot of the wall. A golden frame 62 wide and 134 high
// stands behind the way, the player passing in front of it, and the doorway
// inside it is lit, glowing whatever the light, so that it shows from far
// off as the way on to the next level.

MeshData EndDoorMesh()
{
    MeshData mesh;
    mesh.m_Name = "EndDoor";
    mesh.m_Materials = {Glowing(1.0f, 0.8f, 0.2f, 0.5f), Glowing(0.75f, 0.95f, 1.0f, 1.0f)};
    const float z0 = 20.0f;
    const float z1 = 44.0f;
    AddBox(mesh, {-62, 0, z0}, {-50, 120, z1}, Always(0));
    AddBox(mesh, {-12, 0, z0}, {0, 120, z1}, Always(0));
    AddBox(mesh, {-66, 120, z0}, {0, 134, z1}, Always(0));
    AddBox(mesh, {-50, 0, z1 - 4}, {-12, 120, z1}, Always(1));
    return mesh;
}

// --- Course foot ----------------------------------------------------------------------
//
// The earth below the course, which has no bottom: a block from y = -40 down
// to y = -400 under its whole length and well beyond either end, so that
// the ground fills the bottom of the view wherever the camera follows the
// player. It is only drawn: nothing stands on it, and the course's own
// triangles stay those its floors and walls are made from.

MeshData CourseFootMesh()
{
    MeshData mesh;
    mesh.m_Name = "CourseFoot";
    mesh.m_Materials = {Colour(0.5f, 0.35f, 0.2f)};
    AddBox(mesh, {-400, -400, -60}, {2240, -40, 60}, Always(0));
    return mesh;
}

// --- Moving platform -------------------------------------------------------------------
//
// A stone slab 80 units long, 10 thick and 60 deep, its top at y = 0 so
// that what stands on it stands at the platform's own height.

MeshData PlatformMesh()
{
    MeshData mesh;
    mesh.m_Name = "Platform";
    mesh.m_Materials = {Colour(0.7f, 0.6f, 0.4f), Glowing(0.37f, 0.33f, 0.29f, 0.4f)};
    AddBox(mesh, {-40, -10, -30}, {40, 0, 30}, [](const Vec3& normal) { return normal.y > 0.5f ? 0u : 1u; });
    return mesh;
}

// --- Menu tile -------------------------------------------------------------------------
//
// The cell of the menus' mosaics: a cube one unit wide standing on its
// origin, black, so that the tint a mosaic gives each copy is its colour.

MeshData TileMesh()
{
    MeshData mesh;
    mesh.m_Name = "Tile";
    mesh.m_Materials = {Colour(0.0f, 0.0f, 0.0f)};
    AddBox(mesh, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, Always(0));
    return mesh;
}

} // namespace

bool GenerateMeshes(const std::filesystem::path& outDir)
{
    const std::filesystem::path meshes = outDir / "Meshes";
    const MeshData player = PlayerMesh();
    const std::vector<AnimationSetData> sets = PlayerSets();
    // The player's sets come from three files, merged in this order.
    return WritePlayerFile(meshes / "player.x", &player, sets, 0, 6) &&
           WritePlayerFile(meshes / "player_hurt.x", nullptr, sets, 7, 8) &&
           WritePlayerFile(meshes / "player_attacks.x", nullptr, sets, 9, 13) && WriteItemRing(meshes / "itemring.x") &&
           WriteStatic(meshes / "course.x", "Course", CourseMesh()) &&
           WriteStatic(meshes / "coursefoot.x", "CourseFoot", CourseFootMesh()) &&
           WriteStatic(meshes / "enddoor.x", "EndDoor", EndDoorMesh()) &&
           WriteStatic(meshes / "platform.x", "Platform", PlatformMesh()) &&
           WriteStatic(meshes / "tile.x", "Tile", TileMesh());
}

#pragma once
// Writes text ".x" files: frames with their matrices, meshes with normals,
// texture coordinates, materials and skin weights, and animation sets with
// rotation and position keys. The writer takes what the demo meshes need and
// lays it out the way a reader of the format expects it.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace xgen
{
struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Rows first, row vectors: the translation is in the last row.
typedef std::array<float, 16> Matrix;

Matrix Identity();
Matrix Translation(float x, float y, float z);

// A rotation as a unit quaternion, x, y, z, then w.
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// Turning by the angle about the axis (of any length), as a matrix turns a
// row vector: seen from the axis' tip, x towards y is positive about z.
Quaternion AxisAngle(const Vec3& axis, float fDegrees);

struct Material
{
    float m_fColor[4] = {1, 1, 1, 1}; // red, green, blue, alpha
    float m_fPower = 0.0f;
    float m_fSpecular[3] = {};
    float m_fEmissive[3] = {};
    std::string m_TextureFile; // empty for none
};

struct BoneWeights
{
    std::string m_Bone;
    std::vector<unsigned> m_Vertices;
    std::vector<float> m_Weights;
    Matrix m_Offset = Identity();
};

// Polygons (three corners or more, clockwise seen from their front) over a
// vertex list; each face has one normal, given per face.
struct MeshData
{
    std::string m_Name;
    std::vector<Vec3> m_Positions;
    std::vector<std::array<float, 2>> m_TexCoords; // one per vertex, or none
    std::vector<std::vector<unsigned>> m_Faces;
    std::vector<Vec3> m_FaceNormals;
    std::vector<unsigned> m_FaceMaterials;
    std::vector<Material> m_Materials;
    std::vector<BoneWeights> m_Bones;
};

// The keys of one frame in one set: rotations and, when given, positions.
struct AnimationKeys
{
    std::string m_Frame;
    std::vector<unsigned> m_Times; // ticks
    std::vector<Quaternion> m_Rotations;
    std::vector<Vec3> m_Positions; // empty, or one per time
};

struct AnimationSetData
{
    std::string m_Name;
    std::vector<AnimationKeys> m_Animations;
};

class CXFileWriter
{
public:
    CXFileWriter();

    void AnimTicksPerSecond(unsigned u32Ticks);
    // Frames nest between Begin and End.
    void BeginFrame(const std::string& name, const Matrix& transform);
    void EndFrame();
    void Mesh(const MeshData& mesh);
    void AnimationSet(const AnimationSetData& set);

    // False (after a message on stderr) when the file cannot be written.
    bool Save(const std::filesystem::path& path) const;

private:
    void Line(const std::string& text);
    void WriteMatrix(const Matrix& m);
    // Between the elements of a list: one element a line.
    std::string ListSeparator() const;

    std::string m_Text;
    int m_s32Depth = 0;
};
} // namespace xgen

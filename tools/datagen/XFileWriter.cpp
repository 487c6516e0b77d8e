/*
 * Builds a text .x file in memory and writes it out in one go with Save. The public calls append
 * blocks to m_Text in the order they are made, indented by m_s32Depth. BeginFrame leaves a frame
 * open, so meshes and nested frames written before the matching EndFrame land inside it. Mesh
 * writes a whole mesh block with normals, optional texture coordinates, materials and skin
 * weights. AnimationSet writes per-frame rotation and position keys that refer to frames by name.
 */
#include "datagen/XFileWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace xgen
{
namespace
{
// Enough digits that a float comes back as it went.
std::string Number(float f)
{
    char text[32];
    // Six significant digits give 0.333333 for a third and 1e-07 for 1e-7.
    std::snprintf(text, sizeof(text), "%.6g", static_cast<double>(f));
    return text;
}

std::string Join(const std::vector<std::string>& items, const std::string& separator)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
    {
        // The separator goes only between items, so a single item comes back unchanged and an
        // empty list gives an empty string.
        text += (i > 0 ? separator : "") + items[i];
    }
    return text;
}

std::string Vector(const Vec3& v)
{
    // Each component ends in ';', as in "0;1;0;" for an up vector.
    return Number(v.x) + ";" + Number(v.y) + ";" + Number(v.z) + ";";
}

std::string Color(const float* pComponents, int s32Count)
{
    std::string text;
    for (int i = 0; i < s32Count; ++i)
    {
        text += Number(pComponents[i]) + ";";
    }
    // The extra ';' closes the color record after the last component, giving "1;1;1;1;;" for
    // opaque white.
    return text + ";";
}
} // namespace

Matrix Identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix Translation(float x, float y, float z)
{
    // The offsets fill elements 12 to 14, which form the last row.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

Quaternion AxisAngle(const Vec3& axis, float fDegrees)
{
    const float fLength = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // Degrees times pi over 360 is half the angle in radians. Dividing the sine by the axis length
    // normalises the axis, so 90 degrees about (0, 0, 2) gives (0, 0, 0.707107, 0.707107).
    const float fHalf = fDegrees * 3.14159265f / 360.0f;
    const float s = std::sin(fHalf) / fLength;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(fHalf)};
}

// Every file starts with the format's text header line, before any block.
CXFileWriter::CXFileWriter() : m_Text("xof 0303txt 0032\n")
{
}

void CXFileWriter::Line(const std::string& text)
{
    // Each line is indented by one space per open block.
    m_Text += std::string(static_cast<size_t>(m_s32Depth), ' ') + text + "\n";
}

std::string CXFileWriter::ListSeparator() const
{
    // The separator is a comma, a newline and the current indentation, so each list element gets
    // its own line.
    return ",\n" + std::string(static_cast<size_t>(m_s32Depth), ' ');
}

void CXFileWriter::WriteMatrix(const Matrix& m)
{
    std::vector<std::string> values;
    for (float f : m)
    {
        values.push_back(Number(f));
    }
    // The matrix is sixteen comma-separated values; the first ';' ends the array and the second
    // ends the matrix record.
    Line(Join(values, ",") + ";;");
}

void CXFileWriter::AnimTicksPerSecond(unsigned u32Ticks)
{
    Line("AnimTicksPerSecond {");
    Line(" " + std::to_string(u32Ticks) + ";");
    Line("}");
}

void CXFileWriter::BeginFrame(const std::string& name, const Matrix& transform)
{
    Line("Frame " + name + " {");
    // The depth stays raised after the matrix, so the frame's contents nest inside it. Each
    // BeginFrame needs one EndFrame, or the braces stay unbalanced.
    ++m_s32Depth;
    Line("FrameTransformMatrix {");
    WriteMatrix(transform);
    Line("}");
}

void CXFileWriter::EndFrame()
{
    --m_s32Depth;
    Line("}");
}

void CXFileWriter::Mesh(const MeshData& mesh)
{
    Line("Mesh " + mesh.m_Name + " {");
    ++m_s32Depth;
    // The vertex count comes first, then the vertices separated by ListSeparator, with a final ';'
    // ending the list.
    Line(std::to_string(mesh.m_Positions.size()) + ";");
    std::vector<std::string> items;
    for (const Vec3& position : mesh.m_Positions)
    {
        items.push_back(Vector(position));
    }
    Line(Join(items, ListSeparator()) + ";");

    // A face: its corner count, then its corners.
    const auto faceList = [&](const std::vector<std::vector<unsigned>>& faces) {
        std::vector<std::string> lines;
        for (const std::vector<unsigned>& face : faces)
        {
            std::vector<std::string> corners;
            for (unsigned u32Corner : face)
            {
                corners.push_back(std::to_string(u32Corner));
            }
            // Each face is written as its corner count followed by its indices, as in "3;0,1,2;".
            lines.push_back(std::to_string(face.size()) + ";" + Join(corners, ",") + ";");
        }
        Line(std::to_string(faces.size()) + ";");
        Line(Join(lines, ListSeparator()) + ";");
    };
    faceList(mesh.m_Faces);

    // Each face takes its own normal at every corner.
    Line("MeshNormals {");
    ++m_s32Depth;
    Line(std::to_string(mesh.m_FaceNormals.size()) + ";");
    items.clear();
    for (const Vec3& normal : mesh.m_FaceNormals)
    {
        items.push_back(Vector(normal));
    }
    Line(Join(items, ListSeparator()) + ";");
    // Face i's normal index is repeated at each of its corners, so a quad numbered 5 gives
    // "4;5,5,5,5;". m_FaceNormals therefore needs one normal per face.
    std::vector<std::vector<unsigned>> normalFaces;
    for (size_t i = 0; i < mesh.m_Faces.size(); ++i)
    {
        normalFaces.emplace_back(mesh.m_Faces[i].size(), static_cast<unsigned>(i));
    }
    faceList(normalFaces);
    --m_s32Depth;
    Line("}");

    // Texture coordinates are written only when present, with their own count, which has to match
    // the vertex count.
    if (!mesh.m_TexCoords.empty())
    {
        Line("MeshTextureCoords {");
        Line(" " + std::to_string(mesh.m_TexCoords.size()) + ";");
        items.clear();
        for (const auto& uv : mesh.m_TexCoords)
        {
            items.push_back(Number(uv[0]) + ";" + Number(uv[1]) + ";");
        }
        Line(" " + Join(items, ListSeparator() + " ") + ";");
        Line("}");
    }

    Line("MeshMaterialList {");
    ++m_s32Depth;
    // The material count comes first, then the face count, then one index into m_Materials per
    // face.
    Line(std::to_string(mesh.m_Materials.size()) + ";");
    Line(std::to_string(mesh.m_FaceMaterials.size()) + ";");
    items.clear();
    for (unsigned u32Material : mesh.m_FaceMaterials)
    {
        items.push_back(std::to_string(u32Material));
    }
    Line(Join(items, ",") + ";");
    for (const Material& material : mesh.m_Materials)
    {
        Line("Material {");
        Line(" " + Color(material.m_fColor, 4));
        Line(" " + Number(material.m_fPower) + ";");
        Line(" " + Color(material.m_fSpecular, 3));
        Line(" " + Color(material.m_fEmissive, 3));
        if (!material.m_TextureFile.empty())
        {
            Line(" TextureFilename {");
            Line("  \"" + material.m_TextureFile + "\";");
            Line(" }");
        }
        Line("}");
    }
    --m_s32Depth;
    Line("}");

    // The skin header is written only for skinned meshes; it carries the bone count.
    if (!mesh.m_Bones.empty())
    {
        Line("XSkinMeshHeader {");
        Line(" 4;");
        Line(" 12;");
        Line(" " + std::to_string(mesh.m_Bones.size()) + ";");
        Line("}");
    }
    for (const BoneWeights& bone : mesh.m_Bones)
    {
        Line("SkinWeights {");
        ++m_s32Depth;
        // Each bone's block names its frame in quotes, then lists its vertex indices and their
        // weights in the same order, then the offset matrix. m_Weights is read at each index of
        // m_Vertices.
        Line("\"" + bone.m_Bone + "\";");
        Line(std::to_string(bone.m_Vertices.size()) + ";");
        std::vector<std::string> vertices;
        std::vector<std::string> weights;
        for (size_t i = 0; i < bone.m_Vertices.size(); ++i)
        {
            vertices.push_back(std::to_string(bone.m_Vertices[i]));
            weights.push_back(Number(bone.m_Weights[i]));
        }
        Line(Join(vertices, ",") + ";");
        Line(Join(weights, ",") + ";");
        WriteMatrix(bone.m_Offset);
        --m_s32Depth;
        Line("}");
    }
    // This closes the Mesh block opened above, after any skin weights.
    --m_s32Depth;
    Line("}");
}

void CXFileWriter::AnimationSet(const AnimationSetData& set)
{
    Line("AnimationSet " + set.m_Name + " {");
    ++m_s32Depth;
    for (const AnimationKeys& keys : set.m_Animations)
    {
        Line("Animation {");
        ++m_s32Depth;
        // The animated frame is referenced by name, in braces.
        Line("{ " + keys.m_Frame + " }");
        // Rotation keys (type 0) hold w, x, y, z of the rotation's conjugate.
        Line("AnimationKey {");
        Line(" 0;");
        // The key count comes from m_Times, so m_Rotations needs at least as many entries.
        Line(" " + std::to_string(keys.m_Times.size()) + ";");
        std::vector<std::string> items;
        for (size_t i = 0; i < keys.m_Times.size(); ++i)
        {
            const Quaternion& q = keys.m_Rotations[i];
            // The conjugate flips the sign of the vector part. A key made with AxisAngle of 90
            // degrees about z is written as "t;4;0.707107,-0,-0,-0.707107;;".
            items.push_back(std::to_string(keys.m_Times[i]) + ";4;" + Number(q.w) + "," + Number(-q.x) + "," +
                            Number(-q.y) + "," + Number(-q.z) + ";;");
        }
        Line(" " + Join(items, ListSeparator() + " ") + ";");
        Line("}");
        if (!keys.m_Positions.empty())
        {
            // Position keys (type 2).
            Line("AnimationKey {");
            Line(" 2;");
            // Positions reuse the rotation times, so m_Positions must hold one entry per time.
            Line(" " + std::to_string(keys.m_Times.size()) + ";");
            items.clear();
            for (size_t i = 0; i < keys.m_Times.size(); ++i)
            {
                const Vec3& p = keys.m_Positions[i];
                items.push_back(std::to_string(keys.m_Times[i]) + ";3;" + Number(p.x) + "," + Number(p.y) + "," +
                                Number(p.z) + ";;");
            }
            Line(" " + Join(items, ListSeparator() + " ") + ";");
            Line("}");
        }
        --m_s32Depth;
        Line("}");
    }
    --m_s32Depth;
    Line("}");
}

bool CXFileWriter::Save(const std::filesystem::path& path) const
{
    // Binary mode keeps each "\n" as it is. Closing the file before the check lets a failed flush
    // count as an error.
    std::ofstream file(path, std::ios::binary);
    file << m_Text;
    file.close();
    if (!file)
    {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}
} // namespace xgen

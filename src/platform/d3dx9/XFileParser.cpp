/*
 * Parses the text form of a DirectX .x file into XFileData. ParseXFile checks the 16-byte header,
 * then runs CXFileParser over the rest. Parse reads top-level objects one by one. Each Read method
 * consumes its object's own values in order through the tokenizer, then hands nested objects and
 * references to ReadChildren, which stops at the matching '}'. Object types match without regard
 * to case, and unknown objects are skipped whole. Named materials and frame names collect in the
 * parser as it runs, so a material reference resolves only to a material met earlier, while
 * animation targets are checked against every frame once the file ends. The first failure stops
 * everything and leaves a message carrying the line number.
 */
#include "platform/d3dx9/XFileParser.h"

#include "platform/d3dx9/XFileTokenizer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>

namespace
{
// Magic, version, format and float size, four bytes each.
constexpr size_t HEADER_SIZE = 16;
// Frames inside frames deeper than this are refused: a hostile file could
// otherwise nest until the stack runs out.
constexpr u32 MAX_FRAME_DEPTH = 64;

// The key types as AnimationKey numbers them; 3 is not among them and fails as unknown.
constexpr u32 KEY_ROTATION = 0;
constexpr u32 KEY_SCALE = 1;
constexpr u32 KEY_POSITION = 2;
constexpr u32 KEY_MATRIX = 4;

HRESULT CheckHeader(const char* pBytes, size_t size)
{
    // A file shorter than the header fails before any comparison can read past it.
    if (size < HEADER_SIZE || std::memcmp(pBytes, "xof ", 4) != 0)
    {
        return D3DXFERR_BADFILETYPE;
    }
    // Major version 03 with minor 02 or 03 only.
    if (std::memcmp(pBytes + 4, "03", 2) != 0 ||
        (std::memcmp(pBytes + 6, "02", 2) != 0 && std::memcmp(pBytes + 6, "03", 2) != 0))
    {
        return D3DXFERR_BADFILEVERSION;
    }
    // "bin ", "tzip" and "bzip" are the binary and compressed forms.
    if (std::memcmp(pBytes + 8, "txt ", 4) != 0)
    {
        return D3DXFERR_BADFILETYPE;
    }
    // Both float sizes pass; any other fails with its own code.
    if (std::memcmp(pBytes + 12, "0032", 4) != 0 && std::memcmp(pBytes + 12, "0064", 4) != 0)
    {
        return D3DXFERR_BADFILEFLOATSIZE;
    }
    return S_OK;
}

// Folds ASCII capitals only, so "frame" and "FRAME" both match "Frame"; other bytes must be equal.
bool SameWord(std::string_view a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length)
    {
        return false;
    }
    for (size_t i = 0; i < length; ++i)
    {
        char ca = a[i];
        char cb = b[i];
        ca = (ca >= 'A' && ca <= 'Z') ? static_cast<char>(ca - 'A' + 'a') : ca;
        cb = (cb >= 'A' && cb <= 'Z') ? static_cast<char>(cb - 'A' + 'a') : cb;
        if (ca != cb)
        {
            return false;
        }
    }
    return true;
}

// One pass over one file. The tokenizer's position is the only cursor, so each Read method starts
// right after the token its caller consumed and must read the file's values in the order the file
// lays them out.
class CXFileParser
{
public:
    CXFileParser(const char* pBegin, const char* pEnd) : m_Tokens(pBegin, pEnd) {}

    bool Parse(XFileData& data);
    const std::string& GetError() const { return m_Error; }

private:
    // Always returns false, so it can end a return expression; the message is prefixed with the
    // tokenizer's current line.
    bool Fail(const char* pFormat, ...);

    // --- Values -------------------------------------------------------------
    bool ReadU32(u32& u32Value, const char* pWhat);
    // A count of elements that each take at least one byte of what follows.
    bool ReadCount(u32& u32Count, const char* pWhat);
    bool ReadFloat(float& fValue, const char* pWhat);
    bool ReadFloats(float* pValues, u32 u32Count, const char* pWhat);
    bool ReadVector3(D3DXVECTOR3& v, const char* pWhat) { return ReadFloats(&v.x, 3, pWhat); }
    bool ReadMatrix(D3DXMATRIX& m, const char* pWhat) { return ReadFloats(&m.m[0][0], 16, pWhat); }
    bool ReadString(std::string& text, const char* pWhat);
    // Fails for any index at or above u32Limit, so a returned index can be used without further
    // checks.
    bool ReadIndex(u32& u32Index, u32 u32Limit, const char* pWhat);

    // --- Objects ------------------------------------------------------------
    // After the object's type: its optional name, '{' and an optional GUID.
    bool ReadObjectHeader(std::string& name);
    // After '{': everything up to the matching '}'.
    bool SkipBody();
    // After the object's own members: nested objects up to '}', each handed
    // to readChild by its type (which returns false to fail, and skips what it
    // does not take); a reference goes to readReference, or fails the file
    // when null.
    template <typename TChild, typename TReference>
    bool ReadChildren(TChild readChild, TReference readReference, const char* pObject);
    // As ReadChildren, for an object that takes no nested objects: they are
    // skipped, and so are references.
    bool ReadEnd(const char* pObject);
    // After the opening '{' of a reference: the name and the closing '}'.
    bool ReadReference(std::string& name);

    bool ReadTopLevel(XFileData& data);
    bool ReadFrame(XFrame& frame, u32 u32Depth);
    bool ReadMesh(XMesh& mesh);
    bool ReadFaces(std::vector<u32>& sizes, std::vector<u32>& indices, u32 u32Faces, u32 u32Vertices,
                   const std::vector<u32>* pExpectedSizes, const char* pWhat);
    bool ReadMeshNormals(XMesh& mesh);
    bool ReadTextureCoords(XMesh& mesh);
    bool ReadMaterialList(XMesh& mesh);
    bool ReadMaterial(XMaterial& material);
    bool ReadDuplicationIndices(XMesh& mesh);
    bool ReadSkinHeader(XMesh& mesh);
    bool ReadSkinWeights(XMesh& mesh);
    bool ReadAnimationSet(XAnimationSet& set);
    bool ReadAnimation(XAnimation& animation);
    bool ReadAnimationKey(XAnimation& animation);
    bool ReadAnimationOptions(XAnimation& animation);
    bool ReadTicksPerSecond(XFileData& data);
    bool CheckAnimationTargets(const XFileData& data);

    CXFileTokenizer m_Tokens;
    std::string m_Error;
    // Materials with a name, for references from material lists.
    std::vector<XMaterial> m_NamedMaterials;
    // Every named frame met so far, nested ones included; CheckAnimationTargets looks targets up
    // here.
    std::set<std::string, std::less<>> m_FrameNames;
};

bool CXFileParser::Fail(const char* pFormat, ...)
{
    char message[256];
    va_list args;
    va_start(args, pFormat);
    // vsnprintf cuts the message to the buffer, so a long name cannot overflow it.
    std::vsnprintf(message, sizeof(message), pFormat, args);
    va_end(args);
    char line[32];
    std::snprintf(line, sizeof(line), "line %u: ", static_cast<unsigned>(m_Tokens.GetLine()));
    m_Error = std::string(line) + message;
    return false;
}

bool CXFileParser::ReadU32(u32& u32Value, const char* pWhat)
{
    m_Tokens.Next();
    // Advances first, then converts the new token; a non-number fails with pWhat in the message.
    return m_Tokens.GetU32(u32Value) || Fail("%s must be a whole number", pWhat);
}

bool CXFileParser::ReadCount(u32& u32Count, const char* pWhat)
{
    if (!ReadU32(u32Count, pWhat))
    {
        return false;
    }
    // Each element needs at least one byte, so a count above the bytes left cannot be honest.
    // Refusing it here keeps the resize that follows from allocating for it: with 50 bytes left,
    // 1000 vertices fail.
    return u32Count <= m_Tokens.GetBytesLeft() || Fail("%s %u is more than the file holds", pWhat, u32Count);
}

bool CXFileParser::ReadFloat(float& fValue, const char* pWhat)
{
    m_Tokens.Next();
    return m_Tokens.GetFloat(fValue) || Fail("%s must be a number", pWhat);
}

bool CXFileParser::ReadFloats(float* pValues, u32 u32Count, const char* pWhat)
{
    for (u32 i = 0; i < u32Count; ++i)
    {
        if (!ReadFloat(pValues[i], pWhat))
        {
            return false;
        }
    }
    return true;
}

bool CXFileParser::ReadString(std::string& text, const char* pWhat)
{
    // Only a quoted string token is accepted; a bare word fails.
    if (m_Tokens.Next() != XTOKEN_STRING)
    {
        return Fail("%s must be a quoted string", pWhat);
    }
    text = m_Tokens.GetText();
    return true;
}

bool CXFileParser::ReadIndex(u32& u32Index, u32 u32Limit, const char* pWhat)
{
    if (!ReadU32(u32Index, pWhat))
    {
        return false;
    }
    // With a limit of 8, indices 0 to 7 pass and 8 fails.
    return u32Index < u32Limit || Fail("%s %u is out of range (%u)", pWhat, u32Index, u32Limit);
}

bool CXFileParser::ReadObjectHeader(std::string& name)
{
    // Cleared so that an unnamed object leaves name empty instead of keeping an earlier value.
    name.clear();
    EXToken kind = m_Tokens.Next();
    if (kind == XTOKEN_NAME)
    {
        name = m_Tokens.GetText();
        kind = m_Tokens.Next();
    }
    if (kind != XTOKEN_OPEN)
    {
        return Fail("'{' expected after an object's type and name");
    }
    // The GUID, when present, is consumed and ignored.
    if (m_Tokens.Peek() == XTOKEN_GUID)
    {
        m_Tokens.Next();
    }
    return true;
}

bool CXFileParser::SkipBody()
{
    // Starts at 1 because the caller already consumed the '{'. For a body of " {} }" the depth
    // goes 2, 1, 0 and the loop ends at the outer '}'.
    u32 u32Depth = 1;
    while (u32Depth > 0)
    {
        switch (m_Tokens.Next())
        {
        case XTOKEN_OPEN:
            ++u32Depth;
            break;
        case XTOKEN_CLOSE:
            --u32Depth;
            break;
        case XTOKEN_END:
            return Fail("the file ends inside an object");
        // A string or GUID without its end is reported apart from an early end of file.
        case XTOKEN_ERROR:
            return Fail("unterminated string or GUID");
        default:
            break;
        }
    }
    return true;
}

template <typename TChild, typename TReference>
bool CXFileParser::ReadChildren(TChild readChild, TReference readReference, const char* pObject)
{
    for (;;)
    {
        // Only a type name, a reference in braces or '}' may follow an object's own values; a
        // number here means the object held more values than its counts said.
        switch (m_Tokens.Next())
        {
        case XTOKEN_CLOSE:
            return true;
        case XTOKEN_NAME:
        {
            // Copied because readChild reads further tokens before it compares the type.
            const std::string type(m_Tokens.GetText());
            if (!readChild(type))
            {
                return false;
            }
            break;
        }
        case XTOKEN_OPEN:
        {
            std::string name;
            // ReadReference consumes the name, an optional GUID and the '}'; readReference then
            // decides what the name means.
            if (!ReadReference(name) || !readReference(name))
            {
                return false;
            }
            break;
        }
        case XTOKEN_END:
            return Fail("the file ends inside %s", pObject);
        case XTOKEN_ERROR:
            return Fail("unterminated string or GUID");
        default:
            return Fail("unexpected value in %s (a count that is too small?)", pObject);
        }
    }
}

bool CXFileParser::ReadEnd(const char* pObject)
{
    // A nested object is read only far enough to find its end.
    const auto skipChild = [this](const std::string&) {
        std::string name;
        return ReadObjectHeader(name) && SkipBody();
    };
    // References here are accepted and dropped.
    return ReadChildren(skipChild, [](const std::string&) { return true; }, pObject);
}

bool CXFileParser::ReadReference(std::string& name)
{
    if (m_Tokens.Next() != XTOKEN_NAME)
    {
        return Fail("a reference must name an object");
    }
    name = m_Tokens.GetText();
    if (m_Tokens.Peek() == XTOKEN_GUID)
    {
        m_Tokens.Next();
    }
    // Only "{ name }" and "{ name GUID }" pass.
    return m_Tokens.Next() == XTOKEN_CLOSE || Fail("'}' expected after the reference to %s", name.c_str());
}

bool CXFileParser::Parse(XFileData& data)
{
    for (;;)
    {
        const EXToken kind = m_Tokens.Next();
        if (kind == XTOKEN_END)
        {
            // Targets are checked only now, since an animation set may name frames that come later
            // in the file.
            return CheckAnimationTargets(data);
        }
        if (kind != XTOKEN_NAME)
        {
            return Fail("an object's type expected at the top level");
        }
        if (!ReadTopLevel(data))
        {
            return false;
        }
    }
}

bool CXFileParser::ReadTopLevel(XFileData& data)
{
    // Copied before ReadObjectHeader moves the tokenizer past the type.
    const std::string type(m_Tokens.GetText());
    std::string name;
    if (!ReadObjectHeader(name))
    {
        return false;
    }
    if (SameWord(type, "Frame"))
    {
        // Depth 1 for a top-level frame; each nested frame adds one.
        data.m_Frames.emplace_back().m_Name = name;
        return ReadFrame(data.m_Frames.back(), 1);
    }
    if (SameWord(type, "Mesh"))
    {
        data.m_Meshes.emplace_back().m_Name = name;
        return ReadMesh(data.m_Meshes.back());
    }
    if (SameWord(type, "Material"))
    {
        // A top-level material goes only into m_NamedMaterials, for later references; XFileData
        // keeps no top-level list of them.
        XMaterial material;
        material.m_Name = name;
        if (!ReadMaterial(material))
        {
            return false;
        }
        m_NamedMaterials.push_back(std::move(material));
        return true;
    }
    if (SameWord(type, "AnimationSet"))
    {
        data.m_AnimationSets.emplace_back().m_Name = name;
        return ReadAnimationSet(data.m_AnimationSets.back());
    }
    if (SameWord(type, "AnimTicksPerSecond"))
    {
        return ReadTicksPerSecond(data);
    }
    // Template declarations, the header and objects of other kinds.
    return SkipBody();
}

bool CXFileParser::ReadFrame(XFrame& frame, u32 u32Depth)
{
    // Checked before anything is read, so the 65th level of nesting fails before it recurses
    // further.
    if (u32Depth > MAX_FRAME_DEPTH)
    {
        return Fail("frames nest too deeply");
    }
    // Unnamed frames are not recorded, so no animation can target them.
    if (!frame.m_Name.empty())
    {
        m_FrameNames.insert(frame.m_Name);
    }
    const auto readChild = [&](const std::string& type) {
        std::string name;
        if (!ReadObjectHeader(name))
        {
            return false;
        }
        if (SameWord(type, "FrameTransformMatrix"))
        {
            // Sixteen floats fill the matrix row by row in file order; a second
            // FrameTransformMatrix overwrites the first.
            return ReadMatrix(frame.m_Transform, "a frame matrix") && ReadEnd("a frame matrix");
        }
        if (SameWord(type, "Frame"))
        {
            frame.m_Children.emplace_back().m_Name = name;
            return ReadFrame(frame.m_Children.back(), u32Depth + 1);
        }
        if (SameWord(type, "Mesh"))
        {
            frame.m_Meshes.emplace_back().m_Name = name;
            return ReadMesh(frame.m_Meshes.back());
        }
        return SkipBody();
    };
    return ReadChildren(readChild, [](const std::string&) { return true; }, "a frame");
}

bool CXFileParser::ReadMesh(XMesh& mesh)
{
    u32 u32Vertices = 0;
    // The vertex count read here bounds face indices, duplication indices and skin weights, and
    // must equal the texture coordinate count.
    if (!ReadCount(u32Vertices, "the vertex count"))
    {
        return false;
    }
    mesh.m_Positions.resize(u32Vertices);
    for (D3DXVECTOR3& position : mesh.m_Positions)
    {
        if (!ReadVector3(position, "a vertex coordinate"))
        {
            return false;
        }
    }
    u32 u32Faces = 0;
    // Faces come before any nested object because normals and the material list check their counts
    // against them.
    if (!ReadCount(u32Faces, "the face count") ||
        !ReadFaces(mesh.m_FaceSizes, mesh.m_FaceIndices, u32Faces, u32Vertices, nullptr, "a face's vertex index"))
    {
        return false;
    }
    const auto readChild = [&](const std::string& type) {
        std::string name;
        if (!ReadObjectHeader(name))
        {
            return false;
        }
        if (SameWord(type, "MeshNormals"))
        {
            return ReadMeshNormals(mesh);
        }
        if (SameWord(type, "MeshTextureCoords"))
        {
            return ReadTextureCoords(mesh);
        }
        if (SameWord(type, "MeshMaterialList"))
        {
            return ReadMaterialList(mesh);
        }
        if (SameWord(type, "VertexDuplicationIndices"))
        {
            return ReadDuplicationIndices(mesh);
        }
        if (SameWord(type, "XSkinMeshHeader"))
        {
            return ReadSkinHeader(mesh);
        }
        if (SameWord(type, "SkinWeights"))
        {
            return ReadSkinWeights(mesh);
        }
        return SkipBody();
    };
    return ReadChildren(readChild, [](const std::string&) { return true; }, "a mesh");
}

bool CXFileParser::ReadFaces(std::vector<u32>& sizes, std::vector<u32>& indices, u32 u32Faces, u32 u32Vertices,
                             const std::vector<u32>* pExpectedSizes, const char* pWhat)
{
    // sizes is resized but indices only appended to, so indices must arrive empty; ReadMeshNormals
    // clears its own first.
    sizes.resize(u32Faces);
    for (u32 u32Face = 0; u32Face < u32Faces; ++u32Face)
    {
        u32 u32Corners = 0;
        if (!ReadCount(u32Corners, "a face's corner count"))
        {
            return false;
        }
        // Counts 0 to 2 fail; 3 is a triangle, 4 a quad.
        if (u32Corners < 3)
        {
            return Fail("a face needs three corners or more, not %u", u32Corners);
        }
        // Normal faces must match the mesh's corner for corner.
        if (pExpectedSizes && (*pExpectedSizes)[u32Face] != u32Corners)
        {
            return Fail("face %u has %u normals for %u corners", u32Face, u32Corners, (*pExpectedSizes)[u32Face]);
        }
        sizes[u32Face] = u32Corners;
        for (u32 u32Corner = 0; u32Corner < u32Corners; ++u32Corner)
        {
            u32 u32Index = 0;
            if (!ReadIndex(u32Index, u32Vertices, pWhat))
            {
                return false;
            }
            indices.push_back(u32Index);
        }
    }
    return true;
}

bool CXFileParser::ReadMeshNormals(XMesh& mesh)
{
    u32 u32Normals = 0;
    if (!ReadCount(u32Normals, "the normal count"))
    {
        return false;
    }
    // Normals have their own faces and indices, so their count need not equal the vertex count.
    mesh.m_Normals.resize(u32Normals);
    for (D3DXVECTOR3& normal : mesh.m_Normals)
    {
        if (!ReadVector3(normal, "a normal"))
        {
            return false;
        }
    }
    u32 u32Faces = 0;
    if (!ReadCount(u32Faces, "the normal face count"))
    {
        return false;
    }
    // There must be one normal face for each mesh face, so the corner check in ReadFaces can index
    // m_FaceSizes for every face.
    if (u32Faces != mesh.m_FaceSizes.size())
    {
        return Fail("%u normal faces for %u faces", u32Faces, static_cast<u32>(mesh.m_FaceSizes.size()));
    }
    // These sizes are only compared with the mesh's, then dropped.
    std::vector<u32> sizes;
    mesh.m_NormalFaceIndices.clear();
    if (!ReadFaces(sizes, mesh.m_NormalFaceIndices, u32Faces, u32Normals, &mesh.m_FaceSizes, "a normal index"))
    {
        return false;
    }
    // Set only after every normal face has passed.
    mesh.m_bNormals = true;
    return ReadEnd("the normals");
}

bool CXFileParser::ReadTextureCoords(XMesh& mesh)
{
    u32 u32Count = 0;
    if (!ReadCount(u32Count, "the texture coordinate count"))
    {
        return false;
    }
    // One coordinate pair per vertex, so the count must equal the vertex count exactly.
    if (u32Count != mesh.m_Positions.size())
    {
        return Fail("%u texture coordinates for %u vertices", u32Count, static_cast<u32>(mesh.m_Positions.size()));
    }
    mesh.m_TexCoords.resize(u32Count);
    for (D3DXVECTOR2& uv : mesh.m_TexCoords)
    {
        if (!ReadFloats(&uv.x, 2, "a texture coordinate"))
        {
            return false;
        }
    }
    mesh.m_bTexCoords = true;
    return ReadEnd("the texture coordinates");
}

bool CXFileParser::ReadMaterialList(XMesh& mesh)
{
    u32 u32Materials = 0;
    u32 u32FaceIndexes = 0;
    if (!ReadCount(u32Materials, "the material count") || !ReadCount(u32FaceIndexes, "the face material count"))
    {
        return false;
    }
    const u32 u32Faces = static_cast<u32>(mesh.m_FaceSizes.size());
    // Fewer face materials than faces are accepted; more are not.
    if (u32FaceIndexes > u32Faces)
    {
        return Fail("%u face materials for %u faces", u32FaceIndexes, u32Faces);
    }
    // Every face starts at material 0; the loops below overwrite what the file gives.
    mesh.m_FaceMaterials.assign(u32Faces, 0);
    for (u32 u32Face = 0; u32Face < u32FaceIndexes; ++u32Face)
    {
        if (!ReadIndex(mesh.m_FaceMaterials[u32Face], u32Materials, "a face's material"))
        {
            return false;
        }
    }
    // A shorter list gives the faces after it the material of its last face.
    for (u32 u32Face = u32FaceIndexes; u32Face < u32Faces && u32FaceIndexes > 0; ++u32Face)
    {
        // With 5 faces and indices (2, 0, 1), faces 3 and 4 take material 1; with no indices every
        // face stays at 0.
        mesh.m_FaceMaterials[u32Face] = mesh.m_FaceMaterials[u32FaceIndexes - 1];
    }
    // Cleared so a second material list replaces the first instead of adding to it.
    mesh.m_Materials.clear();
    const auto readChild = [&](const std::string& type) {
        std::string name;
        if (!ReadObjectHeader(name))
        {
            return false;
        }
        if (!SameWord(type, "Material"))
        {
            return SkipBody();
        }
        // Inline and referenced materials are kept in the order they appear, so a face's index
        // selects that position in m_Materials.
        XMaterial& material = mesh.m_Materials.emplace_back();
        material.m_Name = name;
        if (!ReadMaterial(material))
        {
            return false;
        }
        if (!name.empty())
        {
            // A named inline material can be referenced later, from this list or another mesh's.
            m_NamedMaterials.push_back(material);
        }
        return true;
    };
    const auto readReference = [&](const std::string& name) {
        // First match wins; only materials read before this point are found.
        for (const XMaterial& material : m_NamedMaterials)
        {
            if (material.m_Name == name)
            {
                mesh.m_Materials.push_back(material);
                return true;
            }
        }
        return Fail("reference to an unknown material %s", name.c_str());
    };
    if (!ReadChildren(readChild, readReference, "a material list"))
    {
        return false;
    }
    // Checked after all children, since inline materials and references both count towards the
    // number given up front.
    if (mesh.m_Materials.size() != u32Materials)
    {
        return Fail("a material list of %u materials holds %u", u32Materials,
                    static_cast<u32>(mesh.m_Materials.size()));
    }
    mesh.m_bMaterialList = true;
    return true;
}

bool CXFileParser::ReadMaterial(XMaterial& material)
{
    // The file gives three specular and three emissive components; the fourth, alpha, is set to 0.
    float fSpecular[3] = {};
    float fEmissive[3] = {};
    // Read in file order: face colour red, green, blue, alpha, then power, then specular and
    // emissive, 11 floats in all.
    if (!ReadFloats(&material.m_FaceColor.r, 4, "a material's colour") ||
        !ReadFloat(material.m_fPower, "a material's power") || !ReadFloats(fSpecular, 3, "a specular colour") ||
        !ReadFloats(fEmissive, 3, "an emissive colour"))
    {
        return false;
    }
    material.m_Specular = {fSpecular[0], fSpecular[1], fSpecular[2], 0.0f};
    material.m_Emissive = {fEmissive[0], fEmissive[1], fEmissive[2], 0.0f};
    const auto readChild = [&](const std::string& type) {
        std::string name;
        if (!ReadObjectHeader(name))
        {
            return false;
        }
        if (!SameWord(type, "TextureFilename"))
        {
            return SkipBody();
        }
        if (!ReadString(material.m_TextureFile, "a texture file name"))
        {
            return false;
        }
        material.m_bTexture = true;
        return ReadEnd("a texture file name");
    };
    return ReadChildren(readChild, [](const std::string&) { return true; }, "a material");
}

bool CXFileParser::ReadDuplicationIndices(XMesh& mesh)
{
    u32 u32Count = 0;
    // Duplication indices point into the mesh's own vertex list, one for each vertex.
    const u32 u32Vertices = static_cast<u32>(mesh.m_Positions.size());
    if (!ReadCount(u32Count, "the duplication index count") ||
        !ReadU32(mesh.m_u32OriginalVertices, "the original vertex count"))
    {
        return false;
    }
    if (u32Count != u32Vertices)
    {
        return Fail("%u duplication indices for %u vertices", u32Count, u32Vertices);
    }
    mesh.m_DuplicationIndices.resize(u32Count);
    for (u32& u32Index : mesh.m_DuplicationIndices)
    {
        // Each must name an existing vertex.
        if (!ReadIndex(u32Index, u32Vertices, "a duplication index"))
        {
            return false;
        }
    }
    return ReadEnd("the duplication indices");
}

bool CXFileParser::ReadSkinHeader(XMesh& mesh)
{
    // Three whole numbers, stored as given.
    if (!ReadU32(mesh.m_u32MaxWeightsPerVertex, "the most weights of a vertex") ||
        !ReadU32(mesh.m_u32MaxWeightsPerFace, "the most weights of a face") ||
        !ReadU32(mesh.m_u32Bones, "the bone count"))
    {
        return false;
    }
    mesh.m_bSkinHeader = true;
    return ReadEnd("the skin header");
}

bool CXFileParser::ReadSkinWeights(XMesh& mesh)
{
    // Each SkinWeights object adds one bone, in file order.
    XSkinWeights& bone = mesh.m_SkinWeights.emplace_back();
    u32 u32Weights = 0;
    if (!ReadString(bone.m_BoneName, "a bone's name") || !ReadCount(u32Weights, "a bone's weight count"))
    {
        return false;
    }
    const u32 u32Vertices = static_cast<u32>(mesh.m_Positions.size());
    // Vertex indices first, then as many weights, then the offset matrix; both lists have
    // u32Weights entries, so m_Vertices[i] pairs with m_Weights[i].
    bone.m_Vertices.resize(u32Weights);
    for (u32& u32Vertex : bone.m_Vertices)
    {
        if (!ReadIndex(u32Vertex, u32Vertices, "a weighted vertex"))
        {
            return false;
        }
    }
    bone.m_Weights.resize(u32Weights);
    if (!ReadFloats(bone.m_Weights.data(), u32Weights, "a weight") || !ReadMatrix(bone.m_Offset, "a bone's offset"))
    {
        return false;
    }
    return ReadEnd("a bone's weights");
}

bool CXFileParser::ReadAnimationSet(XAnimationSet& set)
{
    const auto readChild = [&](const std::string& type) {
        std::string name;
        if (!ReadObjectHeader(name))
        {
            return false;
        }
        // Only Animation objects are kept; others in the set are skipped.
        if (!SameWord(type, "Animation"))
        {
            return SkipBody();
        }
        XAnimation& animation = set.m_Animations.emplace_back();
        animation.m_Name = name;
        return ReadAnimation(animation);
    };
    return ReadChildren(readChild, [](const std::string&) { return true; }, "an animation set");
}

bool CXFileParser::ReadAnimation(XAnimation& animation)
{
    const auto readChild = [&](const std::string& type) {
        std::string name;
        if (!ReadObjectHeader(name))
        {
            return false;
        }
        if (SameWord(type, "AnimationKey"))
        {
            return ReadAnimationKey(animation);
        }
        if (SameWord(type, "AnimationOptions"))
        {
            return ReadAnimationOptions(animation);
        }
        return SkipBody();
    };
    // The target frame comes as a reference "{ name }"; exactly one is allowed.
    const auto readReference = [&](const std::string& name) {
        if (!animation.m_Target.empty())
        {
            return Fail("an animation names two frames, %s and %s", animation.m_Target.c_str(), name.c_str());
        }
        animation.m_Target = name;
        return true;
    };
    if (!ReadChildren(readChild, readReference, "an animation"))
    {
        return false;
    }
    // An animation with no reference fails, so every kept animation has a non-empty target.
    return !animation.m_Target.empty() || Fail("an animation names no frame");
}

bool CXFileParser::ReadAnimationKey(XAnimation& animation)
{
    u32 u32Type = 0;
    u32 u32Keys = 0;
    // The key count is checked against the bytes left before any key list is resized.
    if (!ReadU32(u32Type, "a key type") || !ReadCount(u32Keys, "the key count"))
    {
        return false;
    }
    u32 u32Values = 0;
    switch (u32Type)
    {
    case KEY_ROTATION:
        u32Values = 4;
        // A second key of the same type resizes the list and overwrites every entry, so the later
        // key's values are the ones kept.
        animation.m_RotationKeys.resize(u32Keys);
        break;
    case KEY_SCALE:
        u32Values = 3;
        animation.m_ScaleKeys.resize(u32Keys);
        break;
    case KEY_POSITION:
        u32Values = 3;
        animation.m_PositionKeys.resize(u32Keys);
        break;
    case KEY_MATRIX:
        u32Values = 16;
        animation.m_MatrixKeys.resize(u32Keys);
        break;
    default:
        return Fail("unknown key type %u", u32Type);
    }
    u32 u32LastTime = 0;
    for (u32 u32Key = 0; u32Key < u32Keys; ++u32Key)
    {
        u32 u32Time = 0;
        u32 u32Count = 0;
        if (!ReadU32(u32Time, "a key's time") || !ReadU32(u32Count, "a key's value count"))
        {
            return false;
        }
        // Equal times pass and decreasing ones fail: 0, 10, 10 passes; 0, 10, 5 fails.
        if (u32Key > 0 && u32Time < u32LastTime)
        {
            return Fail("key times must not run backwards (%u after %u)", u32Time, u32LastTime);
        }
        // Each key restates its value count, which must fit the type: 4 for rotation, 3 for scale
        // and position, 16 for a matrix.
        if (u32Count != u32Values)
        {
            return Fail("a key of type %u has %u values, not %u", u32Type, u32Count, u32Values);
        }
        u32LastTime = u32Time;
        float* pValues = nullptr;
        switch (u32Type)
        {
        case KEY_ROTATION:
            animation.m_RotationKeys[u32Key].m_u32Time = u32Time;
            pValues = animation.m_RotationKeys[u32Key].m_fValues;
            break;
        case KEY_SCALE:
            animation.m_ScaleKeys[u32Key].m_u32Time = u32Time;
            pValues = &animation.m_ScaleKeys[u32Key].m_Value.x;
            break;
        case KEY_POSITION:
            animation.m_PositionKeys[u32Key].m_u32Time = u32Time;
            pValues = &animation.m_PositionKeys[u32Key].m_Value.x;
            break;
        // Only KEY_MATRIX reaches this default, since the first switch failed every other unknown
        // type.
        default:
            animation.m_MatrixKeys[u32Key].m_u32Time = u32Time;
            pValues = &animation.m_MatrixKeys[u32Key].m_Value.m[0][0];
            break;
        }
        if (!ReadFloats(pValues, u32Values, "a key's value"))
        {
            return false;
        }
    }
    return ReadEnd("an animation key");
}

bool CXFileParser::ReadAnimationOptions(XAnimation& animation)
{
    u32 u32OpenClosed = 0;
    u32 u32Quality = 0;
    if (!ReadU32(u32OpenClosed, "the open/closed option") || !ReadU32(u32Quality, "the position quality"))
    {
        return false;
    }
    // Any non-zero value counts as open; the quality value is read and dropped.
    animation.m_bOpen = u32OpenClosed != 0;
    return ReadEnd("the animation options");
}

bool CXFileParser::ReadTicksPerSecond(XFileData& data)
{
    if (!ReadU32(data.m_u32TicksPerSecond, "the ticks per second"))
    {
        return false;
    }
    // Zero is refused, since this value becomes the time base of every animation set built from
    // the data.
    if (data.m_u32TicksPerSecond == 0)
    {
        return Fail("an animation needs at least one tick per second");
    }
    return ReadEnd("the ticks per second");
}

bool CXFileParser::CheckAnimationTargets(const XFileData& data)
{
    for (const XAnimationSet& set : data.m_AnimationSets)
    {
        for (const XAnimation& animation : set.m_Animations)
        {
            // A target matches a named frame anywhere in the tree, top level or nested.
            if (m_FrameNames.find(animation.m_Target) == m_FrameNames.end())
            {
                // Set directly, without Fail's line prefix, because the file has already ended.
                m_Error = "animation set " + set.m_Name + " animates an unknown frame " + animation.m_Target;
                return false;
            }
        }
    }
    return true;
}
} // namespace

HRESULT ParseXFile(const void* pBytes, size_t size, XFileData& data, std::string* pError)
{
    const char* pText = static_cast<const char*>(pBytes);
    // A null pointer fails as a bad file type, the same as a file too short for the header.
    const HRESULT hr = pBytes ? CheckHeader(pText, size) : D3DXFERR_BADFILETYPE;
    if (FAILED(hr))
    {
        if (pError)
        {
            *pError = "not a text .x file of version 3.2 or 3.3";
        }
        return hr;
    }
    // Parsing starts right after the 16 header bytes and runs to pText + size.
    CXFileParser parser(pText + HEADER_SIZE, pText + size);
    if (!parser.Parse(data))
    {
        if (pError)
        {
            *pError = parser.GetError();
        }
        // data may already hold the objects read before the failure.
        return D3DXFERR_PARSEERROR;
    }
    return S_OK;
}

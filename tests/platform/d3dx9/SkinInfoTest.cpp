// Skins and their blended meshes: bone combinations that fit the palette,
// and vertices that still name the bones and weights they had.

#include "platform/d3dx9/ID3DXBuffer.h"
#include "platform/d3dx9/ID3DXMesh.h"
#include "platform/d3dx9/ID3DXSkinInfo.h"

#include "../d3d9/TestDevice.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace
{
// Marks an unused BoneId entry of a bone combination; the first test checks that unused entries
// hold it and come after every used one.
constexpr DWORD NO_BONE = 0xFFFFFFFFu;

// Matches the D3DFVF_XYZ | D3DFVF_NORMAL layout that MakeTriangles and MakeSkin ask for: 24 bytes,
// position then normal.
struct Vertex
{
    float x, y, z;
    float nx, ny, nz;
};

// What moves one vertex: bone to weight.
typedef std::map<DWORD, float> Weights;

// Every object a helper creates goes through Keep into m_Objects and is released in TearDown. A
// test can therefore stop on a failed ASSERT without releasing anything itself, and pointers the
// helpers return stay usable until the test ends.
class SkinInfoTest : public TestDeviceFixture<16, 16>
{
protected:
    void TearDown() override
    {
        for (CD3D9RefCounted* pObject : m_Objects)
        {
            pObject->Release();
        }
    }

    // A mesh of separate triangles, vertex i at (i, 0, 0), with one subset
    // number per face.
    ID3DXMesh* MakeTriangles(const std::vector<DWORD>& attributes)
    {
        // Each face gets three vertices of its own, so N faces take 3N vertices and 3N indices. No
        // vertex is shared, so a vertex's weights belong to one face only.
        const DWORD u32Faces = static_cast<DWORD>(attributes.size());
        ID3DXMesh* pMesh = nullptr;
        EXPECT_EQ(D3DXCreateMeshFVF(u32Faces, u32Faces * 3, D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL,
                                    m_Device.Device(), &pMesh),
                  D3D_OK);
        Keep(pMesh);
        Vertex* pVertices = nullptr;
        pMesh->LockVertexBuffer(0, reinterpret_cast<void**>(&pVertices));
        for (DWORD i = 0; i < u32Faces * 3; ++i)
        {
            // Only x varies, so vertex i is told apart by its number; all normals point along -z.
            pVertices[i] = {static_cast<float>(i), 0, 0, 0, 0, -1};
        }
        pMesh->UnlockVertexBuffer();
        // The mesh is made without D3DXMESH_32BIT, so its index buffer holds 16-bit indices.
        u16* pIndices = nullptr;
        pMesh->LockIndexBuffer(0, reinterpret_cast<void**>(&pIndices));
        for (DWORD i = 0; i < u32Faces * 3; ++i)
        {
            pIndices[i] = static_cast<u16>(i);
        }
        pMesh->UnlockIndexBuffer();
        DWORD* pAttributes = nullptr;
        pMesh->LockAttributeBuffer(0, &pAttributes);
        // One subset number per face, in face order; for example {1, 0} puts face 0 in subset 1
        // and face 1 in subset 0.
        std::copy(attributes.begin(), attributes.end(), pAttributes);
        pMesh->UnlockAttributeBuffer();
        return pMesh;
    }

    // A skin whose bone b moves the vertices of weights[v] that name it.
    ID3DXSkinInfo* MakeSkin(DWORD u32Bones, const std::vector<Weights>& weights)
    {
        ID3DXSkinInfo* pSkin = nullptr;
        // The skin has one entry per element of weights, so weights[v] describes mesh vertex v as
        // MakeTriangles numbers them.
        EXPECT_EQ(D3DXCreateSkinInfoFVF(static_cast<DWORD>(weights.size()), D3DFVF_XYZ | D3DFVF_NORMAL, u32Bones,
                                        &pSkin),
                  D3D_OK);
        Keep(pSkin);
        // Turns the per-vertex maps into per-bone lists: bone b gets every vertex whose map names
        // b, with that weight, and a bone named by no vertex is still set, with a count of zero.
        // For example {{0: 0.5, 1: 0.5}, {2: 1}} gives bone 0 vertex 0 at 0.5 and bone 2 vertex 1
        // at 1.
        for (DWORD u32Bone = 0; u32Bone < u32Bones; ++u32Bone)
        {
            std::vector<DWORD> vertices;
            std::vector<float> boneWeights;
            for (DWORD v = 0; v < weights.size(); ++v)
            {
                const auto found = weights[v].find(u32Bone);
                if (found != weights[v].end())
                {
                    vertices.push_back(v);
                    boneWeights.push_back(found->second);
                }
            }
            EXPECT_EQ(pSkin->SetBoneInfluence(u32Bone, static_cast<DWORD>(vertices.size()), vertices.data(),
                                              boneWeights.data()),
                      D3D_OK);
        }
        return pSkin;
    }

    // What one conversion yields. m_pTable points into a buffer kept for TearDown, so it stays
    // readable for the whole test; the two remaps lead from blended faces and vertices back to the
    // input mesh's numbers.
    struct Blended
    {
        ID3DXMesh* m_pMesh = nullptr;
        DWORD m_u32MaxInfluences = 0;
        DWORD m_u32Combinations = 0;
        D3DXBONECOMBINATION* m_pTable = nullptr;
        std::vector<DWORD> m_FaceRemap;
        std::vector<DWORD> m_VertexRemap;
    };

    Blended Convert(ID3DXSkinInfo* pSkin, ID3DXMesh* pMesh, DWORD u32Palette)
    {
        Blended blended;
        ID3DXBuffer* pTable = nullptr;
        ID3DXBuffer* pVertexRemap = nullptr;
        // Sized to the face count before the call, because the call writes the face remap into it.
        blended.m_FaceRemap.resize(pMesh->GetNumFaces());
        // D3DXMESHOPT_VERTEXCACHE lets the conversion reorder faces and vertices, which is why the
        // tests go through the remaps instead of assuming input order.
        EXPECT_EQ(pSkin->ConvertToIndexedBlendedMesh(pMesh, D3DXMESH_MANAGED | D3DXMESHOPT_VERTEXCACHE, u32Palette,
                                                     nullptr, nullptr, blended.m_FaceRemap.data(), &pVertexRemap,
                                                     &blended.m_u32MaxInfluences, &blended.m_u32Combinations, &pTable,
                                                     &blended.m_pMesh),
                  D3D_OK);
        // Without a mesh the table and remap buffers are not read; the caller's ASSERT on m_pMesh
        // then stops the test.
        if (!blended.m_pMesh)
        {
            return blended;
        }
        Keep(blended.m_pMesh);
        Keep(pTable);
        Keep(pVertexRemap);
        blended.m_pTable = static_cast<D3DXBONECOMBINATION*>(pTable->GetBufferPointer());
        const DWORD* pRemap = static_cast<const DWORD*>(pVertexRemap->GetBufferPointer());
        // One remap entry per blended vertex, giving the input vertex it was made from.
        blended.m_VertexRemap.assign(pRemap, pRemap + blended.m_pMesh->GetNumVertices());
        return blended;
    }

    // The bones and weights a blended vertex follows, read back through its
    // combination's palette; the last weight is 1 minus the others.
    static Weights ReadBack(const Blended& blended, DWORD u32Vertex, const D3DXBONECOMBINATION& combination)
    {
        const DWORD u32Stride = blended.m_pMesh->GetNumBytesPerVertex();
        const unsigned char* pBytes = nullptr;
        blended.m_pMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<unsigned char**>(&pBytes)));
        const unsigned char* pVertex = pBytes + u32Vertex * u32Stride;
        // The vertex holds 12 bytes of position, then m_u32MaxInfluences - 1 float weights, then
        // four bytes of palette indices. With 2 influences that puts one weight at byte 12 and the
        // indices at byte 16.
        const DWORD u32Stored = blended.m_u32MaxInfluences - 1;
        std::vector<float> weights(blended.m_u32MaxInfluences);
        std::memcpy(weights.data(), pVertex + 12, u32Stored * sizeof(float));
        float fSum = 0.0f;
        for (DWORD i = 0; i < u32Stored; ++i)
        {
            fSum += weights[i];
        }
        // For example, a stored weight of 0.3 with two influences gives a last weight of 0.7.
        weights[u32Stored] = 1.0f - fSum;
        const unsigned char* pEntries = pVertex + 12 + u32Stored * 4;
        Weights result;
        for (DWORD i = 0; i < blended.m_u32MaxInfluences; ++i)
        {
            // Entries with no real weight are skipped so unused index slots add no bone; two
            // entries naming one bone add up through +=.
            if (weights[i] > 1e-6f)
            {
                // pEntries[i] indexes the combination's palette, and BoneId turns that into the
                // skin's bone number.
                result[combination.BoneId[pEntries[i]]] += weights[i];
            }
        }
        blended.m_pMesh->UnlockVertexBuffer();
        return result;
    }

    // Released after the test, whatever it found.
    void Keep(CD3D9RefCounted* pObject)
    {
        // Failed creations leave null, which is skipped so TearDown releases only real objects.
        if (pObject)
        {
            m_Objects.push_back(pObject);
        }
    }

    std::vector<CD3D9RefCounted*> m_Objects;
};

TEST_F(SkinInfoTest, FortyBonesSplitIntoCombinationsThatFitAPaletteOf26)
{
    // Face f is moved by bones f and f + 1 (mod 40): its first vertex half
    // by each, the others by bone f alone.
    const DWORD u32Bones = 40;
    // Vertex 3f is the first vertex of face f. Each face needs two bones, and 40 bones can't all
    // fit a palette of 26, so the table must split.
    std::vector<Weights> weights;
    for (DWORD f = 0; f < u32Bones; ++f)
    {
        weights.push_back({{f, 0.5f}, {(f + 1) % u32Bones, 0.5f}});
        weights.push_back({{f, 1.0f}});
        weights.push_back({{f, 1.0f}});
    }
    // Every face is in subset 0, so any split comes from the palette limit alone.
    ID3DXMesh* pMesh = MakeTriangles(std::vector<DWORD>(u32Bones, 0));
    const Blended blended = Convert(MakeSkin(u32Bones, weights), pMesh, 26);
    ASSERT_NE(blended.m_pMesh, nullptr);
    // Vertices 3f carry two bones and none carries more, giving XYZB2: one stored weight plus the
    // UBYTE4 indices.
    EXPECT_EQ(blended.m_u32MaxInfluences, 2u);
    EXPECT_EQ(blended.m_pMesh->GetFVF(), D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL);
    ASSERT_GE(blended.m_u32Combinations, 2u);

    std::set<DWORD> facesSeen;
    DWORD u32NextFace = 0;
    for (DWORD c = 0; c < blended.m_u32Combinations; ++c)
    {
        const D3DXBONECOMBINATION& combination = blended.m_pTable[c];
        EXPECT_EQ(combination.AttribId, 0u);
        // Combinations must lie back to back from face 0, each starting where the previous one
        // ended.
        EXPECT_EQ(combination.FaceStart, u32NextFace);
        u32NextFace += combination.FaceCount;
        const DWORD u32Used = static_cast<DWORD>(
            std::count_if(combination.BoneId, combination.BoneId + 26, [](DWORD id) { return id != NO_BONE; }));
        EXPECT_LE(u32Used, 26u);
        // Unused entries follow the used ones.
        EXPECT_TRUE(std::all_of(combination.BoneId + u32Used, combination.BoneId + 26,
                                [](DWORD id) { return id == NO_BONE; }));
        for (DWORD f = combination.FaceStart; f < combination.FaceStart + combination.FaceCount; ++f)
        {
            // Collects the input face behind each blended face, so the final check sees each of
            // the 40 exactly once.
            facesSeen.insert(blended.m_FaceRemap[f]);
        }
        // Every vertex of the combination follows the bones it had.
        for (DWORD v = combination.VertexStart; v < combination.VertexStart + combination.VertexCount; ++v)
        {
            // The vertex remap leads to the input vertex, whose weights the test gave.
            const Weights expected = weights[blended.m_VertexRemap[v]];
            const Weights actual = ReadBack(blended, v, combination);
            ASSERT_EQ(actual.size(), expected.size()) << "vertex " << v;
            for (const auto& [u32Bone, fWeight] : expected)
            {
                EXPECT_NEAR(actual.at(u32Bone), fWeight, 1e-6f) << "vertex " << v << " bone " << u32Bone;
            }
        }
    }
    // Together the combinations cover all 40 faces with no gap, none lost and none doubled.
    EXPECT_EQ(u32NextFace, u32Bones);
    EXPECT_EQ(facesSeen.size(), u32Bones);

    // Subset a of the blended mesh is combination a.
    DWORD u32Size = 0;
    // A call with a null table only reports how many entries there are.
    blended.m_pMesh->GetAttributeTable(nullptr, &u32Size);
    std::vector<D3DXATTRIBUTERANGE> table(u32Size);
    blended.m_pMesh->GetAttributeTable(table.data(), &u32Size);
    ASSERT_EQ(u32Size, blended.m_u32Combinations);
    for (DWORD c = 0; c < u32Size; ++c)
    {
        EXPECT_EQ(table[c].AttribId, c);
        EXPECT_EQ(table[c].FaceStart, blended.m_pTable[c].FaceStart);
        EXPECT_EQ(table[c].VertexStart, blended.m_pTable[c].VertexStart);
    }
}

TEST_F(SkinInfoTest, SubsetsGetCombinationsOfTheirOwnAndWeightsKeepTheFourStrongest)
{
    // Face 0 (subset 1) and face 1 (subset 0) use the same bone, yet need
    // two combinations; vertex 0 has five bones and keeps its four strongest,
    // scaled to add up to 1; vertex 5 has none and takes entry 0 whole.
    std::vector<Weights> weights(6, Weights{{2, 1.0f}});
    // Vertex 0 loses bone 0 at 0.1 and the rest sum to 0.9, so bone 2 becomes 0.3 / 0.9 ≈ 0.333
    // and bones 1, 3 and 4 each become 0.2 / 0.9 ≈ 0.222.
    weights[0] = {{0, 0.1f}, {1, 0.2f}, {2, 0.3f}, {3, 0.2f}, {4, 0.2f}};
    weights[5] = {};
    // Vertices 0-2 belong to face 0 in subset 1, and vertices 3-5 to face 1 in subset 0.
    ID3DXMesh* pMesh = MakeTriangles({1, 0});
    const Blended blended = Convert(MakeSkin(5, weights), pMesh, 26);
    ASSERT_NE(blended.m_pMesh, nullptr);
    // Capped at four, though vertex 0 names five bones.
    EXPECT_EQ(blended.m_u32MaxInfluences, 4u);
    ASSERT_EQ(blended.m_u32Combinations, 2u);
    // Subsets in order: the combination of subset 0 comes first.
    EXPECT_EQ(blended.m_pTable[0].AttribId, 0u);
    // The first blended face came from input face 1, the face of subset 0.
    EXPECT_EQ(blended.m_FaceRemap[0], 1u);
    EXPECT_EQ(blended.m_pTable[1].AttribId, 1u);

    const D3DXBONECOMBINATION& second = blended.m_pTable[1];
    for (DWORD v = second.VertexStart; v < second.VertexStart + second.VertexCount; ++v)
    {
        // Vertex 0 is in face 0, subset 1, so it is looked for in the second combination through
        // the remap.
        if (blended.m_VertexRemap[v] == 0)
        {
            const Weights actual = ReadBack(blended, v, second);
            ASSERT_EQ(actual.size(), 4u);
            EXPECT_EQ(actual.count(0), 0u); // the weakest goes
            EXPECT_NEAR(actual.at(2), 0.3f / 0.9f, 1e-6f);
            EXPECT_NEAR(actual.at(4), 0.2f / 0.9f, 1e-6f);
        }
    }
    const D3DXBONECOMBINATION& first = blended.m_pTable[0];
    for (DWORD v = first.VertexStart; v < first.VertexStart + first.VertexCount; ++v)
    {
        // Vertex 5 is in face 1, subset 0, so it is looked for in the first combination.
        if (blended.m_VertexRemap[v] == 5)
        {
            const Weights actual = ReadBack(blended, v, first);
            ASSERT_EQ(actual.size(), 1u);
            EXPECT_FLOAT_EQ(actual.begin()->second, 1.0f);
            EXPECT_EQ(actual.begin()->first, first.BoneId[0]);
        }
    }
}

TEST_F(SkinInfoTest, BonesKeepNamesOffsetsAndInfluencesAndAFaceBeyondThePaletteFails)
{
    // Vertex 0 is shared by bones 0 and 1, vertex 1 belongs to bone 2 and vertex 2 to bone 3, so
    // the one triangle spans all four bones.
    std::vector<Weights> weights = {{{0, 0.5f}, {1, 0.5f}}, {{2, 1.0f}}, {{3, 1.0f}}};
    ID3DXSkinInfo* pSkin = MakeSkin(4, weights);
    ASSERT_EQ(pSkin->SetBoneName(1, "Bip01_Head"), D3D_OK);
    D3DXMATRIX offset;
    D3DXMatrixTranslation(&offset, 1, 2, 3);
    ASSERT_EQ(pSkin->SetBoneOffsetMatrix(1, &offset), D3D_OK);
    EXPECT_STREQ(pSkin->GetBoneName(1), "Bip01_Head");
    // Bone 0 was never named, and bone 4 is beyond the four bones; both give null.
    EXPECT_EQ(pSkin->GetBoneName(0), nullptr);
    EXPECT_EQ(pSkin->GetBoneName(4), nullptr);
    EXPECT_EQ(*pSkin->GetBoneOffsetMatrix(1), offset);
    EXPECT_EQ(pSkin->GetBoneOffsetMatrix(4), nullptr);
    EXPECT_EQ(pSkin->GetNumBoneInfluences(1), 1u);
    // 9 is a marker the call must overwrite; bone 1's only influence is vertex 0 at 0.5.
    DWORD u32Vertex = 9;
    float fWeight = 0.0f;
    ASSERT_EQ(pSkin->GetBoneInfluence(1, &u32Vertex, &fWeight), D3D_OK);
    EXPECT_EQ(u32Vertex, 0u);
    EXPECT_FLOAT_EQ(fWeight, 0.5f);
    DWORD u32Max = 0;
    pSkin->GetMaxVertexInfluences(&u32Max);
    EXPECT_EQ(u32Max, 2u);
    const DWORD outside = 3;
    // The skin has three vertices, 0 to 2, so vertex 3 is outside and the call fails.
    EXPECT_EQ(pSkin->SetBoneInfluence(0, 1, &outside, &fWeight), D3DERR_INVALIDCALL);

    // The one face needs four bones.
    ID3DXMesh* pMesh = MakeTriangles({0});
    ID3DXMesh* pBlended = nullptr;
    // A palette of 3 is smaller than the four bones the face needs, so the call fails and leaves
    // pBlended null, with nothing to Keep.
    EXPECT_EQ(pSkin->ConvertToIndexedBlendedMesh(pMesh, D3DXMESH_MANAGED, 3, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, &pBlended),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(pBlended, nullptr);
}
} // namespace

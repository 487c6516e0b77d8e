#pragma once
// A mesh read from a ".x" file of the Meshes archive: a tree of frames, each
// with its meshes, skinned or not, with their materials and textures, and
// the file's animation sets in a controller. Script block:
//
//     AnimatedMesh <name> { asset_type game  src "player.x"
//                           animation "player_attacks.x"  cel_shading True
//                           texture_set 2 skin-a skin-b  calc_polys False }
//
// Sets of further "animation" files are merged after the file's own, in
// order. Display objects take their own clones of the controller, so that
// instances animate independently; all of them pose the mesh's one tree.

#include "graphics/BaseMesh.h"

#include <string>
#include <vector>

class CTexture;
class ID3DXEffect;
class IDirect3DTexture9;
struct D3DXBONECOMBINATION;
struct MeshContainer;
struct MeshFrame;

class CAnimatedMesh : public CBaseMesh
{
public:
    typedef std::vector<CTexture*> TextureSet;

    CAnimatedMesh();
    CAnimatedMesh(const CAnimatedMesh&) = delete;
    CAnimatedMesh& operator=(const CAnimatedMesh&) = delete;
    ~CAnimatedMesh() override;

    // The scalar fields to their defaults; lists, texture sets and the tree
    // are left as they are, nothing is released.
    bool Clear() override;
    // Destroys the tree and releases the controller, forgetting the special
    // bones; false, with the controller kept, when the tree cannot be
    // destroyed.
    bool Release() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // A source file that is neither loose nor in the archive ends the program.
    bool VerifyParsedData() override;

    // Loads the tree and the controller from the source file and merges the
    // animation files' sets. A display-mode change keeps the tree: its
    // buffers are managed, and the player's effects and the level objects'
    // controllers point into it.
    bool Restore();
    // Sets the source file and restores from it.
    bool LoadFile(const char* pFileName);

    void SetWorldMatrix(const D3DXMATRIX* pMatrix) override;
    void SetAlpha(float fAlpha) override;
    void SetTint(const D3DXCOLOR* pTint) override;
    void SetTextureSet(s32 s32TextureSet) override;
    void Draw() override;
    bool IsAnimated() override;
    void GetAnimationController(ID3DXAnimationController** ppController) override;
    PolygonList::const_iterator GetPolygonsBegin() override;
    PolygonList::const_iterator GetPolygonsEnd() override;
    void GetBoundingSphere(D3DXVECTOR3* pCentre, float* pRadius) override;
    void CreateCollisionBoxes(CCollisionMesh* pCollisionMesh) override;

    // Boxes that follow the pose, appended to the collision mesh; nothing in
    // the game asks for them. A mesh without a skin gives one box per
    // container, placed by its frame. A skinned container gives one box per
    // bone around the vertices that bone alone moves, placed by the bone's
    // offset and then its frame's combined matrix; fingers and the pelvis
    // give none, and the right hand's box, for the slash mode only, reaches
    // far beyond the hand. The boxes point into the tree.
    void ConstructCollisionMeshBoxes(CCollisionMesh* pCollisionMesh);

    // The skinned-mesh effect, shared by every animated mesh: 0 creates it
    // from "Shaders/SkinnedMesh.fx" (a failure leaves none and is not
    // reported), 1 and 2 tell it the device was lost and reset, 3 releases it.
    enum ShaderOperation
    {
        SHADER_CREATE = 0,
        SHADER_LOST = 1,
        SHADER_RESET = 2,
        SHADER_RELEASE = 3,
    };
    static void Shader(u32 u32Operation);

    std::string m_SourceFile;
    std::vector<std::string> m_AnimationFiles;
    PolygonList m_Polygons;
    D3DXMATRIX* m_pRightHandMatrix;
    D3DXMATRIX* m_pLeftHandMatrix;
    D3DXMATRIX* m_pRightFootMatrix;
    D3DXMATRIX* m_pLeftFootMatrix;
    D3DXMATRIX* m_pHeadMatrix;
    D3DXMATRIX* m_pPropMatrix;
    // Named frames without mesh and without child, of the tree as it stands.
    std::vector<MeshFrame*> m_LeafFrames;
    bool m_bCalcPolys;
    float m_fAlpha;
    D3DXCOLOR m_Tint;
    std::vector<TextureSet> m_TextureSets;
    // Null: the meshes' own textures.
    TextureSet* m_pCurrentTextureSet;
    MeshFrame* m_pRootFrame;
    ID3DXAnimationController* m_pAnimController;

    static ID3DXEffect* m_pAnimationEffect;

    // The palette of one bone combination: per entry, its bone's offset
    // times its frame's combined matrix times the view. Entries no bone uses
    // are left as they are.
    static void ComputePalette(const MeshContainer* pContainer, const D3DXBONECOMBINATION& combination,
                               const D3DXMATRIX& view, D3DXMATRIX* pPalette);
    // A copy of the material with alpha and tint applied: an alpha below 1
    // takes 1 - alpha from every colour's alpha, a tint adds to the diffuse
    // colour; each clamped to 0..1.
    D3DMATERIAL9 AdjustedMaterial(const D3DMATERIAL9& material) const;
    // The skinned path without an effect: each palette entry becomes a world
    // matrix of the device, and the fixed-function pipeline blends every
    // vertex between the matrices it names by its weights. Nothing in the
    // game draws with it; the skinning effect draws the same poses.
    void DrawAnimMeshContainerIndexed(const MeshFrame* pFrame, const MeshContainer* pContainer) const;

private:
    void ReadTextureSet(CDataBuffer& buffer);
    void LogUnreadableFile() const;
    bool MergeAnimationFile(const std::string& file);
    void AddAnimations(ID3DXAnimationController* pSource);
    bool GrowController(u32 u32MoreSets);
    bool SetupBoneMatrixPointers(MeshFrame* pFrame);
    bool SetupBoneMatrixPointers(MeshContainer* pContainer);
    void LogMissingBone(u32 u32Bone, const char* pName) const;
    void RegisterSpecialBone(const char* pName, D3DXMATRIX* pMatrix);
    void OptimizeMeshFrame(MeshFrame* pFrame);
    void CollectLeafFrames(MeshFrame* pFrame);
    void CalculatePolygons(MeshFrame* pFrame);
    void AddContainerPolygons(const MeshFrame* pFrame, const MeshContainer* pContainer);
    void UpdateFrameMatrices(MeshFrame* pFrame, const D3DXMATRIX* pParentMatrix);
    // The positions of the mesh the container's skin refers to (the mesh as
    // loaded), or of its only mesh; false when they cannot be read.
    static bool GetMeshContainerVertices(const MeshContainer* pContainer, std::vector<D3DXVECTOR3>& positions);
    static void AddBoneBoxes(const MeshContainer* pContainer, const std::vector<D3DXVECTOR3>& positions,
                             CCollisionMesh* pCollisionMesh);

    void DrawFrame(const MeshFrame* pFrame);
    void DrawMeshContainer(const MeshFrame* pFrame, const MeshContainer* pContainer);
    bool AlphaApplies() const;
    bool TintApplies() const;
    IDirect3DTexture9* MaterialTexture(const MeshContainer* pContainer, u32 u32Material) const;
    void SetMaterial(const MeshContainer* pContainer, u32 u32Material) const;
    void DrawFixedFunctionContainer(const MeshFrame* pFrame, const MeshContainer* pContainer) const;
    void DrawStaticMeshContainerCelShaded(const MeshFrame* pFrame, const MeshContainer* pContainer) const;
    static void SetCelParameters(ID3DXEffect* pEffect, const D3DMATERIAL9& material);
    void DrawAnimMeshContainerCelShaded(const MeshFrame* pFrame, const MeshContainer* pContainer) const;
};

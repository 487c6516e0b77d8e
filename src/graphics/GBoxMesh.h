#pragma once
// A G-box mesh: every opaque pixel of a texture becomes a coloured box (a
// G-box), so that a small pixel-art image stands as a solid figure. Only the
// faces that nothing covers are drawn; the burst (CGBoxMeshEffect) keeps
// every box whole. The block:
//
//     GBoxMesh <name> Texture <texture> PixelWidth 3 PixelHeight 3 Depth 3
//                     CenterPivot False cel_shading False
//
// A G-box block takes none of the keywords every asset knows and no "}": it
// ends at the first word it does not know. Its lifetime class stays 0, so
// the mesh lives until the registry goes.
//
// Model space: x is the depth axis, y runs along the image's rows (positive
// towards column 0), z along its columns (positive towards row 0, the top).
// The figure is centred on y; it stands on z = 0, or is centred on z with
// "CenterPivot".

#include "core/Types.h"
#include "graphics/BaseMesh.h"
#include "graphics/GBoxMeshEffect.h"
#include "graphics/GBoxVertex.h"

#include <string>
#include <vector>

class IDirect3DVertexBuffer9;

// One box to build: the centre of its face in the image plane, the pixel's
// A8R8G8B8 colour and the faces it shows.
struct GBoxBuilder
{
    float x;
    float y;
    D3DCOLOR color;
    u32 u32FaceMask;
};

static_assert(sizeof(GBoxBuilder) == 16, "a builder is two floats, a colour and a mask");

// A face of a box: its bit in a builder's mask, four of the box's eight
// corners and its normal. Its triangles are (a, b, c) and (c, b, d).
struct GBoxFace
{
    u32 u32Bit;
    u8 a;
    u8 b;
    u8 c;
    u8 d;
    D3DXVECTOR3 normal;
};

constexpr u32 GBOX_NUM_FACES = 6;
constexpr u32 GBOX_ALL_FACES = 0x3F;
extern const GBoxFace g_BoxFaces[GBOX_NUM_FACES];

class CGBoxMesh : public CBaseMesh
{
public:
    CGBoxMesh();
    ~CGBoxMesh() override;

    // The defaults; the texture name, the polygons and the burst stay.
    bool Clear() override;
    // Releases the vertex buffer and clears both flags.
    bool Release() override;

    // An image of more opaque pixels than the burst's shared buffer holds
    // boxes (MAX_GBOX_EFFECT_BOXES), or a build that fails, ends the program.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // A missing texture name ends the program.
    bool VerifyParsedData() override;

    // One builder per pixel whose alpha is not 0, rows from the top and
    // columns from 0. With bAllFaces every face shows; otherwise the two
    // depth faces and each side where the image ends or the neighbour is
    // empty.
    void CreateGBoxBuilderList(std::vector<GBoxBuilder>& builders, bool bAllFaces);
    // The exposed faces into the vertex buffer, or (bAllFaces) every box
    // into the burst. False when the vertex buffer cannot be made or filled.
    bool BuildGBoxMesh(bool bAllFaces);

    void SetWorldMatrix(const D3DXMATRIX* pMatrix) override;
    // Alpha, tint and texture sets mean nothing to a G-box mesh: its colours
    // are its pixels'.
    void SetAlpha(float fAlpha) override {}
    void SetTint(const D3DXCOLOR* pTint) override {}
    void SetTextureSet(s32 s32TextureSet) override {}
    // The exposed faces under the world matrix of the last SetWorldMatrix
    // and the caller's render states; an effect material lasts one draw.
    // Failed calls are logged and the draw goes on.
    void Draw() override;
    bool IsAnimated() override { return false; }
    void GetAnimationController(ID3DXAnimationController** ppController) override;
    PolygonList::const_iterator GetPolygonsBegin() override { return m_Polygons.begin(); }
    PolygonList::const_iterator GetPolygonsEnd() override { return m_Polygons.end(); }
    void GetBoundingSphere(D3DXVECTOR3* pCentre, float* pRadius) override;
    // The exposed faces' vertices; false before a build.
    bool GetDrawnBounds(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) const override;
    // One box of 0.8 of the figure's width and height and 20 depths, placed
    // by this mesh's world matrix, which it follows.
    void CreateCollisionBoxes(CCollisionMesh* pCollisionMesh) override;

    float m_fPixelWidth;
    float m_fPixelHeight;
    float m_fDepth;
    u32 m_u32GridWidth;
    u32 m_u32GridHeight;
    u32 m_u32NumBoxes;         // builders made, through both build passes
    u32 m_u32NumDrawTriangles; // in m_pVB
    u32 m_u32NumVertices;      // of the last build pass: 36 a box after Init
    IDirect3DVertexBuffer9* m_pVB;
    D3DXMATRIX m_orientationMtx;
    std::string m_TextureName;
    bool m_bCenterPivot;
    PolygonList m_Polygons; // stays empty: G-box figures are not level geometry
    D3DXVECTOR3 m_DrawnMin; // of the vertices in m_pVB, when it holds any
    D3DXVECTOR3 m_DrawnMax;
    CGBoxMeshEffect m_Effect;

private:
    // Whether the texture's opaque pixels fit the burst's shared buffer; an
    // image with more is logged with the names of the mesh, the script and
    // the image. A texture that cannot be read is left to the build.
    bool FitsTheBurst(const std::string& scriptName) const;
    // The builders of an image of A8R8G8B8 pixels, rows u32PitchPixels apart.
    void AppendBuilders(const u32* pPixels, u32 u32PitchPixels, u32 u32Width, u32 u32Height, bool bAllFaces,
                        std::vector<GBoxBuilder>& builders);
    // The faces of the builder's mask, six vertices each; returns the end.
    GBoxFVFVertex* AppendBoxVertices(const GBoxBuilder& builder, GBoxFVFVertex* pOut) const;
    bool FillVertexBuffer(const GBoxFVFVertex* pVertices);
};

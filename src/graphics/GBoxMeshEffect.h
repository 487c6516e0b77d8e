#pragma once
// The burst of a G-box figure: every box (every opaque pixel of the image)
// flies off on its own velocity for one second of game time while the whole
// figure fades out. A mesh builds one from its all-faces pass; each owner
// (an enemy) keeps a copy, starts it by setting m_bActive and freezing its
// world matrix into m_Orientation, and draws it every frame until it has
// finished.
//
// Every burst draws through one shared system-memory vertex buffer of 4096
// boxes; a figure with more boxes shows only its first 4096.

#include "core/Types.h"
#include "graphics/GBoxVertex.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <vector>

class CGBoxMesh;
class IDirect3DVertexBuffer9;

constexpr u32 MAX_GBOX_EFFECT_BOXES = 4096;
constexpr u32 MAX_GBOX_EFFECT_VERTICES = MAX_GBOX_EFFECT_BOXES * GBOX_VERTICES_PER_BOX;

// Units per second of a scattered box.
constexpr float GBOX_BURST_SPEED = 5.25f;

// One box of a burst.
struct GBoxPixel
{
    GBoxFVFVertex m_Vertices[GBOX_VERTICES_PER_BOX]; // model space, all six faces
    D3DXVECTOR3 m_Offset;                            // displacement so far
    D3DXVECTOR3 m_Velocity;                          // units per second
    D3DXVECTOR3 m_Spare;                             // kept at 0
    u32 m_u32RowRank;    // 1 for the topmost occupied row, counting down
    u32 m_u32ColumnRank; // 1 for the occupied column nearest column 0, counting on
};

static_assert(sizeof(GBoxPixel) == 1052, "a burst box is 36 vertices, three vectors and two ranks");

class CGBoxMeshEffect
{
public:
    CGBoxMeshEffect() { Clear(); }

    // The shared buffer, made at display start-up when it does not exist
    // yet and released at shutdown. A failed creation is logged.
    static void InitEffectVertexBuffer();
    static void ReleaseEffectVertexBuffer();

    // Box i takes the 36 vertices of the mesh's builder i.
    void SetBoxVertices(const GBoxFVFVertex* pVertices, u32 u32NumVertices);
    // The grid size and the boxes' ranks; then not finished, at time 0 and
    // scattered.
    void Setup(u32 u32GridWidth, u32 u32GridHeight);

    // While active: advances by the game's frame time and draws, or, once a
    // second has passed, stops without drawing.
    void Draw();

    // Not finished, at time 0, scattered again; m_bActive stays as it is.
    void Reset();
    // Empty, inactive, at time 0, without a parent.
    void Clear();

    // Each box a new random velocity and no offset. The half of the columns
    // on the column-0 side flies towards +y, the rest towards -y; rows of a
    // rank below half the width (the width, also for the rows) fly up.
    void ScatterRandom(u32 u32Width);
    // Scatter rules kept beside ScatterRandom, with the ranks r (row) and c
    // (column) against the sizes n and m; each zeroes the offsets and every
    // velocity component it does not set.
    void ScatterPattern1(u32 u32N);
    void ScatterPattern2(u32 u32N);
    void ScatterPattern3(u32 u32N, u32 u32M);
    void ScatterPattern4(u32 u32N, u32 u32M);
    void ScatterPattern5(u32 u32N, u32 u32M);
    void ScatterPattern6(u32 u32N, u32 u32M);
    void ScatterPattern7();
    void ScatterPattern8(u32 u32N);

    std::vector<GBoxPixel> m_Boxes;
    bool m_bActive;
    float m_fElapsed;
    bool m_bFinished;
    u32 m_u32GridWidth;
    u32 m_u32GridHeight;
    CGBoxMesh* m_pParent;
    D3DXMATRIX m_Orientation;

    static IDirect3DVertexBuffer9* m_pVBPixels;

private:
    void ComputeRanks();
    // Moves and writes every box that fits the shared buffer at the alpha,
    // into pVerts when the lock gave one.
    void WriteBoxes(GBoxFVFVertex* pVerts, u32 u32Boxes, float fDelta, u8 u8Alpha);
    void DrawBoxes(u32 u32Boxes);
    // The velocity of the next random direction at the speed, with the signs
    // of y and z by the ranks against half of u32Half.
    static D3DXVECTOR3 RandomVelocity(const GBoxPixel& box, float fSpeed, u32 u32Half);
};

/*
 * Runs the burst of a G-box figure: every box, kept with all six faces, flies off along its own
 * velocity while the figure fades out over a summed game delta of 1. SetBoxVertices takes the
 * boxes from the mesh's all-faces pass. Setup then ranks their occupied rows and columns, and
 * Reset gives each box a random velocity whose y and z signs follow those ranks. Each Draw of an
 * active effect advances the time, writes the moved and faded boxes into one static system-memory
 * vertex buffer that every effect shares and overwrites, and draws from it, so
 * InitEffectVertexBuffer must have run first. The ScatterPattern methods set other velocity rules
 * from the same ranks.
 */
#include "graphics/GBoxMeshEffect.h"

#include "core/FrameTimer.h"
#include "core/Log.h"
#include "core/RandomTables.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "platform/d3d9/D3D9.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Null until InitEffectVertexBuffer succeeds; while it is null, Draw logs a failed lock and writes
// nothing.
IDirect3DVertexBuffer9* CGBoxMeshEffect::m_pVBPixels = nullptr;

namespace
{
const char* const DRAW_LABEL = "CGBoxMeshEffect::Draw";

// The index of the value in the sorted list of distinct values.
u32 IndexOf(const std::vector<float>& sorted, float fValue)
{
    // The value must be in the list, as ComputeRanks ensures; boxes of one row or column get their
    // edge from the same arithmetic, so lower_bound lands on it exactly.
    return static_cast<u32>(std::lower_bound(sorted.begin(), sorted.end(), fValue) - sorted.begin());
}

void SortDistinct(std::vector<float>& values)
{
    std::sort(values.begin(), values.end());
    // unique drops only equal neighbours, hence the sort first.
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// Ranks split against half of a size as whole numbers: with 8 columns,
// ranks 1 to 3 fall below the half.
bool BelowHalf(u32 u32Rank, u32 u32Size)
{
    return u32Rank < u32Size / 2;
}

float Ratio(u32 u32Rank, u32 u32Size)
{
    // Rank 3 of 8 gives 0.375; ranks start at 1, so the last rank gives 1.
    return static_cast<float>(u32Rank) / static_cast<float>(u32Size);
}

void LogIfFailed(HRESULT hr, const char* message)
{
    if (FAILED(hr))
    {
        g_Log.Write(DRAW_LABEL, message, hr);
    }
}
} // namespace

void CGBoxMeshEffect::InitEffectVertexBuffer()
{
    // Only the first call creates the buffer, so every mesh may call this.
    if (m_pVBPixels)
    {
        return;
    }
    // A failed create is logged and leaves the pointer null.
    g_Log.WriteIfFailed(
        "CGBoxMeshEffect::InitEffectVertexBuffer",
        "Error in g_Display.GetD3DDevice( )->CreateVertexBuffer( sizeof( GBoxFVFVertex ) * "
        "MAX_GBOX_EFFECT_VERTICES, D3DUSAGE_WRITEONLY, GBOX_FVF_FORMAT, D3DPOOL_SYSTEMMEM, &m_pVBPixels, "
        "NULL )",
        g_Display.GetD3DDevice()->CreateVertexBuffer(sizeof(GBoxFVFVertex) * MAX_GBOX_EFFECT_VERTICES,
                                                     D3DUSAGE_WRITEONLY, GBOX_FVF_FORMAT, D3DPOOL_SYSTEMMEM,
                                                     &m_pVBPixels, nullptr));
}

void CGBoxMeshEffect::ReleaseEffectVertexBuffer()
{
    ReleaseAndForget(m_pVBPixels);
}

void CGBoxMeshEffect::Clear()
{
    m_Boxes.clear();
    // shrink_to_fit gives the storage back as well.
    m_Boxes.shrink_to_fit();
    m_bActive = false;
    m_fElapsed = 0.0f;
    m_bFinished = false;
    m_u32GridWidth = 0;
    m_u32GridHeight = 0;
    m_pParent = nullptr;
    D3DXMatrixIdentity(&m_Orientation);
}

void CGBoxMeshEffect::SetBoxVertices(const GBoxFVFVertex* pVertices, u32 u32NumVertices)
{
    // Integer division: 360 vertices make 10 boxes, and a tail short of a whole box is dropped.
    m_Boxes.resize(u32NumVertices / GBOX_VERTICES_PER_BOX);
    for (size_t i = 0; i < m_Boxes.size(); ++i)
    {
        std::memcpy(m_Boxes[i].m_Vertices, pVertices + i * GBOX_VERTICES_PER_BOX, sizeof(m_Boxes[i].m_Vertices));
    }
}

void CGBoxMeshEffect::Setup(u32 u32GridWidth, u32 u32GridHeight)
{
    m_u32GridWidth = u32GridWidth;
    m_u32GridHeight = u32GridHeight;
    ComputeRanks();
    Reset();
}

void CGBoxMeshEffect::ComputeRanks()
{
    // Vertex 0 of a box lies on its row's top edge (z) and on its column's
    // edge towards -y; only occupied rows and columns count.
    std::vector<float> rows;
    std::vector<float> columns;
    rows.reserve(m_Boxes.size());
    columns.reserve(m_Boxes.size());
    for (const GBoxPixel& box : m_Boxes)
    {
        rows.push_back(box.m_Vertices[0].z);
        columns.push_back(box.m_Vertices[0].y);
    }
    SortDistinct(rows);
    SortDistinct(columns);
    for (GBoxPixel& box : m_Boxes)
    {
        // Count minus index gives the top row (highest z) and the column nearest column 0 (highest
        // y) rank 1 and the last the count: row tops 4.5, 7.5 and 10.5 get ranks 3, 2 and 1.
        box.m_u32RowRank = static_cast<u32>(rows.size()) - IndexOf(rows, box.m_Vertices[0].z);
        box.m_u32ColumnRank = static_cast<u32>(columns.size()) - IndexOf(columns, box.m_Vertices[0].y);
    }
}

void CGBoxMeshEffect::Reset()
{
    m_bFinished = false;
    m_fElapsed = 0.0f;
    // The grid width serves as the split for rows and columns alike.
    ScatterRandom(m_u32GridWidth);
}

D3DXVECTOR3 CGBoxMeshEffect::RandomVelocity(const GBoxPixel& box, float fSpeed, u32 u32Half)
{
    D3DXVECTOR3 velocity = g_RandomDirectionTable.Draw() * fSpeed;
    // The table gives the direction and the ranks force the signs: with u32Half 8, column ranks 1
    // to 3 move +y and the rest -y, row ranks 1 to 3 move +z and the rest -z, and x keeps its
    // random sign.
    velocity.y = BelowHalf(box.m_u32ColumnRank, u32Half) ? std::fabs(velocity.y) : -std::fabs(velocity.y);
    velocity.z = BelowHalf(box.m_u32RowRank, u32Half) ? std::fabs(velocity.z) : -std::fabs(velocity.z);
    return velocity;
}

void CGBoxMeshEffect::ScatterRandom(u32 u32Width)
{
    for (GBoxPixel& box : m_Boxes)
    {
        box.m_Velocity = RandomVelocity(box, GBOX_BURST_SPEED, u32Width);
        box.m_Offset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        box.m_Spare = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

void CGBoxMeshEffect::Draw()
{
    if (!m_bActive)
    {
        return;
    }
    const float fDelta = GetGameDelta();
    m_fElapsed += fDelta;
    // The first frame past 1 ends the burst and draws nothing; m_bFinished tells the owner.
    if (m_fElapsed >= 1.0f)
    {
        m_bActive = false;
        m_bFinished = true;
        return;
    }
    // The shared buffer holds 4096 boxes; a larger figure shows its first
    // 4096 and the lock never reaches past the buffer.
    const u32 u32Boxes = static_cast<u32>(std::min<size_t>(m_Boxes.size(), MAX_GBOX_EFFECT_BOXES));
    GBoxFVFVertex* pVerts = nullptr;
    // Only the bytes this frame writes are locked.
    HRESULT hr = m_pVBPixels ? m_pVBPixels->Lock(0, u32Boxes * GBOX_VERTICES_PER_BOX * sizeof(GBoxFVFVertex),
                                                 reinterpret_cast<void**>(&pVerts), 0)
                             : D3DERR_INVALIDCALL;
    LogIfFailed(hr, "Error in m_pVBPixels->Lock( 0, m_pParent->m_u32NumVertices * sizeof( GBoxFVFVertex ), (void "
                    "**)&pVerts, 0 )");
    // Without a pointer WriteBoxes still advances the offsets, so the boxes keep their paths, and
    // the draw goes on with the buffer as it stands.
    if (FAILED(hr))
    {
        pVerts = nullptr;
    }
    // A linear fade: an elapsed time of 0.25 gives 191.25, which the casts truncate to 191.
    const u8 u8Alpha = static_cast<u8>(static_cast<s32>((1.0f - m_fElapsed) * 255.0f));
    WriteBoxes(pVerts, u32Boxes, fDelta, u8Alpha);
    if (pVerts)
    {
        hr = m_pVBPixels->Unlock();
        LogIfFailed(hr, "Error in m_pVBPixels->Unlock( )");
    }
    DrawBoxes(u32Boxes);
}

void CGBoxMeshEffect::WriteBoxes(GBoxFVFVertex* pVerts, u32 u32Boxes, float fDelta, u8 u8Alpha)
{
    // Only the alpha byte is replaced: 0xFF336699 at alpha 191 becomes 0xBF336699.
    const u32 u32Alpha = static_cast<u32>(u8Alpha) << 24;
    for (u32 u32Box = 0; u32Box < u32Boxes; ++u32Box)
    {
        GBoxPixel& box = m_Boxes[u32Box];
        // A velocity of (0, 3, 0) and a delta of 0.1 give a step of 0.3: this frame, the first
        // vertex lands 0.3 past last frame's offset and the 36th lands 10.8 past it.
        const D3DXVECTOR3 step = box.m_Velocity * fDelta;
        // The offset grows with every vertex, so a box moves 36 steps a
        // frame and stretches along its velocity.
        for (const GBoxFVFVertex& source : box.m_Vertices)
        {
            box.m_Offset += step;
            if (pVerts)
            {
                GBoxFVFVertex& target = *pVerts++;
                target = source;
                target.x += box.m_Offset.x;
                target.y += box.m_Offset.y;
                target.z += box.m_Offset.z;
                target.color = (source.color & 0x00FFFFFFu) | u32Alpha;
            }
        }
    }
}

void CGBoxMeshEffect::DrawBoxes(u32 u32Boxes)
{
    IDirect3DDevice9* pD3D = g_Display.GetD3DDevice();
    LogIfFailed(pD3D->SetFVF(GBOX_FVF_FORMAT), "Error in pD3D->SetFVF( GBOX_FVF_FORMAT )");
    LogIfFailed(pD3D->SetTransform(D3DTS_WORLD, &m_Orientation),
                "Error in pD3D->SetTransform( D3DTS_WORLD, &m_Orientation )");
    LogIfFailed(pD3D->SetTexture(0, nullptr), "Error in pD3D->SetTexture( 0, NULL )");
    LogIfFailed(pD3D->SetStreamSource(0, m_pVBPixels, 0, sizeof(GBoxFVFVertex)),
                "Error in pD3D->SetStreamSource( 0, m_pVBPixels, 0, sizeof( GBoxFVFVertex ) )");
    // Three vertices a triangle: 10 boxes of 36 vertices draw 120 triangles.
    const u32 u32TotalTriangles = u32Boxes * (GBOX_VERTICES_PER_BOX / 3);
    LogIfFailed(pD3D->DrawPrimitive(D3DPT_TRIANGLELIST, 0, u32TotalTriangles),
                "Error in pD3D->DrawPrimitive( D3DPT_TRIANGLELIST, 0, u32TotalTriangles )");
    LogIfFailed(pD3D->SetStreamSource(0, nullptr, 0, 0), "Error in pD3D->SetStreamSource( 0, NULL, 0, 0 )");
}

// --- The scatter rules nothing starts ------------------------------------------

void CGBoxMeshEffect::ScatterPattern1(u32 u32N)
{
    for (GBoxPixel& box : m_Boxes)
    {
        // With u32N 4, row rank 1 gives fR 0.25, so even column ranks rise at 4.65 and odd ones
        // fall at -3.15.
        const float fR = Ratio(box.m_u32RowRank, u32N);
        const float fZ = box.m_u32ColumnRank % 2 == 0 ? 3.0f * (1.8f - fR) : -3.0f * (0.8f + fR);
        box.m_Velocity = D3DXVECTOR3(0.0f, 0.0f, fZ);
        box.m_Offset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

void CGBoxMeshEffect::ScatterPattern2(u32 u32N)
{
    for (GBoxPixel& box : m_Boxes)
    {
        const float fC = Ratio(box.m_u32ColumnRank, u32N);
        // ScatterPattern1 with rows and columns swapped, moving along y.
        const float fY = box.m_u32RowRank % 2 == 0 ? 3.0f * (1.8f - fC) : -3.0f * (0.8f + fC);
        box.m_Velocity = D3DXVECTOR3(0.0f, fY, 0.0f);
        box.m_Offset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

void CGBoxMeshEffect::ScatterPattern3(u32 u32N, u32 u32M)
{
    for (GBoxPixel& box : m_Boxes)
    {
        const float fT = Ratio(box.m_u32ColumnRank, u32N);
        const float fR = Ratio(box.m_u32RowRank, u32M);
        box.m_Velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        // Columns with a ratio between 0.33 and 0.66 move along z by column parity, the rest along
        // y by row parity, at a speed from the column ratio.
        if (fT >= 0.33f && fT <= 0.66f)
        {
            box.m_Velocity.z = box.m_u32ColumnRank % 2 == 1 ? -3.0f * (fR + 0.8f) : 3.0f * (1.8f - fR);
        }
        else
        {
            box.m_Velocity.y = box.m_u32RowRank % 2 == 1 ? -3.0f * (fT + 0.8f) : 3.0f * (1.8f - fT);
        }
        box.m_Offset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

void CGBoxMeshEffect::ScatterPattern4(u32 u32N, u32 u32M)
{
    for (GBoxPixel& box : m_Boxes)
    {
        const float fT = Ratio(box.m_u32ColumnRank, u32N);
        const float fU = Ratio(box.m_u32RowRank, u32M);
        // Three column bands, the first moving +y, the last -y and the middle up or down by the
        // row ratio against 0.5, each with a drift of -0.15 × (ratio - 0.5) on the other axis; fT
        // 0.2 gives y = 3.875.
        if (fT < 0.33f)
        {
            box.m_Velocity = D3DXVECTOR3(0.0f, 2.5f * (1.75f - fT), -0.15f * (fU - 0.5f));
        }
        else if (fT <= 0.66f)
        {
            const float fZ = fU >= 0.5f ? -2.5f * (fU + 0.75f) : 2.5f * (1.75f - fU);
            box.m_Velocity = D3DXVECTOR3(0.0f, -0.15f * (fT - 0.5f), fZ);
        }
        else
        {
            box.m_Velocity = D3DXVECTOR3(0.0f, -2.5f * (fT + 0.75f), -0.15f * (fU - 0.5f));
        }
        box.m_Offset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

void CGBoxMeshEffect::ScatterPattern5(u32 u32N, u32 u32M)
{
    for (GBoxPixel& box : m_Boxes)
    {
        const float fR = Ratio(box.m_u32RowRank, u32M);
        // The rows split at half of u32M, and the small y drift follows the column ratio.
        const float fZ = BelowHalf(box.m_u32RowRank, u32M) ? 3.0f * (1.8f - fR) : -3.0f * (0.8f + fR);
        box.m_Velocity = D3DXVECTOR3(0.0f, -0.15f * (Ratio(box.m_u32ColumnRank, u32N) - 0.5f), fZ);
        box.m_Offset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

void CGBoxMeshEffect::ScatterPattern6(u32 u32N, u32 u32M)
{
    for (GBoxPixel& box : m_Boxes)
    {
        const float fC = Ratio(box.m_u32ColumnRank, u32N);
        // ScatterPattern5 mirrored, with the columns split along y.
        const float fY = BelowHalf(box.m_u32ColumnRank, u32N) ? 3.0f * (1.8f - fC) : -3.0f * (0.8f + fC);
        box.m_Velocity = D3DXVECTOR3(0.0f, fY, -0.15f * (Ratio(box.m_u32RowRank, u32M) - 0.5f));
        box.m_Offset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

void CGBoxMeshEffect::ScatterPattern7()
{
    for (GBoxPixel& box : m_Boxes)
    {
        // A random direction at burst speed, with no sign rules.
        box.m_Velocity = g_RandomDirectionTable.Draw() * GBOX_BURST_SPEED;
        box.m_Offset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

void CGBoxMeshEffect::ScatterPattern8(u32 u32N)
{
    for (GBoxPixel& box : m_Boxes)
    {
        // The signs of ScatterRandom at speed 0.4, split at u32N.
        box.m_Velocity = RandomVelocity(box, 0.4f, u32N);
        box.m_Offset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

/*
 * Turns the opaque pixels of a texture into coloured boxes and draws them as one figure. Init
 * reads the block, checks that the opaque pixel count fits the burst's shared buffer, then builds
 * twice from the locked texture. The first pass keeps only the faces no neighbour covers and
 * copies them, with their bounds, into a managed vertex buffer. The second pass keeps all six
 * faces of every box and hands them to m_Effect, whose Setup must follow because it ranks the
 * boxes it was given. Each pass runs from CreateGBoxBuilderList through AppendBoxVertices, which
 * uses the corners of g_BoxFaces, into one vertex array. Draw renders the first pass under the
 * matrix last given to SetWorldMatrix, and the collision box follows that same matrix through its
 * pointer.
 */
#include "graphics/GBoxMesh.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "graphics/CollisionMesh.h"
#include "graphics/Texture.h"
#include "platform/d3d9/D3D9.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

// Corner i of a box: bit 2 picks the depth side (+x), bit 0 the side towards
// column 0 (+y), bit 1 the lower side (-z).
const GBoxFace g_BoxFaces[GBOX_NUM_FACES] = {
    {0x01, 0, 1, 2, 3, D3DXVECTOR3(-1.0f, 0.0f, 0.0f)},
    {0x02, 4, 5, 0, 1, D3DXVECTOR3(0.0f, 0.0f, 1.0f)},
    {0x04, 1, 5, 3, 7, D3DXVECTOR3(0.0f, 1.0f, 0.0f)},
    {0x08, 4, 0, 6, 2, D3DXVECTOR3(0.0f, -1.0f, 0.0f)},
    {0x10, 5, 4, 7, 6, D3DXVECTOR3(1.0f, 0.0f, 0.0f)},
    {0x20, 2, 3, 6, 7, D3DXVECTOR3(0.0f, 0.0f, -1.0f)},
};

namespace
{
// Used for pixel width, height and depth alike, so a block that sets none of them builds cubes 3
// units a side.
constexpr float DEFAULT_PIXEL_SIZE = 3.0f;
// Face bits 0x01 and 0x10 of g_BoxFaces, the -x and +x faces across the depth axis; the flat image
// never covers them, so the exposed-face pass always keeps both.
constexpr u32 DEPTH_FACES = 0x11;
// The four side faces, named by where they look in the image: 0x02 is +z (towards row 0), 0x20 is
// -z, 0x04 is +y (towards column 0) and 0x08 is -y, each matching its normal in g_BoxFaces.
constexpr u32 FACE_TOP = 0x02;
constexpr u32 FACE_BOTTOM = 0x20;
constexpr u32 FACE_COLUMN0_SIDE = 0x04;
constexpr u32 FACE_LAST_COLUMN_SIDE = 0x08;

const char* const BUILD_LABEL = "CGBoxMesh::BuildGBoxMesh";
const char* const DRAW_LABEL = "CGBoxMesh::Draw";

// Only the alpha byte, the top 8 bits of an A8R8G8B8 value, decides: 0x00FF0000 is empty and
// 0x01000000 is not.
bool IsEmpty(u32 u32Pixel)
{
    return (u32Pixel >> 24) == 0;
}

u64 CountOpaquePixels(const D3DLOCKED_RECT& locked, u32 u32Width, u32 u32Height)
{
    // Pitch is in bytes and rows may be padded, so it is turned into 4-byte pixels and used
    // instead of the width to step from row to row.
    const u32 u32PitchPixels = static_cast<u32>(locked.Pitch) / 4;
    const u32* pPixels = static_cast<const u32*>(locked.pBits);
    // A u64 because the product of two u32 sizes can pass what a u32 holds.
    u64 u64Count = 0;
    for (u32 u32Row = 0; u32Row < u32Height; ++u32Row)
    {
        const u32* pRow = pPixels + static_cast<size_t>(u32Row) * u32PitchPixels;
        for (u32 u32Column = 0; u32Column < u32Width; ++u32Column)
        {
            u64Count += IsEmpty(pRow[u32Column]) ? 0 : 1;
        }
    }
    return u64Count;
}

// Draw logs each failed device call this way and carries on rather than stopping at the first
// error.
void LogIfFailed(const char* label, HRESULT hr, const char* message)
{
    if (FAILED(hr))
    {
        g_Log.Write(label, message, hr);
    }
}
// The fatal message names no mesh: this line says which one, and whether its
// image had anything to build from.
void LogBuildFailure(const CGBoxMesh& mesh, const std::string& scriptName)
{
    // Init logs this only after the exposed-face pass fails, the all-faces pass never returning
    // false, so m_u32NumBoxes then holds one pass's builders, the opaque count; snprintf cuts long
    // names to fit the 768 bytes.
    char message[768];
    std::snprintf(message, sizeof(message),
                  "G-box mesh \"%s\" in \"%s\": texture \"%s\" of %u x %u pixels, %u of them opaque, gives no mesh",
                  mesh.m_Name.c_str(), scriptName.c_str(), mesh.m_TextureName.c_str(),
                  static_cast<unsigned>(mesh.m_u32GridWidth), static_cast<unsigned>(mesh.m_u32GridHeight),
                  static_cast<unsigned>(mesh.m_u32NumBoxes));
    g_Log.Write("CGBoxMesh::Init", message, 0);
}
} // namespace

CGBoxMesh::CGBoxMesh() : CBaseMesh(MESH_GBOX)
{
    // Sets every field before Init reads them; m_pVB must start null because the destructor and
    // Release test or release it.
    CGBoxMesh::Clear();
}

CGBoxMesh::~CGBoxMesh()
{
    if (m_pVB)
    {
        m_pVB->Release();
    }
}

bool CGBoxMesh::Clear()
{
    m_fPixelWidth = DEFAULT_PIXEL_SIZE;
    m_fPixelHeight = DEFAULT_PIXEL_SIZE;
    m_fDepth = DEFAULT_PIXEL_SIZE;
    m_u32GridWidth = 0;
    m_u32GridHeight = 0;
    m_u32NumBoxes = 0;
    m_u32NumDrawTriangles = 0;
    m_u32NumVertices = 0;
    // Clear only nulls the pointer; the buffer itself is freed by Release or the destructor.
    m_pVB = nullptr;
    D3DXMatrixIdentity(&m_orientationMtx);
    m_bCenterPivot = false;
    return CBaseMesh::Clear();
}

bool CGBoxMesh::Release()
{
    // Freed and nulled, so a later Release or the destructor finds nothing left to release.
    ReleaseAndForget(m_pVB);
    return CStdInterface::Clear();
}

bool CGBoxMesh::Init(CDataBuffer& buffer)
{
    // A mesh already built refuses a second Init and keeps its buffer and burst as they are.
    if (m_bInit)
    {
        return false;
    }
    Clear();
    if (!ReadBlock(buffer, "GBoxMesh"))
    {
        return false;
    }
    // Set here because Clear leaves the burst alone.
    m_Effect.m_pParent = this;
    const bool bFits = FitsTheBurst(buffer.m_FileName);
    // The exposed-face pass runs first and is the only one that can return false; any failure ends
    // the program, so Init returns false only when the block cannot be read.
    if (!bFits || !BuildGBoxMesh(false) || !BuildGBoxMesh(true))
    {
        // A figure too large for the burst has already been logged by FitsTheBurst with its own
        // numbers.
        if (bFits)
        {
            LogBuildFailure(*this, buffer.m_FileName);
        }
        FatalError("CGBoxMesh::Init: Unable to build G-Box mesh");
    }
    // Setup ranks the boxes that the all-faces pass has just handed over, so it has to come after
    // BuildGBoxMesh(true).
    m_Effect.Setup(m_u32GridWidth, m_u32GridHeight);
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CGBoxMesh::ParseKeywords(CDataBuffer& buffer)
{
    // Keywords are tried in turn, each taking its value; anything else goes to the base class.
    if (buffer.IsToken("Texture"))
    {
        m_TextureName = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("PixelWidth"))
    {
        m_fPixelWidth = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("PixelHeight"))
    {
        m_fPixelHeight = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("Depth"))
    {
        m_fDepth = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("CenterPivot"))
    {
        m_bCenterPivot = buffer.ReadBool();
        return true;
    }
    // Not the asset keywords: a G-box block has neither a lifetime class nor
    // includes.
    return CBaseMesh::ParseKeywords(buffer);
}

bool CGBoxMesh::VerifyParsedData()
{
    if (m_TextureName.empty())
    {
        FatalError("CGBoxMesh: No texture name specified");
    }
    return true;
}

// --- Building ------------------------------------------------------------------

bool CGBoxMesh::FitsTheBurst(const std::string& scriptName) const
{
    CTexture* pTexture = nullptr;
    FindAsset<CTexture>(g_AssetRegistry, m_TextureName, pTexture, true);
    IDirect3DTexture9* pD3DTex = pTexture->GetTexture();
    D3DLOCKED_RECT d3dLRect;
    if (!pD3DTex || FAILED(pD3DTex->LockRect(0, &d3dLRect, nullptr, D3DLOCK_READONLY)))
    {
        return true;
    }
    // Counted before anything is built: a large opaque image would ask for
    // gigabytes of vertices first.
    const u64 u64Boxes = CountOpaquePixels(d3dLRect, pTexture->m_u32Width, pTexture->m_u32Height);
    pD3DTex->UnlockRect(0);
    // With the shared buffer's 4096 boxes, a 64 × 64 image with every pixel opaque fits exactly;
    // one more opaque pixel makes Init fail.
    if (u64Boxes <= MAX_GBOX_EFFECT_BOXES)
    {
        return true;
    }
    char message[768];
    std::snprintf(message, sizeof(message),
                  "G-box mesh \"%s\" in \"%s\": image \"%s\" of texture \"%s\" has %llu opaque pixels, more than "
                  "the %u boxes a figure may have",
                  m_Name.c_str(), scriptName.c_str(), pTexture->m_ImageFilename.c_str(), m_TextureName.c_str(),
                  static_cast<unsigned long long>(u64Boxes), static_cast<unsigned>(MAX_GBOX_EFFECT_BOXES));
    g_Log.Write("CGBoxMesh::Init", message, 0);
    return false;
}

void CGBoxMesh::CreateGBoxBuilderList(std::vector<GBoxBuilder>& builders, bool bAllFaces)
{
    // Swapping with an empty vector frees the old storage, not only the elements, so each pass
    // starts from nothing.
    std::vector<GBoxBuilder>().swap(builders);
    CTexture* pTexture = nullptr;
    FindAsset<CTexture>(g_AssetRegistry, m_TextureName, pTexture, true);
    const char* const label = "CGBoxMesh::CreateGBoxBuilderList";
    IDirect3DTexture9* pD3DTex = pTexture->GetTexture();
    D3DLOCKED_RECT d3dLRect;
    // A null texture gets a failing result, so both cases share one log line and one return.
    HRESULT hr = pD3DTex ? pD3DTex->LockRect(0, &d3dLRect, nullptr, D3DLOCK_READONLY) : D3DERR_INVALIDCALL;
    if (FAILED(hr))
    {
        // Without the pixels there is nothing to build, and Init fails.
        g_Log.Write(label, "Error in pD3DTex->LockRect( 0, &d3dLRect, NULL, D3DLOCK_READONLY )", hr);
        // Returning here leaves the grid size at 0 and adds no builders.
        return;
    }
    const u32 u32Width = pTexture->m_u32Width;
    const u32 u32Height = pTexture->m_u32Height;
    AppendBuilders(static_cast<const u32*>(d3dLRect.pBits), static_cast<u32>(d3dLRect.Pitch) / 4, u32Width,
                   u32Height, bAllFaces, builders);
    // Taken from the texture, not the opaque pixels: transparent border rows and columns still
    // count in the size used by the bounding sphere, the collision box and the burst.
    m_u32GridWidth = u32Width;
    m_u32GridHeight = u32Height;
    hr = pD3DTex->UnlockRect(0);
    if (FAILED(hr))
    {
        g_Log.Write(label, "Error in pD3DTex->UnlockRect( 0 )", hr);
    }
}

void CGBoxMesh::AppendBuilders(const u32* pPixels, u32 u32PitchPixels, u32 u32Width, u32 u32Height, bool bAllFaces,
                               std::vector<GBoxBuilder>& builders)
{
    // The neighbour test for the masks below; it indexes through the pitch like the main read.
    auto emptyAt = [&](u32 u32Row, u32 u32Column) { return IsEmpty(pPixels[u32Row * u32PitchPixels + u32Column]); };
    // Whole pixels are halved before they are scaled, so an even size leaves
    // the centre half a pixel towards column 0 (and towards the top).
    const float fX0 = static_cast<float>(u32Width / 2) * m_fPixelWidth;
    // Without CenterPivot row 0 sits at height × pixel height and the rows step down from it: 4
    // rows of 3 have centres 12, 9, 6 and 3.
    const float fY0 = static_cast<float>(m_bCenterPivot ? u32Height / 2 : u32Height) * m_fPixelHeight;
    for (u32 u32Row = 0; u32Row < u32Height; ++u32Row)
    {
        const float fY = fY0 - static_cast<float>(u32Row) * m_fPixelHeight;
        for (u32 u32Column = 0; u32Column < u32Width; ++u32Column)
        {
            const u32 u32Pixel = pPixels[u32Row * u32PitchPixels + u32Column];
            if (IsEmpty(u32Pixel))
            {
                continue;
            }
            u32 u32Mask = GBOX_ALL_FACES;
            if (!bAllFaces)
            {
                // The image's edges always show their faces.
                u32Mask = DEPTH_FACES;
                // Each test checks the image edge first, so the || skips a neighbour read outside
                // the rows or columns, such as row 0 minus 1.
                u32Mask |= (u32Row == 0 || emptyAt(u32Row - 1, u32Column)) ? FACE_TOP : 0;
                u32Mask |= (u32Row == u32Height - 1 || emptyAt(u32Row + 1, u32Column)) ? FACE_BOTTOM : 0;
                u32Mask |= (u32Column == 0 || emptyAt(u32Row, u32Column - 1)) ? FACE_COLUMN0_SIDE : 0;
                u32Mask |= (u32Column == u32Width - 1 || emptyAt(u32Row, u32Column + 1)) ? FACE_LAST_COLUMN_SIDE : 0;
            }
            const float fX = fX0 - static_cast<float>(u32Column) * m_fPixelWidth;
            builders.push_back(GBoxBuilder{fX, fY, u32Pixel, u32Mask});
            // Counts every builder of both passes, so after Init it holds twice the opaque pixel
            // count.
            ++m_u32NumBoxes;
        }
    }
}

GBoxFVFVertex* CGBoxMesh::AppendBoxVertices(const GBoxBuilder& builder, GBoxFVFVertex* pOut) const
{
    const float fHalfWidth = m_fPixelWidth / 2.0f;
    const float fHalfHeight = m_fPixelHeight / 2.0f;
    const float fHalfDepth = m_fDepth / 2.0f;
    D3DXVECTOR3 corners[8];
    for (u32 i = 0; i < 8; ++i)
    {
        // Bit 4 sets x to plus half the depth, bit 1 moves y half a pixel above the builder's x,
        // and bit 2 moves z half a pixel below the builder's y: the builder's x and y become model
        // y and z.
        corners[i] = D3DXVECTOR3((i & 4) ? fHalfDepth : -fHalfDepth, builder.x + ((i & 1) ? fHalfWidth : -fHalfWidth),
                                 builder.y + ((i & 2) ? -fHalfHeight : fHalfHeight));
    }
    for (const GBoxFace& face : g_BoxFaces)
    {
        if ((builder.u32FaceMask & face.u32Bit) == 0)
        {
            continue;
        }
        // Six vertices per shown face: a box with mask 0x11 adds 12, and one with all six faces
        // adds 36.
        for (u8 u8Corner : {face.a, face.b, face.c, face.c, face.b, face.d})
        {
            const D3DXVECTOR3& corner = corners[u8Corner];
            *pOut++ = GBoxFVFVertex{corner.x, corner.y, corner.z, face.normal.x, face.normal.y, face.normal.z,
                                    builder.color};
        }
    }
    return pOut;
}

bool CGBoxMesh::BuildGBoxMesh(bool bAllFaces)
{
    std::vector<GBoxBuilder> builders;
    CreateGBoxBuilderList(builders, bAllFaces);
    // Sized for every face of every box, the most either pass writes; the exposed-face pass writes
    // less, and pEnd marks where it stopped.
    std::unique_ptr<GBoxFVFVertex[]> pVertices(new (std::nothrow)
                                                   GBoxFVFVertex[builders.size() * GBOX_VERTICES_PER_BOX]);
    if (!pVertices)
    {
        // A fixed message, kept as it stands although it drops the class's C.
        FatalError("GBoxMesh::BuildGBoxMesh: Insufficient memory for vertex buffer");
    }
    GBoxFVFVertex* pEnd = pVertices.get();
    for (const GBoxBuilder& builder : builders)
    {
        pEnd = AppendBoxVertices(builder, pEnd);
    }
    // Counted from the pointer, since boxes add different numbers of faces.
    m_u32NumVertices = static_cast<u32>(pEnd - pVertices.get());
    if (bAllFaces)
    {
        // Every box has all six faces here, so the burst can cut the array into equal boxes; the
        // draw count, the bounds and the vertex buffer stay those of the first pass.
        m_Effect.SetBoxVertices(pVertices.get(), m_u32NumVertices);
        return true;
    }
    // 10 boxes of mask 0x11 give 120 vertices and 40 triangles.
    m_u32NumDrawTriangles = m_u32NumVertices / 3;
    // Starting at the extremes lets the first vertex set both; with no vertices they stay crossed,
    // and GetDrawnBounds then reports nothing because the triangle count is 0.
    m_DrawnMin = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
    m_DrawnMax = D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const GBoxFVFVertex* pVertex = pVertices.get(); pVertex != pEnd; ++pVertex)
    {
        m_DrawnMin = D3DXVECTOR3(std::min(m_DrawnMin.x, pVertex->x), std::min(m_DrawnMin.y, pVertex->y),
                                 std::min(m_DrawnMin.z, pVertex->z));
        m_DrawnMax = D3DXVECTOR3(std::max(m_DrawnMax.x, pVertex->x), std::max(m_DrawnMax.y, pVertex->y),
                                 std::max(m_DrawnMax.z, pVertex->z));
    }
    // The pass succeeds only if the buffer is made, locked, filled and unlocked.
    return FillVertexBuffer(pVertices.get());
}

bool CGBoxMesh::FillVertexBuffer(const GBoxFVFVertex* pVertices)
{
    IDirect3DDevice9* pD3D = g_Display.GetD3DDevice();
    // The managed pool keeps a copy that Direct3D restores after a device reset, so the figure
    // needs no rebuild then.
    HRESULT hr = pD3D->CreateVertexBuffer(sizeof(GBoxFVFVertex) * m_u32NumVertices, D3DUSAGE_WRITEONLY,
                                          GBOX_FVF_FORMAT, D3DPOOL_MANAGED, &m_pVB, nullptr);
    if (FAILED(hr))
    {
        g_Log.Write(BUILD_LABEL,
                    "Error in pD3D->CreateVertexBuffer( sizeof( GBoxFVFVertex ) * m_u32NumVertices, "
                    "D3DUSAGE_WRITEONLY, GBOX_FVF_FORMAT, D3DPOOL_MANAGED, &m_pVB, NULL )",
                    hr);
        return false;
    }
    GBoxFVFVertex* pTargetVertices = nullptr;
    // An offset and size of 0 lock the whole buffer.
    hr = m_pVB->Lock(0, 0, reinterpret_cast<void**>(&pTargetVertices), 0);
    if (FAILED(hr))
    {
        g_Log.Write(BUILD_LABEL, "Error in m_pVB->Lock( 0, 0, (void **)&pTargetVertices, 0 )", hr);
        return false;
    }
    std::memcpy(pTargetVertices, pVertices, sizeof(GBoxFVFVertex) * m_u32NumVertices);
    hr = m_pVB->Unlock();
    if (FAILED(hr))
    {
        g_Log.Write(BUILD_LABEL, "Error in m_pVB->Unlock( )", hr);
        return false;
    }
    return true;
}

// --- The mesh interface -----------------------------------------------------------

void CGBoxMesh::SetWorldMatrix(const D3DXMATRIX* pMatrix)
{
    // Copied, so the caller may change its matrix afterwards; the collision box reads this copy
    // through its pointer.
    m_orientationMtx = *pMatrix;
}

void CGBoxMesh::Draw()
{
    IDirect3DDevice9* pD3D = g_Display.GetD3DDevice();
    LogIfFailed(DRAW_LABEL, pD3D->SetStreamSource(0, m_pVB, 0, sizeof(GBoxFVFVertex)),
                "Error in pD3D->SetStreamSource( 0, m_pVB, 0, sizeof( GBoxFVFVertex ) )");
    LogIfFailed(DRAW_LABEL, pD3D->SetFVF(GBOX_FVF_FORMAT), "Error in pD3D->SetFVF( GBOX_FVF_FORMAT )");
    LogIfFailed(DRAW_LABEL, pD3D->SetTransform(D3DTS_WORLD, &m_orientationMtx),
                "Error in pD3D->SetTransform( D3DTS_WORLD, &m_orientationMtx )");
    // The boxes take their colours from their vertices.
    LogIfFailed(DRAW_LABEL, pD3D->SetTexture(0, nullptr), "Error in pD3D->SetTexture( 0, NULL )");
    // The material serves one draw and is then forgotten, so it must be set again before each draw
    // that needs it.
    if (m_pEffectMaterial)
    {
        LogIfFailed(DRAW_LABEL, pD3D->SetMaterial(m_pEffectMaterial), "Error in pD3D->SetMaterial( m_pEffectMaterial )");
        m_pEffectMaterial = nullptr;
    }
    LogIfFailed(DRAW_LABEL, pD3D->DrawPrimitive(D3DPT_TRIANGLELIST, 0, m_u32NumDrawTriangles),
                "Error in pD3D->DrawPrimitive( D3DPT_TRIANGLELIST, 0, m_u32NumDrawTriangles )");
    // Unbinding leaves the device holding no reference to m_pVB between draws.
    LogIfFailed(DRAW_LABEL, pD3D->SetStreamSource(0, nullptr, 0, 0), "Error in pD3D->SetStreamSource( 0, NULL, 0, 0 )");
}

void CGBoxMesh::GetAnimationController(ID3DXAnimationController** ppController)
{
    *ppController = nullptr;
}

void CGBoxMesh::GetBoundingSphere(D3DXVECTOR3* pCentre, float* pRadius)
{
    // Halved in whole pixels like the build, with depth left out: 16 × 32 pixels of 3 give half
    // sizes 24 and 48, a radius of about 53.7 and a centre at z = 48 without CenterPivot.
    const float fHalfWidth = static_cast<float>(m_u32GridWidth / 2) * m_fPixelWidth;
    const float fHalfHeight = static_cast<float>(m_u32GridHeight / 2) * m_fPixelHeight;
    *pRadius = std::sqrt(fHalfWidth * fHalfWidth + fHalfHeight * fHalfHeight);
    *pCentre = D3DXVECTOR3(0.0f, 0.0f, m_bCenterPivot ? 0.0f : fHalfHeight);
}

bool CGBoxMesh::GetDrawnBounds(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) const
{
    if (!m_pVB || m_u32NumDrawTriangles == 0)
    {
        return false;
    }
    *pMin = m_DrawnMin;
    *pMax = m_DrawnMax;
    return true;
}

void CGBoxMesh::CreateCollisionBoxes(CCollisionMesh* pCollisionMesh)
{
    // 16 columns of 3 give a width of 38.4, and a depth of 3 gives a box 60 deep.
    const float fWidth = 0.8f * static_cast<float>(m_u32GridWidth) * m_fPixelWidth;
    const float fHeight = 0.8f * static_cast<float>(m_u32GridHeight) * m_fPixelHeight;
    // The box follows every later SetWorldMatrix through the pointer.
    pCollisionMesh->SetBox(fWidth, fHeight, 20.0f * m_fDepth, &m_orientationMtx, nullptr);
}

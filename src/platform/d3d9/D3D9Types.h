#pragma once
// Result codes, formats, pools, usages, flags and the small enumerations of
// the Direct3D 9 device, with the values the game's calls pass.

#include "platform/d3dx9/D3DX9Math.h"
#include "platform/win32/WinTypes.h"

// --- Results -----------------------------------------------------------------

constexpr HRESULT D3D_OK = S_OK;
constexpr HRESULT D3DERR_NOTFOUND = static_cast<HRESULT>(0x88760866u);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);

// --- Creation ----------------------------------------------------------------

constexpr UINT D3D_SDK_VERSION = 32;
constexpr UINT D3DADAPTER_DEFAULT = 0;

enum D3DDEVTYPE
{
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
};

constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020u;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040u;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080u;

// Textures are A8R8G8B8 or X8R8G8B8; the other colour formats only describe
// how an image file stores its pixels.
enum D3DFORMAT
{
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_A16B16G16R16 = 36,
    D3DFMT_P8 = 41,
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,
    D3DFMT_D24S8 = 75,
    D3DFMT_L16 = 81,
    D3DFMT_VERTEXDATA = 100,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_R32F = 114,
};

enum D3DPOOL
{
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
};

enum D3DRESOURCETYPE
{
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

// Only NONE is offered; the others are refused.
enum D3DMULTISAMPLE_TYPE
{
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_2_SAMPLES = 2,
};

enum D3DSWAPEFFECT
{
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};

constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0x00000000u;
constexpr UINT D3DPRESENT_INTERVAL_ONE = 0x00000001u;
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

constexpr DWORD D3DUSAGE_RENDERTARGET = 0x00000001u;
constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x00000002u;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x00000008u;
constexpr DWORD D3DUSAGE_POINTS = 0x00000040u;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x00000200u;

constexpr DWORD D3DLOCK_READONLY = 0x00000010u;
constexpr DWORD D3DLOCK_NOOVERWRITE = 0x00001000u;
constexpr DWORD D3DLOCK_DISCARD = 0x00002000u;

// --- Frames and drawing ------------------------------------------------------

constexpr DWORD D3DCLEAR_TARGET = 0x00000001u;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x00000002u;
constexpr DWORD D3DCLEAR_STENCIL = 0x00000004u;

constexpr D3DCOLOR D3DCOLOR_ARGB(DWORD a, DWORD r, DWORD g, DWORD b)
{
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr D3DCOLOR D3DCOLOR_XRGB(DWORD r, DWORD g, DWORD b) { return D3DCOLOR_ARGB(0xFF, r, g, b); }

enum D3DPRIMITIVETYPE
{
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DTRANSFORMSTATETYPE
{
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_WORLD = 256,
};

// The world matrices that indexed vertex blending picks from: a palette as
// large as a skinned mesh's. Matrix 0 is D3DTS_WORLD.
constexpr UINT D3D9_WORLD_MATRIX_COUNT = 26;

constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLDMATRIX(UINT u32Index)
{
    return static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_WORLD + u32Index);
}

enum D3DSTATEBLOCKTYPE
{
    D3DSBT_ALL = 1,
};

// --- Queries -----------------------------------------------------------------------

enum D3DQUERYTYPE
{
    D3DQUERYTYPE_OCCLUSION = 9,
};

constexpr DWORD D3DISSUE_END = 1u << 0;
constexpr DWORD D3DISSUE_BEGIN = 1u << 1;
constexpr DWORD D3DGETDATA_FLUSH = 1u << 0;

enum D3DLIGHTTYPE
{
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

// The lights a device offers; the pipeline computes all of them per vertex.
constexpr DWORD D3D9_MAX_ACTIVE_LIGHTS = 8;

// --- Flexible vertex formats ---------------------------------------------------

constexpr DWORD D3DFVF_POSITION_MASK = 0x400Eu;
constexpr DWORD D3DFVF_XYZ = 0x0002u;
constexpr DWORD D3DFVF_XYZRHW = 0x0004u;
constexpr DWORD D3DFVF_XYZB1 = 0x0006u;
constexpr DWORD D3DFVF_XYZB2 = 0x0008u;
constexpr DWORD D3DFVF_XYZB3 = 0x000Au;
constexpr DWORD D3DFVF_XYZB4 = 0x000Cu;
constexpr DWORD D3DFVF_XYZB5 = 0x000Eu;
constexpr DWORD D3DFVF_XYZW = 0x4002u;
constexpr DWORD D3DFVF_NORMAL = 0x0010u;
constexpr DWORD D3DFVF_PSIZE = 0x0020u;
constexpr DWORD D3DFVF_DIFFUSE = 0x0040u;
constexpr DWORD D3DFVF_SPECULAR = 0x0080u;
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0x0F00u;
constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr DWORD D3DFVF_TEX0 = 0x0000u;
constexpr DWORD D3DFVF_TEX1 = 0x0100u;
constexpr DWORD D3DFVF_TEX2 = 0x0200u;
constexpr DWORD D3DFVF_LASTBETA_UBYTE4 = 0x1000u;
constexpr DWORD D3DFVF_LASTBETA_D3DCOLOR = 0x8000u;

// Texture coordinate sizes, two bits per set from bit 16; 0 means two floats.
constexpr DWORD D3DFVF_TEXTUREFORMAT1 = 3;
constexpr DWORD D3DFVF_TEXTUREFORMAT2 = 0;
constexpr DWORD D3DFVF_TEXTUREFORMAT3 = 1;
constexpr DWORD D3DFVF_TEXTUREFORMAT4 = 2;
constexpr DWORD D3DFVF_TEXCOORDSIZE1(DWORD u32Set) { return D3DFVF_TEXTUREFORMAT1 << (u32Set * 2 + 16); }
constexpr DWORD D3DFVF_TEXCOORDSIZE3(DWORD u32Set) { return D3DFVF_TEXTUREFORMAT3 << (u32Set * 2 + 16); }
constexpr DWORD D3DFVF_TEXCOORDSIZE4(DWORD u32Set) { return D3DFVF_TEXTUREFORMAT4 << (u32Set * 2 + 16); }

// --- Vertex declarations ---------------------------------------------------------

// One element of a vertex: where it lies in the stream and what it means.
struct D3DVERTEXELEMENT9
{
    WORD Stream;
    WORD Offset;
    BYTE Type;
    BYTE Method;
    BYTE Usage;
    BYTE UsageIndex;
};

enum D3DDECLTYPE
{
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4, // four bytes read as a colour: blue, green, red, alpha in memory
    D3DDECLTYPE_UBYTE4 = 5,   // four bytes read as whole numbers, in memory order
    D3DDECLTYPE_UNUSED = 17,
};

enum D3DDECLMETHOD
{
    D3DDECLMETHOD_DEFAULT = 0,
};

enum D3DDECLUSAGE
{
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_BLENDWEIGHT = 1,
    D3DDECLUSAGE_BLENDINDICES = 2,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_PSIZE = 4,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_COLOR = 10,
};

// A declaration ends with this element.
constexpr D3DVERTEXELEMENT9 D3DDECL_END()
{
    return {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};
}

// Elements of a declaration, its end marker not counted.
constexpr UINT MAXD3DDECLLENGTH = 64;

// --- Capabilities ----------------------------------------------------------------

constexpr DWORD D3DFVFCAPS_TEXCOORDCOUNTMASK = 0x0000FFFFu;
constexpr DWORD D3DFVFCAPS_PSIZE = 0x00100000u;

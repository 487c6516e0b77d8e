#pragma once
// An effect: parameters set by name, techniques of passes, each pass a GL
// program built from the effect file's GLSL (see EffectFile.h for the
// format). While a pass is active the device draws with its program instead
// of the generated fixed-function ones. Parameters set during a pass reach
// the program at CommitChanges or at the next pass. Each pass's program
// keeps the values it was given, so a pass uploads only the parameters set
// to other values since that program last received them (a skinned mesh
// begins a pass for each of its subsets, with a palette of many matrices).
//
// Passes set no device state of their own, so Begin has nothing to save
// and End nothing to restore, whatever the flags say.
//
// Like the effects it stands in for, an effect must be told that the device
// is lost before the device can be reset, and that it was reset before it is
// used again.

#include "core/Types.h"
#include "platform/d3d9/D3D9DeviceChild.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/D3DXErrors.h"
#include "platform/d3dx9/EffectFile.h"

#include <string>
#include <vector>

class ID3DXBuffer;
class IDirect3DBaseTexture9;

// Parameters and techniques are named by their names.
typedef const char* D3DXHANDLE;

constexpr DWORD D3DXFX_DONOTSAVESTATE = 0x00000001u;

struct D3DXMACRO
{
    const char* Name;
    const char* Definition;
};

// Include handlers and effect pools are not offered: their arguments must be
// null.
class ID3DXInclude;
class ID3DXEffectPool;

class ID3DXEffect : public CD3D9DeviceChild
{
public:
    HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix);
    HRESULT SetMatrixArray(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrices, UINT u32Count);
    // Sets as many components as the parameter has (float to float4).
    HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector);
    HRESULT SetFloat(D3DXHANDLE hParameter, float f);
    HRESULT SetInt(D3DXHANDLE hParameter, INT s32Value);
    // The effect holds a reference to the texture while it is set.
    HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture);

    HRESULT SetTechnique(D3DXHANDLE hTechnique);
    D3DXHANDLE GetCurrentTechnique() const;

    HRESULT Begin(UINT* pPasses, DWORD u32Flags);
    HRESULT BeginPass(UINT u32Pass);
    HRESULT CommitChanges();
    HRESULT EndPass();
    HRESULT End();

    HRESULT OnLostDevice();
    HRESULT OnResetDevice();

private:
    friend HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* pDevice, const char* pSrcFile,
                                             const D3DXMACRO* pDefines, ID3DXInclude* pInclude, DWORD u32Flags,
                                             ID3DXEffectPool* pPool, ID3DXEffect** ppEffect,
                                             ID3DXBuffer** ppCompilationErrors);

    // A parameter's value as the program takes it.
    struct Value
    {
        std::vector<float> m_Floats; // 16 a matrix, 1 to 4 a vector, for every element
        INT m_s32Int = 0;
        IDirect3DBaseTexture9* m_pTexture = nullptr;
        u32 m_u32Unit = 0;    // texture unit of a texture
        u32 m_u32Sampler = 0; // its GL sampler
        u64 m_u64Version = 1; // taken anew by a set that changes the value
    };

    struct Program
    {
        u32 m_u32Program = 0;
        std::vector<s32> m_Locations; // per parameter
        // Per parameter: a texture's bottom-up flag, -1 for the others.
        std::vector<s32> m_BottomUpLocations;
        // Per parameter: the version of the value the program holds.
        std::vector<u64> m_UploadedVersions;
    };

    ID3DXEffect(IDirect3DDevice9* pDevice, const CEffectFile& file);
    ~ID3DXEffect() override;

    // False with the compiler's log when a pass does not build.
    bool Build(const std::string& defines, std::string& log);
    // The parameter of that name and type, or -1.
    s32 Find(D3DXHANDLE hParameter, bool (*pAccepts)(EEffectParameterType)) const;
    // A set's new value, copied in; a new version only when it differs.
    void Store(Value& value, const float* pFloats, size_t floats);
    // Values whose version the active pass's program has not received; the
    // textures' units are shared by every program, so a new pass binds them
    // all.
    void Upload(bool bBindTextures);
    void UploadValue(const Program& program, size_t index);
    void Unbind();

    CEffectFile m_File;
    std::vector<Value> m_Values;                // per parameter
    std::vector<std::vector<Program>> m_Passes; // per technique, per pass
    u32 m_u32Technique = 0;
    bool m_bBegun = false;
    s32 m_s32ActivePass = -1;
    bool m_bLost = false;
};

// Reads the effect file from disk through the path resolver and builds
// every pass. A file that cannot be read fails with D3DERR_NOTFOUND, one
// that breaks the format or does not compile with E_FAIL; the message, or
// the GLSL compiler's log, then goes into *ppCompilationErrors when asked
// for (a zero-terminated text).
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* pDevice, const char* pSrcFile, const D3DXMACRO* pDefines,
                                  ID3DXInclude* pInclude, DWORD u32Flags, ID3DXEffectPool* pPool,
                                  ID3DXEffect** ppEffect, ID3DXBuffer** ppCompilationErrors);

inline HRESULT D3DXCreateEffectFromFile(IDirect3DDevice9* pDevice, const char* pSrcFile, const D3DXMACRO* pDefines,
                                        ID3DXInclude* pInclude, DWORD u32Flags, ID3DXEffectPool* pPool,
                                        ID3DXEffect** ppEffect, ID3DXBuffer** ppCompilationErrors)
{
    return D3DXCreateEffectFromFileA(pDevice, pSrcFile, pDefines, pInclude, u32Flags, pPool, ppEffect,
                                     ppCompilationErrors);
}

/*
 * Loads an effect file, parses it, builds one GL program per pass of each technique, and tracks
 * parameter values so that GL receives only what changed. Every real change to a value raises that
 * value's version. Each program records the version it last received, so BeginPass and
 * CommitChanges upload only values that are newer than that record. Each texture parameter gets a
 * fixed texture unit and a sampler, and is rebound on every BeginPass. Calls follow the order
 * Begin, BeginPass, CommitChanges as needed, EndPass, End. SetTechnique is refused between Begin
 * and End, and Begin is refused while the device is lost.
 */
#include "platform/d3dx9/ID3DXEffect.h"

#include "platform/d3d9/GLShader.h"
#include "platform/d3d9/IDirect3DBaseTexture9.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3dx9/ID3DXBuffer.h"
#include "platform/win32/PathResolver.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

namespace
{
// Effect textures take the units after the fixed-function stage's unit 0 and
// before the unit that texture uploads use.
constexpr u32 FIRST_EFFECT_TEXTURE_UNIT = 1;

// The number of floats one element of a type holds; integers and textures give 0 because their
// values are kept outside m_Floats.
u32 FloatsOf(EEffectParameterType type)
{
    switch (type)
    {
    case EFFECT_FLOAT:
        return 1;
    case EFFECT_FLOAT2:
        return 2;
    case EFFECT_FLOAT3:
        return 3;
    case EFFECT_FLOAT4:
        return 4;
    case EFFECT_MATRIX:
        return 16;
    default:
        return 0;
    }
}

bool IsMatrix(EEffectParameterType type)
{
    return type == EFFECT_MATRIX;
}

bool IsVector(EEffectParameterType type)
{
    // Accepts every type ordered at or before EFFECT_FLOAT4, so SetFloat and SetVector work on any
    // float scalar or vector parameter.
    return type <= EFFECT_FLOAT4;
}

bool IsInt(EEffectParameterType type)
{
    return type == EFFECT_INT;
}

bool IsTexture(EEffectParameterType type)
{
    return type == EFFECT_TEXTURE;
}

// Appends the file to text in 4 KB pieces until fread returns 0, then uses ferror to tell the end
// of the file from a read error.
bool ReadWholeFile(const char* pPath, std::string& text)
{
    FILE* pFile = OpenFile(pPath, "rb");
    if (!pFile)
    {
        return false;
    }
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
    {
        text.append(buffer, read);
    }
    const bool bOk = std::ferror(pFile) == 0;
    std::fclose(pFile);
    return bOk;
}

void ReportErrors(const std::string& message, ID3DXBuffer** ppCompilationErrors)
{
    // The message is copied with its terminating zero so the buffer reads as a C string; with no
    // out-pointer, or if the buffer cannot be made, the message is dropped.
    if (ppCompilationErrors && SUCCEEDED(D3DXCreateBuffer(static_cast<DWORD>(message.size() + 1), ppCompilationErrors)))
    {
        std::memcpy((*ppCompilationErrors)->GetBufferPointer(), message.c_str(), message.size() + 1);
    }
}
} // namespace

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* pDevice, const char* pSrcFile, const D3DXMACRO* pDefines,
                                  ID3DXInclude* pInclude, DWORD u32Flags, ID3DXEffectPool* pPool,
                                  ID3DXEffect** ppEffect, ID3DXBuffer** ppCompilationErrors)
{
    // Out-pointers are cleared first so that every failure leaves them null.
    if (ppCompilationErrors)
    {
        *ppCompilationErrors = nullptr;
    }
    if (!ppEffect)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppEffect = nullptr;
    // Include handlers and effect pools are not supported; passing either one fails the call.
    if (!pDevice || !pSrcFile || pInclude || pPool)
    {
        return D3DERR_INVALIDCALL;
    }
    std::string text;
    if (!ReadWholeFile(pSrcFile, text))
    {
        ReportErrors(std::string(pSrcFile) + ": cannot be read", ppCompilationErrors);
        return D3DERR_NOTFOUND;
    }
    CEffectFile file;
    std::string error;
    if (!file.Parse(text, error))
    {
        ReportErrors(std::string(pSrcFile) + ": " + error, ppCompilationErrors);
        return E_FAIL;
    }
    // Reading and parsing need no GL, but the programs and samplers built below need the device's
    // context to be current.
    if (!pDevice->MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    std::string defines;
    // The define list ends at the entry whose Name is null. Each entry becomes a #define line,
    // with an empty body when Definition is null: {"A","1"} gives "#define A 1".
    for (const D3DXMACRO* pMacro = pDefines; pMacro && pMacro->Name; ++pMacro)
    {
        defines += std::string("#define ") + pMacro->Name + " " + (pMacro->Definition ? pMacro->Definition : "") + "\n";
    }
    ID3DXEffect* pEffect = new ID3DXEffect(pDevice, file);
    // If the build fails, the half-built effect is released and the caller gets null along with
    // the log.
    if (!pEffect->Build(defines, error))
    {
        ReportErrors(std::string(pSrcFile) + ":\n" + error, ppCompilationErrors);
        pEffect->Release();
        return E_FAIL;
    }
    *ppEffect = pEffect;
    return D3D_OK;
}

ID3DXEffect::ID3DXEffect(IDirect3DDevice9* pDevice, const CEffectFile& file)
    : CD3D9DeviceChild(pDevice, true), m_File(file), m_Values(file.m_Parameters.size())
{
    // Texture parameters take consecutive units in file order, starting at
    // FIRST_EFFECT_TEXTURE_UNIT: the first texture gets 1 and the second gets 2. Build checks that
    // they stay below the upload unit.
    u32 u32Unit = FIRST_EFFECT_TEXTURE_UNIT;
    for (size_t i = 0; i < m_Values.size(); ++i)
    {
        const CEffectParameter& parameter = m_File.m_Parameters[i];
        Value& value = m_Values[i];
        // Room for every element of an array parameter: a matrix array of count 4 holds 64 floats,
        // all zero until set.
        value.m_Floats.assign(static_cast<size_t>(FloatsOf(parameter.m_Type)) * parameter.m_u32Count, 0.0f);
        if (parameter.m_Type == EFFECT_TEXTURE)
        {
            value.m_u32Unit = u32Unit++;
        }
    }
}

ID3DXEffect::~ID3DXEffect()
{
    // GL objects are deleted only if the context can be made current; texture references are
    // released either way.
    const bool bContext = m_pOwner && m_pOwner->MakeContextCurrent();
    // An effect destroyed in the middle of a pass first unbinds its program from the device.
    if (bContext && m_s32ActivePass >= 0)
    {
        m_pOwner->SetEffectProgram(0);
    }
    for (Value& value : m_Values)
    {
        if (value.m_pTexture)
        {
            value.m_pTexture->Release();
        }
        if (bContext && value.m_u32Sampler != 0)
        {
            glDeleteSamplers(1, &value.m_u32Sampler);
        }
    }
    for (const std::vector<Program>& technique : m_Passes)
    {
        for (const Program& program : technique)
        {
            if (bContext)
            {
                glDeleteProgram(program.m_u32Program);
            }
        }
    }
}

bool ID3DXEffect::Build(const std::string& defines, std::string& log)
{
    u32 u32Textures = 0;
    for (const CEffectParameter& parameter : m_File.m_Parameters)
    {
        u32Textures += parameter.m_Type == EFFECT_TEXTURE ? 1 : 0;
    }
    // All texture units must fall between FIRST_EFFECT_TEXTURE_UNIT and D3D9_UPLOAD_TEXTURE_UNIT,
    // so the check runs before any program is built.
    if (FIRST_EFFECT_TEXTURE_UNIT + u32Textures > D3D9_UPLOAD_TEXTURE_UNIT)
    {
        log = "an effect takes at most " + std::to_string(D3D9_UPLOAD_TEXTURE_UNIT - FIRST_EFFECT_TEXTURE_UNIT) +
              " textures";
        return false;
    }
    // m_Passes mirrors m_Techniques: one list of programs per technique and one program per pass,
    // in file order, so the indices used by Begin and BeginPass line up.
    for (const CEffectTechnique& technique : m_File.m_Techniques)
    {
        std::vector<Program>& programs = m_Passes.emplace_back();
        for (const CEffectPass& pass : technique.m_Passes)
        {
            const CEffectShader* pVertex = m_File.FindShader(pass.m_VertexShader, true);
            const CEffectShader* pPixel = m_File.FindShader(pass.m_PixelShader, false);
            Program& program = programs.emplace_back();
            program.m_u32Program =
                BuildGLProgram(m_File.BuildSource(*pVertex, defines), m_File.BuildSource(*pPixel, defines), log);
            // BuildGLProgram signals failure with program 0 and writes the compiler log; the
            // technique and pass names are put in front of that log.
            if (program.m_u32Program == 0)
            {
                log = "technique " + technique.m_Name + ", pass " + pass.m_Name + ":\n" + log;
                return false;
            }
            // glUniform1i writes to the bound program, so each program is bound while its sampler
            // units are set.
            glUseProgram(program.m_u32Program);
            // This program's record starts at 0 for every parameter, so a value whose version is
            // still 0 counts as already uploaded.
            program.m_UploadedVersions.assign(m_Values.size(), 0);
            for (size_t i = 0; i < m_Values.size(); ++i)
            {
                // A location of −1 means this pass's shaders do not use the parameter; Upload
                // skips it.
                const s32 s32Location = glGetUniformLocation(program.m_u32Program, m_File.m_Parameters[i].m_Name.c_str());
                program.m_Locations.push_back(s32Location);
                // A texture also looks up a companion uniform named by BottomUpUniform, which
                // UploadValue sets to 1 when the bound texture is bottom-up.
                program.m_BottomUpLocations.push_back(
                    m_File.m_Parameters[i].m_Type == EFFECT_TEXTURE
                        ? glGetUniformLocation(program.m_u32Program,
                                               CEffectFile::BottomUpUniform(m_File.m_Parameters[i].m_Name).c_str())
                        : -1);
                // A texture's unit never changes, so its sampler uniform is set once here and not
                // on every upload.
                if (m_File.m_Parameters[i].m_Type == EFFECT_TEXTURE && s32Location >= 0)
                {
                    glUniform1i(s32Location, static_cast<GLint>(m_Values[i].m_u32Unit));
                }
            }
        }
    }
    // The pipeline binds its own programs again when it next draws.
    m_pOwner->SetEffectProgram(0);
    for (size_t i = 0; i < m_Values.size(); ++i)
    {
        const CEffectParameter& parameter = m_File.m_Parameters[i];
        if (parameter.m_Type != EFFECT_TEXTURE)
        {
            continue;
        }
        // Each texture parameter gets its own sampler object holding its wrap mode (clamp or
        // repeat) and its filter (linear or nearest, used for both min and mag), so the textures'
        // own settings are left alone.
        glGenSamplers(1, &m_Values[i].m_u32Sampler);
        const GLint s32Wrap = parameter.m_bClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        const GLint s32Filter = parameter.m_bLinear ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(m_Values[i].m_u32Sampler, GL_TEXTURE_WRAP_S, s32Wrap);
        glSamplerParameteri(m_Values[i].m_u32Sampler, GL_TEXTURE_WRAP_T, s32Wrap);
        glSamplerParameteri(m_Values[i].m_u32Sampler, GL_TEXTURE_MIN_FILTER, s32Filter);
        glSamplerParameteri(m_Values[i].m_u32Sampler, GL_TEXTURE_MAG_FILTER, s32Filter);
    }
    return true;
}

// --- Parameters -----------------------------------------------------------------

s32 ID3DXEffect::Find(D3DXHANDLE hParameter, bool (*pAccepts)(EEffectParameterType)) const
{
    // Handles are parameter names compared as C strings; a name that matches but has the wrong
    // type gives −1, the same as an unknown name.
    if (!hParameter)
    {
        return -1;
    }
    for (size_t i = 0; i < m_File.m_Parameters.size(); ++i)
    {
        const CEffectParameter& parameter = m_File.m_Parameters[i];
        if (std::strcmp(parameter.m_Name.c_str(), hParameter) == 0)
        {
            return pAccepts(parameter.m_Type) ? static_cast<s32>(i) : -1;
        }
    }
    return -1;
}

HRESULT ID3DXEffect::SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix)
{
    return SetMatrixArray(hParameter, pMatrix, 1);
}

HRESULT ID3DXEffect::SetMatrixArray(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrices, UINT u32Count)
{
    const s32 s32Index = Find(hParameter, IsMatrix);
    // Fewer matrices than the parameter's count may be set, and the rest keep their values; more
    // than the count are refused.
    if (s32Index < 0 || !pMatrices || u32Count > m_File.m_Parameters[s32Index].m_u32Count)
    {
        return D3DXERR_INVALIDDATA;
    }
    Store(m_Values[s32Index], &pMatrices->_11, u32Count * 16);
    return D3D_OK;
}

HRESULT ID3DXEffect::SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector)
{
    const s32 s32Index = Find(hParameter, IsVector);
    if (s32Index < 0 || !pVector)
    {
        return D3DXERR_INVALIDDATA;
    }
    // Only as many components as the parameter has are stored: a float3 takes x, y and z from the
    // vector.
    Store(m_Values[s32Index], &pVector->x, FloatsOf(m_File.m_Parameters[s32Index].m_Type));
    return D3D_OK;
}

HRESULT ID3DXEffect::SetFloat(D3DXHANDLE hParameter, float f)
{
    const s32 s32Index = Find(hParameter, IsVector);
    if (s32Index < 0)
    {
        return D3DXERR_INVALIDDATA;
    }
    // Only the first float is written, even when the parameter is a vector or an array.
    Store(m_Values[s32Index], &f, 1);
    return D3D_OK;
}

HRESULT ID3DXEffect::SetInt(D3DXHANDLE hParameter, INT s32Value)
{
    const s32 s32Index = Find(hParameter, IsInt);
    if (s32Index < 0)
    {
        return D3DXERR_INVALIDDATA;
    }
    Value& value = m_Values[s32Index];
    // Only a real change raises the version, so setting the same integer again causes no upload.
    if (value.m_s32Int != s32Value)
    {
        value.m_s32Int = s32Value;
        ++value.m_u64Version;
    }
    return D3D_OK;
}

HRESULT ID3DXEffect::SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture)
{
    const s32 s32Index = Find(hParameter, IsTexture);
    // A texture from another device is refused; a null texture clears the binding.
    if (s32Index < 0 || (pTexture && pTexture->GetOwner() != m_pOwner))
    {
        return D3DXERR_INVALIDDATA;
    }
    Value& value = m_Values[s32Index];
    // Setting the same texture again changes neither the references nor the version.
    if (value.m_pTexture == pTexture)
    {
        return D3D_OK;
    }
    // The new texture gains a reference and the old one loses its reference.
    if (pTexture)
    {
        pTexture->AddRef();
    }
    if (value.m_pTexture)
    {
        value.m_pTexture->Release();
    }
    value.m_pTexture = pTexture;
    ++value.m_u64Version;
    return D3D_OK;
}

void ID3DXEffect::Store(Value& value, const float* pFloats, size_t floats)
{
    // memcmp compares bytes, so −0.0 against 0.0, or two NaNs encoded differently, still count as
    // a change.
    if (std::memcmp(value.m_Floats.data(), pFloats, floats * sizeof(float)) != 0)
    {
        std::memcpy(value.m_Floats.data(), pFloats, floats * sizeof(float));
        ++value.m_u64Version;
    }
}

// --- Techniques and passes ------------------------------------------------------

HRESULT ID3DXEffect::SetTechnique(D3DXHANDLE hTechnique)
{
    // A null handle or an unknown name gives D3DXERR_INVALIDDATA; a known name is refused between
    // Begin and End.
    for (size_t i = 0; hTechnique && i < m_File.m_Techniques.size(); ++i)
    {
        if (m_File.m_Techniques[i].m_Name == hTechnique)
        {
            if (m_bBegun)
            {
                return D3DERR_INVALIDCALL;
            }
            m_u32Technique = static_cast<u32>(i);
            return D3D_OK;
        }
    }
    return D3DXERR_INVALIDDATA;
}

D3DXHANDLE ID3DXEffect::GetCurrentTechnique() const
{
    // A technique's name is also its handle.
    return m_File.m_Techniques[m_u32Technique].m_Name.c_str();
}

HRESULT ID3DXEffect::Begin(UINT* pPasses, DWORD u32Flags)
{
    // Begin touches no GL state; it opens the Begin..End bracket and reports how many passes the
    // current technique has.
    if (m_bBegun || m_bLost || !m_pOwner)
    {
        return D3DERR_INVALIDCALL;
    }
    m_bBegun = true;
    if (pPasses)
    {
        *pPasses = static_cast<UINT>(m_Passes[m_u32Technique].size());
    }
    return D3D_OK;
}

HRESULT ID3DXEffect::BeginPass(UINT u32Pass)
{
    // Passes do not nest: a second BeginPass needs an EndPass first.
    if (!m_bBegun || m_s32ActivePass >= 0 || u32Pass >= m_Passes[m_u32Technique].size() || !m_pOwner ||
        !m_pOwner->MakeContextCurrent())
    {
        return D3DERR_INVALIDCALL;
    }
    m_s32ActivePass = static_cast<s32>(u32Pass);
    m_pOwner->SetEffectProgram(m_Passes[m_u32Technique][u32Pass].m_u32Program);
    // Textures are rebound on every BeginPass because other drawing may have changed the units;
    // other values are uploaded only when their version differs from this program's record.
    Upload(true);
    return D3D_OK;
}

HRESULT ID3DXEffect::CommitChanges()
{
    if (m_s32ActivePass < 0 || !m_pOwner || !m_pOwner->MakeContextCurrent())
    {
        return D3DERR_INVALIDCALL;
    }
    // Uploads the values that changed, and rebinds only the textures whose version changed.
    Upload(false);
    return D3D_OK;
}

HRESULT ID3DXEffect::EndPass()
{
    if (m_s32ActivePass < 0)
    {
        return D3DERR_INVALIDCALL;
    }
    Unbind();
    return D3D_OK;
}

HRESULT ID3DXEffect::End()
{
    if (!m_bBegun)
    {
        return D3DERR_INVALIDCALL;
    }
    // End also closes a pass that is still open, so a missing EndPass does no harm.
    if (m_s32ActivePass >= 0)
    {
        Unbind();
    }
    m_bBegun = false;
    return D3D_OK;
}

void ID3DXEffect::Unbind()
{
    // The pass is marked closed even if the context cannot be made current.
    m_s32ActivePass = -1;
    if (m_pOwner && m_pOwner->MakeContextCurrent())
    {
        m_pOwner->SetEffectProgram(0);
    }
}

void ID3DXEffect::Upload(bool bBindTextures)
{
    Program& program = m_Passes[m_u32Technique][static_cast<size_t>(m_s32ActivePass)];
    for (size_t i = 0; i < m_Values.size(); ++i)
    {
        const Value& value = m_Values[i];
        if (program.m_Locations[i] < 0)
        {
            continue;
        }
        const bool bTexture = m_File.m_Parameters[i].m_Type == EFFECT_TEXTURE;
        // Selects the unit, binds the texture and the sampler, then makes unit 0 active again for
        // the fixed-function stage.
        if (bTexture && (bBindTextures || program.m_UploadedVersions[i] != value.m_u64Version))
        {
            glActiveTexture(GL_TEXTURE0 + value.m_u32Unit);
            glBindTexture(GL_TEXTURE_2D, value.m_pTexture ? value.m_pTexture->GetGLTexture() : 0);
            glBindSampler(value.m_u32Unit, value.m_u32Sampler);
            glActiveTexture(GL_TEXTURE0);
        }
        // Versions are tracked per program, so a value set once reaches each pass's program when
        // that pass next begins or commits.
        if (program.m_UploadedVersions[i] != value.m_u64Version)
        {
            UploadValue(program, i);
            program.m_UploadedVersions[i] = value.m_u64Version;
        }
    }
}

void ID3DXEffect::UploadValue(const Program& program, size_t index)
{
    const Value& value = m_Values[index];
    const s32 s32Location = program.m_Locations[index];
    const CEffectParameter& parameter = m_File.m_Parameters[index];
    const GLsizei count = static_cast<GLsizei>(parameter.m_u32Count);
    const float* pFloats = value.m_Floats.data();
    switch (parameter.m_Type)
    {
    case EFFECT_FLOAT:
        glUniform1fv(s32Location, count, pFloats);
        break;
    case EFFECT_FLOAT2:
        glUniform2fv(s32Location, count, pFloats);
        break;
    case EFFECT_FLOAT3:
        glUniform3fv(s32Location, count, pFloats);
        break;
    case EFFECT_FLOAT4:
        glUniform4fv(s32Location, count, pFloats);
        break;
    case EFFECT_MATRIX:
        // Rows first, as the game sets them.
        glUniformMatrix4fv(s32Location, count, GL_TRUE, pFloats);
        break;
    case EFFECT_INT:
        glUniform1i(s32Location, value.m_s32Int);
        break;
    case EFFECT_TEXTURE:
        // The texture's sampler uniform already holds the unit set in Build; only the bottom-up
        // flag is uploaded here.
        if (program.m_BottomUpLocations[index] >= 0)
        {
            glUniform1i(program.m_BottomUpLocations[index], value.m_pTexture && value.m_pTexture->IsBottomUp() ? 1 : 0);
        }
        break;
    }
}

// --- Device loss ----------------------------------------------------------------

HRESULT ID3DXEffect::OnLostDevice()
{
    // Only Begin checks this flag; a pass that is already open carries on.
    m_bLost = true;
    SetBlocksReset(false);
    return D3D_OK;
}

HRESULT ID3DXEffect::OnResetDevice()
{
    // GL objects are kept while the device is lost, so a reset only clears the flag.
    m_bLost = false;
    SetBlocksReset(true);
    return D3D_OK;
}

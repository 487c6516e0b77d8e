#pragma once
// A block of bytes handed out by the kit: bone-combination tables, vertex
// remaps, compiler logs.

#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3d9/D3D9Types.h"

#include <vector>

class ID3DXBuffer : public CD3D9RefCounted
{
public:
    void* GetBufferPointer() { return m_Bytes.data(); }
    DWORD GetBufferSize() const { return static_cast<DWORD>(m_Bytes.size()); }

private:
    friend HRESULT D3DXCreateBuffer(DWORD u32Size, ID3DXBuffer** ppBuffer);

    explicit ID3DXBuffer(DWORD u32Size) : m_Bytes(u32Size, 0) {}
    ~ID3DXBuffer() override = default;

    std::vector<unsigned char> m_Bytes;
};

// A buffer of the size, filled with zeros.
HRESULT D3DXCreateBuffer(DWORD u32Size, ID3DXBuffer** ppBuffer);

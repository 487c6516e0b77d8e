/*
 * Sets the default field values every mesh kind shares and reads their "cel_shading" keyword;
 * Clear resets these fields, then the base interface's own.
 */
#include "graphics/BaseMesh.h"

#include "core/DataBuffer.h"

CBaseMesh::CBaseMesh(u32 eMeshType) : m_eMeshType(eMeshType)
{
    CBaseMesh::Clear();
}

bool CBaseMesh::Clear()
{
    m_bSkinned = false;
    m_pEffectMaterial = nullptr;
    m_bCelShading = false;
    return CStdInterface::Clear();
}

const D3DMATERIAL9* CBaseMesh::SetEffectMaterial(const D3DMATERIAL9* pMaterial)
{
    m_pEffectMaterial = pMaterial;
    return pMaterial;
}

bool CBaseMesh::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("cel_shading"))
    {
        m_bCelShading = buffer.ReadBool();
        return true;
    }
    return false;
}

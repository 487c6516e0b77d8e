/*
 * Wraps one GL samples-passed query object per occlusion query. The constructor makes the object,
 * and Issue begins and ends counting while tracking the state. GetData polls GL for the result,
 * and the destructor ends any open count before deleting the object.
 */
#include "platform/d3d9/IDirect3DQuery9.h"

#include "platform/d3d9/IDirect3DDevice9.h"

#include <epoxy/gl.h>

IDirect3DQuery9::IDirect3DQuery9(IDirect3DDevice9* pDevice) : CD3D9DeviceChild(pDevice, true)
{
    // CreateQuery makes the device's context current before it constructs a query, so the GL
    // object is made in that context.
    glGenQueries(1, &m_u32GLQuery);
}

IDirect3DQuery9::~IDirect3DQuery9()
{
    // GL is called only when the owner's context can be made current.
    if (m_pOwner && m_pOwner->MakeContextCurrent())
    {
        if (m_eState == QUERY_COUNTING)
        {
            glEndQuery(GL_SAMPLES_PASSED);
        }
        glDeleteQueries(1, &m_u32GLQuery);
    }
}

HRESULT IDirect3DQuery9::Issue(DWORD u32IssueFlags)
{
    if (!m_pOwner)
    {
        return D3DERR_DEVICELOST;
    }
    if (u32IssueFlags != D3DISSUE_BEGIN && u32IssueFlags != D3DISSUE_END)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!m_pOwner->MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    if (u32IssueFlags == D3DISSUE_BEGIN)
    {
        if (m_eState == QUERY_COUNTING)
        {
            glEndQuery(GL_SAMPLES_PASSED);
        }
        // GL counts with one query of a kind at a time; so does the game.
        glBeginQuery(GL_SAMPLES_PASSED, m_u32GLQuery);
        m_eState = QUERY_COUNTING;
        m_bEmpty = false;
        return D3D_OK;
    }
    if (m_eState == QUERY_COUNTING)
    {
        glEndQuery(GL_SAMPLES_PASSED);
        m_bEmpty = false;
    }
    else
    {
        m_bEmpty = true;
    }
    m_eState = QUERY_ISSUED;
    return D3D_OK;
}

HRESULT IDirect3DQuery9::GetData(void* pData, DWORD u32Size, DWORD u32GetDataFlags)
{
    if (!m_pOwner)
    {
        return D3DERR_DEVICELOST;
    }
    // pData may be null to poll without reading; a buffer that is passed must hold at least a
    // DWORD.
    if (m_eState != QUERY_ISSUED || (pData && u32Size < sizeof(DWORD)))
    {
        return D3DERR_INVALIDCALL;
    }
    GLuint u32Count = 0;
    if (!m_bEmpty)
    {
        if (!m_pOwner->MakeContextCurrent())
        {
            return D3DERR_DEVICELOST;
        }
        if (u32GetDataFlags & D3DGETDATA_FLUSH)
        {
            glFlush();
        }
        GLuint u32Available = 0;
        // Availability is checked first, so GetData returns S_FALSE instead of waiting for the
        // GPU.
        glGetQueryObjectuiv(m_u32GLQuery, GL_QUERY_RESULT_AVAILABLE, &u32Available);
        if (!u32Available)
        {
            return S_FALSE;
        }
        glGetQueryObjectuiv(m_u32GLQuery, GL_QUERY_RESULT, &u32Count);
    }
    if (pData)
    {
        *static_cast<DWORD*>(pData) = u32Count;
    }
    return D3D_OK;
}

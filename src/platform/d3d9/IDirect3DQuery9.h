#pragma once
// An occlusion query: between its begin and its end it counts the samples
// that draws wrote (that passed the depth and stencil tests), on a GL
// samples-passed query. Queries live outside the managed pool, so they
// count against Reset and are made again after it.

#include "core/Types.h"
#include "platform/d3d9/D3D9DeviceChild.h"
#include "platform/d3d9/D3D9Types.h"

class IDirect3DQuery9 : public CD3D9DeviceChild
{
public:
    D3DQUERYTYPE GetType() const { return D3DQUERYTYPE_OCCLUSION; }
    // The count is a DWORD.
    DWORD GetDataSize() const { return sizeof(DWORD); }
    // D3DISSUE_BEGIN starts counting, D3DISSUE_END ends it. A begin while
    // counting starts over; an end without a begin counts nothing.
    HRESULT Issue(DWORD u32IssueFlags);
    // S_OK with the count once the draws between begin and end are done,
    // S_FALSE while they are not (D3DGETDATA_FLUSH sends them on their way
    // first). A query never issued, or still counting, fails.
    HRESULT GetData(void* pData, DWORD u32Size, DWORD u32GetDataFlags);

private:
    friend class IDirect3DDevice9;

    explicit IDirect3DQuery9(IDirect3DDevice9* pDevice);
    ~IDirect3DQuery9() override;

    enum EState : u8
    {
        QUERY_NEW,      // never issued
        QUERY_COUNTING, // begun, not ended
        QUERY_ISSUED,   // ended: the count is on its way
    };

    u32 m_u32GLQuery = 0;
    EState m_eState = QUERY_NEW;
    // An end without a begin: the count is 0, nothing was asked of GL.
    bool m_bEmpty = false;
};

/*
 * Tests with occlusion queries whether the target's drawn shape overlaps a mesh, using an
 * off-screen surface. The target is drawn alone under a main query. Each candidate is drawn first
 * to fill depth, and then the target is drawn under that candidate slot's own query. A candidate
 * that hides more than PIXEL_THRESHOLD of the target's pixels is a hit. InitPass opens a pass,
 * AddCollision adds candidates to it, and Update, on every interval-th call, waits for the counts
 * and returns the first hit.
 */
#include "world/PixelCollision.h"

#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "platform/d3d9/D3D9.h"
#include "world/LevelObject.h"

CPixelCollision g_PixelCollision;
// One surface is shared by the class; Init creates it only when none exists.
IDirect3DSurface9* CPixelCollision::m_pDrawSurface = nullptr;

CPixelCollision::CPixelCollision()
{
    CPixelCollision::Clear();
    // Reserving room for every slot means adding a candidate never allocates.
    m_Candidates.reserve(MAX_CANDIDATES);
}

CPixelCollision::~CPixelCollision()
{
    CPixelCollision::Release();
}

bool CPixelCollision::Clear()
{
    m_pTarget = nullptr;
    m_u32Interval = 1;
    m_u32Countdown = 0;
    m_pResult = nullptr;
    m_bPassActive = true;
    m_pMainQuery = nullptr;
    for (IDirect3DQuery9*& pQuery : m_pQueries)
    {
        pQuery = nullptr;
    }
    m_u32Offered = 0;
    m_u32FirstOffer = 0;
    m_u32NextFirstOffer = 0;
    // The candidates point at objects that may be gone by the next Init.
    m_Candidates.clear();
    return CStdInterface::Clear();
}

bool CPixelCollision::Release()
{
    ReleaseQueries();
    return CStdInterface::Clear();
}

void CPixelCollision::ReleaseQueries()
{
    ReleaseAndForget(m_pDrawSurface);
    ReleaseAndForget(m_pMainQuery);
    for (IDirect3DQuery9*& pQuery : m_pQueries)
    {
        ReleaseAndForget(pQuery);
    }
    // Nothing may read or issue a query that is gone.
    m_bInit = false;
    m_bReady = false;
}

bool CPixelCollision::Init(CLevelObject* pTarget, u32 u32Interval)
{
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    if (!pDevice)
    {
        return false;
    }
    HRESULT hr = pDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, &m_pMainQuery);
    if (FAILED(hr))
    {
        g_Log.Write("CPixelCollision::Init", "Error in pDevice->CreateQuery( D3DQUERYTYPE_OCCLUSION, &m_pMainQuery )", hr);
        // Anything created before the failure is released as well, and the flags are cleared.
        ReleaseQueries();
        return false;
    }
    for (IDirect3DQuery9*& pQuery : m_pQueries)
    {
        hr = pDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pQuery);
        if (FAILED(hr))
        {
            g_Log.Write("CPixelCollision::Init",
                        "Error in pDevice->CreateQuery( D3DQUERYTYPE_OCCLUSION, &m_pQueries[i] )", hr);
            ReleaseQueries();
            return false;
        }
    }
    if (!m_pDrawSurface)
    {
        hr = pDevice->CreateRenderTarget(TARGET_WIDTH, TARGET_HEIGHT, g_Display.GetBackBufferFormat(),
                                         D3DMULTISAMPLE_NONE, 0, FALSE, &m_pDrawSurface, nullptr);
        if (FAILED(hr))
        {
            g_Log.Write("CPixelCollision::Init",
                        "Error in pDevice->CreateRenderTarget( 320, 240, g_Display.GetBackBufferFormat(), "
                        "D3DMULTISAMPLE_NONE, 0, FALSE, &m_pDrawSurface, 0 )",
                        hr);
            ReleaseQueries();
            return false;
        }
    }
    m_pTarget = pTarget;
    m_u32Interval = u32Interval;
    // Candidates and a result left from before a Release point at objects of
    // a level that may be gone.
    Restart();
    m_bInit = true;
    m_bReady = true;
    return true;
}

void CPixelCollision::Restart()
{
    m_u32Countdown = m_u32Interval;
    m_bPassActive = true;
    m_pResult = nullptr;
    m_Candidates.clear();
}

u32 CPixelCollision::WaitForCount(IDirect3DQuery9* pQuery)
{
    DWORD u32Count = 0;
    HRESULT hr = S_FALSE;
    do
    {
        // Spins while the count is not ready (S_FALSE) and flushes so the device can finish. A
        // failure counts as 0 pixels, and then no candidate can pass the test below.
        hr = pQuery->GetData(&u32Count, sizeof(u32Count), D3DGETDATA_FLUSH);
    } while (hr == S_FALSE);
    return SUCCEEDED(hr) ? u32Count : 0;
}

CLevelObject* CPixelCollision::Update()
{
    // The pass stays closed unless this call opens a new one, so InitPass and AddCollision draw
    // nothing on the calls in between.
    m_bPassActive = false;
    if (!m_bInit)
    {
        return nullptr;
    }
    // With an interval of 2, the countdown goes from 2 to 1 with nothing read, then from 1 to 0,
    // which reads and resets to 2. So counts are read every second call, from the pass opened two
    // calls earlier.
    --m_u32Countdown;
    if (m_u32Countdown != 0)
    {
        return nullptr;
    }
    m_bPassActive = true;
    m_u32Countdown = m_u32Interval;
    m_pResult = nullptr;
    if (m_Candidates.empty())
    {
        return nullptr;
    }
    const u32 u32Alone = WaitForCount(m_pMainQuery);
    // Candidate i was issued on query i, and the first candidate in the order added wins. If the
    // target alone covered 500 pixels and 480 pass behind the candidate, 20 were hidden; that is a
    // hit only if 20 exceeds PIXEL_THRESHOLD.
    for (size_t i = 0; i < m_Candidates.size(); ++i)
    {
        // The target's pixels that the candidate hid.
        if (WaitForCount(m_pQueries[i]) + PIXEL_THRESHOLD < u32Alone)
        {
            m_pResult = m_Candidates[i];
            break;
        }
    }
    return m_pResult;
}

template <class TFirst, class TUnder>
void CPixelCollision::DrawInTarget(const char* pCaller, TFirst drawFirst, IDirect3DQuery9* pQuery, TUnder drawUnder)
{
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    IDirect3DSurface9* pOldSurface = nullptr;
    // This call adds a reference to the old target, which is released once the target is restored.
    HRESULT hr = pDevice->GetRenderTarget(0, &pOldSurface);
    g_Log.WriteIfFailed(pCaller, "Error in pDevice->GetRenderTarget( 0, &pOldSurface )", hr);
    hr = pDevice->SetRenderTarget(0, m_pDrawSurface);
    g_Log.WriteIfFailed(pCaller, "Error in pDevice->SetRenderTarget( 0, m_pDrawSurface )", hr);
    pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
    pDevice->BeginScene();
    // Drawn first, the object fills the depth buffer: the target's pixels
    // behind it fail the depth test and are not counted.
    const bool bFirst = drawFirst();
    pQuery->Issue(D3DISSUE_BEGIN);
    drawUnder();
    pQuery->Issue(D3DISSUE_END);
    pDevice->EndScene();
    if (bFirst)
    {
        pDevice->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    }
    if (pOldSurface)
    {
        hr = pDevice->SetRenderTarget(0, pOldSurface);
        g_Log.WriteIfFailed(pCaller, "Error in pDevice->SetRenderTarget( 0, pOldSurface )", hr);
        pOldSurface->Release();
    }
}

void CPixelCollision::DrawUnderQuery(const char* pCaller, CLevelObject* pFirst, IDirect3DQuery9* pQuery)
{
    // Without a first object nothing fills the depth buffer, so the query counts the target alone.
    const auto drawFirst = [pFirst] {
        if (!pFirst)
        {
            return false;
        }
        pFirst->Draw();
        return true;
    };
    DrawInTarget(pCaller, drawFirst, pQuery, [this] { m_pTarget->Draw(); });
}

void CPixelCollision::PrepareDraws(const std::function<void()>& draw)
{
    if (!m_bInit)
    {
        return;
    }
    // The same draw is made twice: first to fill the depth buffer, then counted by the main query.
    const auto drawFirst = [&draw] {
        draw();
        return true;
    };
    DrawInTarget("CPixelCollision::PrepareDraws", drawFirst, m_pMainQuery, draw);
}

void CPixelCollision::InitPass()
{
    if (!m_bPassActive || !m_bInit)
    {
        return;
    }
    // This draws the target alone, giving the count that every candidate's count is compared with.
    DrawUnderQuery("CPixelCollision::InitPass", nullptr, m_pMainQuery);
    m_Candidates.clear();
    m_u32Offered = 0;
    // Offers that did not fit in the last pass go first. If MAX_CANDIDATES were 4 and offers 0 to
    // 5 were in reach, one pass takes 0 to 3 and notes 4. The next pass skips 0 to 3 and takes 4
    // and 5. With nothing left over, the pass after that starts at 0 again.
    m_u32FirstOffer = m_u32NextFirstOffer;
    m_u32NextFirstOffer = 0;
}

void CPixelCollision::AddCollision(CLevelObject* pObject)
{
    if (!m_bPassActive || !m_bInit)
    {
        return;
    }
    D3DXVECTOR3 targetCentre;
    D3DXVECTOR3 objectCentre;
    m_pTarget->GetCollisionCentre(targetCentre);
    pObject->GetCollisionCentre(objectCentre);
    const f32 f32Reach = m_pTarget->m_f32BoundRadius * m_pTarget->m_fScale + pObject->m_f32BoundRadius * pObject->m_fScale;
    const D3DXVECTOR3 between = targetCentre - objectCentre;
    // Bounding spheres with scaled radii are checked first. Radii 1 and 2 at scale 1, with centres
    // 4 apart, give 16 > 9, so the object is not offered and takes no offer number.
    if (D3DXVec3LengthSq(&between) > f32Reach * f32Reach)
    {
        return;
    }
    // Offers are numbered in calling order, so the skip reaches the intended objects only when
    // they come in the same order each pass.
    const u32 u32Offer = m_u32Offered++;
    if (u32Offer < m_u32FirstOffer)
    {
        return;
    }
    if (m_Candidates.size() == MAX_CANDIDATES)
    {
        if (m_u32NextFirstOffer == 0)
        {
            m_u32NextFirstOffer = u32Offer;
        }
        return;
    }
    IDirect3DQuery9* pQuery = m_pQueries[m_Candidates.size()];
    m_Candidates.push_back(pObject);
    // The candidate is drawn at once under its slot's query, and Update reads that query's count.
    DrawUnderQuery("CPixelCollision::AddCollision", pObject, pQuery);
}

/*
 * Builds three small vertex buffers and a four-entry pass table once, in the constructor, then
 * replays them in Frame as 1,000 draw calls between BeginScene and EndScene. Each PassDraw holds
 * everything one draw needs: a render-state function, a vertex format, a buffer, a stride and a
 * primitive count. The draw loop therefore only picks a table entry and submits it. The
 * constructor reads the device from g_Display, so the display must exist first. The destructor
 * releases the buffers, which is why copying is deleted: two copies would release the same buffers
 * twice.
 */
#pragma once
// A frame of 1,000 small draws on g_Display, its render states made: each
// draw applies the block of its pass first, as the passes of a frame do, and
// sets the camera's view after it. The passes take turns every 25 draws:
// lit triangles under the sky and 3D-object blocks, textured-quad strips and
// particle point sprites.

#include "display/Display.h"
#include "display/RenderStates.h"
#include "platform/d3d9/D3D9.h"

#include <cstring>
#include <ctime>
#include <vector>

class CThousandDraws
{
public:
    static constexpr int DRAWS = 1000;

    // Light 0 is a white directional light for the LitVertex passes, the only vertices here that
    // carry normals.
    CThousandDraws() : m_pDevice(g_Display.GetD3DDevice())
    {
        D3DLIGHT9 light;
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        light.Direction = {-2.0f, 0.5f, 4.0f};
        m_pDevice->SetLight(0, &light);
        m_pDevice->LightEnable(0, TRUE);

        // One triangle at z 1 whose normal (0, 0, -1) points back toward the eye at z -3.
        m_pMesh = MakeBuffer<LitVertex>({{-0.1f, 0.1f, 1.0f, 0, 0, -1, 0xFFFF8040u},
                                         {0.1f, 0.1f, 1.0f, 0, 0, -1, 0xFFFF8040u},
                                         {0.1f, -0.1f, 1.0f, 0, 0, -1, 0xFFFF8040u}},
                                        LitVertex::FVF, D3DPOOL_MANAGED);
        // Two vertices at z 2, each drawn as one point by the particle pass, so its primitive
        // count of 2 matches them one for one.
        m_pParticles = MakeBuffer<ParticleVertex>(
            {{0.0f, 0.0f, 2.0f, 0.5f, 0x80FFFFFFu}, {0.2f, 0.0f, 2.0f, 0.5f, 0x80FFFFFFu}}, ParticleVertex::FVF,
            D3DPOOL_SYSTEMMEM);
        // The vertices come in strip order: top-left, top-right, bottom-left, bottom-right. The
        // 2-triangle strip therefore covers the quad with u and v running from 0 to 1.
        m_pQuad = MakeBuffer<QuadVertex>({{-0.1f, 0.1f, 1.0f, 0, 0},
                                          {0.1f, 0.1f, 1.0f, 1, 0},
                                          {-0.1f, -0.1f, 1.0f, 0, 1},
                                          {0.1f, -0.1f, 1.0f, 1, 1}},
                                         QuadVertex::FVF, D3DPOOL_MANAGED);
        // Each primitive count matches its buffer: 3 vertices make 1 listed triangle, 4 make 2
        // strip triangles and 2 make 2 points. The entries are indexed by (i / 25) % 4 in Frame.
        m_Passes[0] = {SetRSSkyMesh, LitVertex::FVF, m_pMesh, sizeof(LitVertex), D3DPT_TRIANGLELIST, 1};
        m_Passes[1] = {SetRSObject3D, LitVertex::FVF, m_pMesh, sizeof(LitVertex), D3DPT_TRIANGLELIST, 1};
        m_Passes[2] = {SetRSTexQuad, QuadVertex::FVF, m_pQuad, sizeof(QuadVertex), D3DPT_TRIANGLESTRIP, 2};
        m_Passes[3] = {SetRSParticle, ParticleVertex::FVF, m_pParticles, sizeof(ParticleVertex), D3DPT_POINTLIST,
                       2};

        const D3DXVECTOR3 eye(0.0f, 0.0f, -3.0f);
        const D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
        const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        // A left-handed view from (0, 0, -3) toward the origin, so every vertex, at z 1 or 2, lies
        // in front of the camera.
        D3DXMatrixLookAtLH(&m_View, &eye, &at, &up);
    }

    ~CThousandDraws()
    {
        m_pMesh->Release();
        m_pParticles->Release();
        m_pQuad->Release();
    }

    CThousandDraws(const CThousandDraws&) = delete;
    CThousandDraws& operator=(const CThousandDraws&) = delete;

    // Clears, draws and presents. The CPU time this thread spends submitting
    // the draws is added to *pDrawSeconds when it is given.
    void Frame(double* pDrawSeconds = nullptr) const
    {
        g_Display.ClearTo(50, 50, 100);
        g_Display.BeginScene();
        // The clock is read only when a total is wanted. The span covers just the draw loop,
        // leaving clear, EndScene and Present outside it.
        const double dStart = pDrawSeconds ? ThreadSeconds() : 0.0;
        for (int i = 0; i < DRAWS; ++i)
        {
            // Blocks of 25 draws cycle through the four passes. Draws 0 to 24 use pass 0, 25 to 49
            // pass 1, and draw 100 is back at pass 0. That makes 40 blocks in all, 10 per pass.
            const PassDraw& pass = m_Passes[(i / 25) % 4];
            pass.m_pfnApply();
            // The view is set after the block, so it wins over any view transform the block's
            // function sets.
            m_pDevice->SetTransform(D3DTS_VIEW, &m_View);
            m_pDevice->SetFVF(pass.m_u32FVF);
            m_pDevice->SetStreamSource(0, pass.m_pBuffer, 0, pass.m_u32Stride);
            m_pDevice->DrawPrimitive(pass.m_Type, 0, pass.m_u32Primitives);
        }
        // Unbinding stream 0 leaves the device no longer holding the last drawn buffer, which the
        // destructor later releases.
        m_pDevice->SetStreamSource(0, nullptr, 0, 0);
        if (pDrawSeconds)
        {
            *pDrawSeconds += ThreadSeconds() - dStart;
        }
        g_Display.EndScene();
        g_Display.Present();
    }

    // Measures CPU time of the calling thread, not wall time, so waits inside Present or elsewhere
    // add nothing. For example, 2 s and 500,000,000 ns give 2.5.
    static double ThreadSeconds()
    {
        timespec now = {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

private:
    struct LitVertex
    {
        static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;
        float x, y, z;
        float nx, ny, nz;
        D3DCOLOR color;
    };

    struct QuadVertex
    {
        static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_TEX1;
        float x, y, z;
        float u, v;
    };

    // One draw of a pass: its block, its vertex format and buffer, its primitive.
    struct PassDraw
    {
        // The pass's render-state function, called before every draw of that pass; Frame ignores
        // its result.
        bool (*m_pfnApply)();
        DWORD m_u32FVF;
        IDirect3DVertexBuffer9* m_pBuffer;
        UINT m_u32Stride;
        D3DPRIMITIVETYPE m_Type;
        UINT m_u32Primitives;
    };

    template <typename TVertex>
    IDirect3DVertexBuffer9* MakeBuffer(const std::vector<TVertex>& vertices, DWORD u32FVF, D3DPOOL pool) const
    {
        IDirect3DVertexBuffer9* pBuffer = nullptr;
        // The byte count is vertex count times vertex size. Three LitVertex of seven 4-byte fields
        // each give 3 × 28 = 84 bytes.
        const UINT u32Bytes = static_cast<UINT>(vertices.size() * sizeof(TVertex));
        m_pDevice->CreateVertexBuffer(u32Bytes, D3DUSAGE_WRITEONLY, u32FVF, pool, &pBuffer, nullptr);
        void* pData = nullptr;
        // Offset 0 and size 0 lock the whole buffer, which the copy then fills completely before
        // Unlock.
        pBuffer->Lock(0, 0, &pData, 0);
        std::memcpy(pData, vertices.data(), u32Bytes);
        pBuffer->Unlock();
        return pBuffer;
    }

    IDirect3DDevice9* m_pDevice;
    IDirect3DVertexBuffer9* m_pMesh = nullptr;
    IDirect3DVertexBuffer9* m_pParticles = nullptr;
    IDirect3DVertexBuffer9* m_pQuad = nullptr;
    PassDraw m_Passes[4] = {};
    D3DXMATRIX m_View;
};

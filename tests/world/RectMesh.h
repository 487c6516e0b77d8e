#pragma once
// A mesh for the pixel-collision tests.

#include "display/Display.h"
#include "graphics/BaseMesh.h"

#include <cstring>

// A mesh that draws a rectangle of pixels of the 320 x 240 collision target
// at a depth, whatever its object's matrices: what the test lays out is what
// the queries count.
class CRectMesh : public CBaseMesh
{
public:
    CRectMesh(float x0, float y0, float x1, float y1, float z)
        : CBaseMesh(MESH_ANIMATED), m_X0(x0), m_Y0(y0), m_X1(x1), m_Y1(y1), m_Z(z)
    {
    }

    bool Init(CDataBuffer&) override { return false; }
    void SetWorldMatrix(const D3DXMATRIX*) override {}
    void SetAlpha(float) override {}
    void SetTint(const D3DXCOLOR*) override {}
    void SetTextureSet(s32) override {}
    bool IsAnimated() override { return false; }
    void GetAnimationController(ID3DXAnimationController** ppController) override { *ppController = nullptr; }
    PolygonList::const_iterator GetPolygonsBegin() override { return m_Polygons.begin(); }
    PolygonList::const_iterator GetPolygonsEnd() override { return m_Polygons.end(); }
    // A fixed unit sphere at the mesh origin, so only the owning object's world matrix moves it. A
    // translation of 3 along x takes a candidate out of reach of the target's sphere.
    void GetBoundingSphere(D3DXVECTOR3* pCentre, float* pRadius) override
    {
        *pCentre = D3DXVECTOR3(0, 0, 0);
        *pRadius = 1.0f;
    }
    void CreateCollisionBoxes(CCollisionMesh*) override {}

    void Draw() override
    {
        // A zero or negative width draws nothing. Setting m_X1 equal to m_X0 is how a test makes a
        // candidate hide no pixels.
        if (m_X1 <= m_X0)
        {
            return;
        }
        struct Vertex
        {
            float x, y, z;
            D3DCOLOR color;
        };
        // Worked example: pixel x 100 gives 100 / 160 - 1 = -0.375, and pixel y 101 gives 1 - 101
        // / 120, about 0.158.
        const float l = m_X0 / 160.0f - 1.0f;
        const float r = m_X1 / 160.0f - 1.0f;
        const float t = 1.0f - m_Y0 / 120.0f;
        const float b = 1.0f - m_Y1 / 120.0f;
        // Two white triangles that share the l,b to r,t diagonal cover the rectangle.
        const Vertex quad[6] = {{l, b, m_Z, 0xFFFFFFFFu}, {r, b, m_Z, 0xFFFFFFFFu}, {r, t, m_Z, 0xFFFFFFFFu},
                                {l, b, m_Z, 0xFFFFFFFFu}, {r, t, m_Z, 0xFFFFFFFFu}, {l, t, m_Z, 0xFFFFFFFFu}};
        IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
        IDirect3DVertexBuffer9* pBuffer = nullptr;
        // A buffer is created for each draw and released at the end. The stream source is cleared
        // first, so the device holds no reference to the released buffer.
        pDevice->CreateVertexBuffer(sizeof(quad), 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED, &pBuffer, nullptr);
        void* pData = nullptr;
        pBuffer->Lock(0, 0, &pData, 0);
        std::memcpy(pData, quad, sizeof(quad));
        pBuffer->Unlock();
        pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        pDevice->SetStreamSource(0, pBuffer, 0, sizeof(Vertex));
        pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
        pDevice->SetStreamSource(0, nullptr, 0, 0);
        pBuffer->Release();
    }

    PolygonList m_Polygons;
    float m_X0, m_Y0, m_X1, m_Y1, m_Z;
};

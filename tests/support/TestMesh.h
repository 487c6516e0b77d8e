#pragma once
// A mesh for the tests of what drives meshes: it draws nothing and records
// what it was handed, and its model-space polygons, controller and drawn
// bounds are the test's to choose.

#include "core/DataBuffer.h"
#include "graphics/BaseMesh.h"
#include "platform/d3dx9/ID3DXAnimationController.h"

class CTestMesh : public CBaseMesh
{
public:
    CTestMesh() : CBaseMesh(MESH_ANIMATED) {}
    ~CTestMesh() override
    {
        if (m_pController)
        {
            m_pController->Release();
        }
    }

    bool Init(CDataBuffer& buffer) override
    {
        if (!buffer.IsToken("TestMesh"))
        {
            return false;
        }
        m_Name = buffer.GetString();
        while (!buffer.m_bEnd && ParseKeywords(buffer))
        {
        }
        return true;
    }

    void SetWorldMatrix(const D3DXMATRIX* pMatrix) override { m_WorldMatrix = *pMatrix; }
    void SetAlpha(float fAlpha) override { m_fAlpha = fAlpha; }
    void SetTint(const D3DXCOLOR* pTint) override { m_Tint = *pTint; }
    void SetTextureSet(s32 s32TextureSet) override { m_s32TextureSet = s32TextureSet; }
    void Draw() override { ++m_u32Draws; }
    bool IsAnimated() override { return m_pController != nullptr; }
    // Hands out one more reference to the same controller, where a real
    // mesh would clone its own.
    void GetAnimationController(ID3DXAnimationController** ppController) override
    {
        if (m_pController)
        {
            m_pController->AddRef();
        }
        *ppController = m_pController;
    }
    PolygonList::const_iterator GetPolygonsBegin() override { return m_Polygons.begin(); }
    PolygonList::const_iterator GetPolygonsEnd() override { return m_Polygons.end(); }
    void GetBoundingSphere(D3DXVECTOR3* pCentre, float* pRadius) override
    {
        *pCentre = D3DXVECTOR3();
        *pRadius = 0.0f;
    }
    bool GetDrawnBounds(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) const override
    {
        *pMin = m_DrawnMin;
        *pMax = m_DrawnMax;
        return m_bHasDrawnBounds;
    }
    void CreateCollisionBoxes(CCollisionMesh* pCollisionMesh) override {}

    PolygonList m_Polygons;
    ID3DXAnimationController* m_pController = nullptr; // one reference, the test's
    D3DXMATRIX m_WorldMatrix;
    float m_fAlpha = 0.0f;
    D3DXCOLOR m_Tint;
    s32 m_s32TextureSet = 0;
    u32 m_u32Draws = 0;
    bool m_bHasDrawnBounds = false; // a mesh that cannot tell, as an animated one
    D3DXVECTOR3 m_DrawnMin;
    D3DXVECTOR3 m_DrawnMax;
};

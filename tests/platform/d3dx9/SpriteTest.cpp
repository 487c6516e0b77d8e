/*
 * Checks what the sprite does to device state. Begin switches the device to screen-space drawing
 * with alpha blending, and End puts back what was there. Begin and End out of turn are refused.
 * Each state flag is checked against a device whose cull mode was set beforehand, so a change or a
 * restore shows. The fixture makes one sprite per test and releases it in TearDown unless the test
 * released it and cleared the pointer.
 */
#include "platform/d3dx9/ID3DXSprite.h"

#include "../d3d9/TestDevice.h"

namespace
{
class SpriteTest : public TestDeviceFixture<64, 48>
{
protected:
    void SetUpOnDevice() override
    {
        ASSERT_EQ(D3DXCreateSprite(m_Device.Device(), &m_pSprite), D3D_OK);
    }

    void TearDown() override
    {
        if (m_pSprite)
        {
            m_pSprite->Release();
        }
    }

    // Reads the transform the device now holds, so a test can see what Begin set and what End
    // restored.
    D3DMATRIX Transform(D3DTRANSFORMSTATETYPE type)
    {
        D3DMATRIX matrix;
        m_Device.Device()->GetTransform(type, &matrix);
        return matrix;
    }

    DWORD RenderState(D3DRENDERSTATETYPE state)
    {
        DWORD u32Value = 0;
        m_Device.Device()->GetRenderState(state, &u32Value);
        return u32Value;
    }

    ID3DXSprite* m_pSprite = nullptr;
};

TEST_F(SpriteTest, BeginSetsScreenSpaceAndEndGivesTheStateBack)
{
    IDirect3DDevice9* pDevice = m_Device.Device();
    D3DXMATRIX view;
    D3DXMatrixTranslation(&view, 0.0f, 0.0f, 3.0f);
    pDevice->SetTransform(D3DTS_VIEW, &view);
    // A non-default view and cull mode make both Begin's change and End's restore visible.
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);

    ASSERT_EQ(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    // Pixel (x, y) of the 64 x 48 viewport lands at clip (x / 32 - 1, 1 - y / 24).
    const D3DXMATRIX projection(Transform(D3DTS_PROJECTION));
    D3DXVECTOR3 corner;
    // The bottom-right corner (64, 48) must land at clip (1, -1), while z 0.25 passes through
    // unchanged.
    const D3DXVECTOR3 pixel(64.0f, 48.0f, 0.25f);
    D3DXVec3TransformCoord(&corner, &pixel, &projection);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, -1.0f);
    EXPECT_FLOAT_EQ(corner.z, 0.25f);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(D3DXMATRIX(Transform(D3DTS_VIEW)), identity);
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND), D3DERR_INVALIDCALL) << "already begun";

    ASSERT_EQ(m_pSprite->End(), D3D_OK);
    EXPECT_EQ(D3DXMATRIX(Transform(D3DTS_VIEW)), view);
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(m_pSprite->End(), D3DERR_INVALIDCALL) << "not begun";
}

TEST_F(SpriteTest, StateFlagsLeaveWhatTheySay)
{
    IDirect3DDevice9* pDevice = m_Device.Device();
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // DONOTMODIFY_RENDERSTATE leaves the cull mode as set, and OBJECTSPACE leaves the projection
    // at the fresh device's identity.
    ASSERT_EQ(m_pSprite->Begin(D3DXSPRITE_DONOTMODIFY_RENDERSTATE | D3DXSPRITE_OBJECTSPACE), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(D3DXMATRIX(Transform(D3DTS_PROJECTION)), identity);
    m_pSprite->End();

    // Begin still sets cull none, but End has no saved state to put back.
    ASSERT_EQ(m_pSprite->Begin(D3DXSPRITE_DONOTSAVESTATE), D3D_OK);
    m_pSprite->End();
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE)) << "nothing was saved to go back to";
}

TEST_F(SpriteTest, KeepsItsTransform)
{
    D3DXMATRIX transform;
    D3DXMatrixScaling(&transform, 0.5f, 0.5f, 0.0f);
    ASSERT_EQ(m_pSprite->SetTransform(&transform), D3D_OK);
    D3DXMATRIX read;
    ASSERT_EQ(m_pSprite->GetTransform(&read), D3D_OK);
    EXPECT_EQ(read, transform);
    EXPECT_EQ(m_pSprite->SetTransform(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(SpriteTest, CountsAgainstTheDeviceReset)
{
    D3DPRESENT_PARAMETERS parameters = CTestDevice::WindowedParameters(64, 48);
    EXPECT_EQ(m_Device.Device()->Reset(&parameters), D3DERR_INVALIDCALL);
    // Reset is refused while the sprite exists. After the sprite is released and the pointer
    // cleared, so that TearDown skips it, Reset succeeds.
    m_pSprite->Release();
    m_pSprite = nullptr;
    EXPECT_EQ(m_Device.Device()->Reset(&parameters), D3D_OK);
}
} // namespace

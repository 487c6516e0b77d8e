/*
 * Builds one keyframed animation set from parsed .x data. Each animation's target frame is found
 * in the frame tree. Its keys are gathered into separate scale, rotation and translation lists,
 * which are registered under the frame's name. Matrix keys are split into the three first, and
 * separate key lists then replace the matching channel. Any channel left empty takes the frame's
 * own transform at time 0. On any failure the half-built set is released and *ppSet is left
 * untouched.
 */
#include "platform/d3dx9/XAnimationBuilder.h"

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/ID3DXAnimationSet.h"

#include <vector>

namespace
{
// Depth-first, each frame before its children; with duplicate names the earliest in file order
// wins.
const XFrame* FindFrame(const std::vector<XFrame>& frames, const std::string& name)
{
    for (const XFrame& frame : frames)
    {
        if (frame.m_Name == name)
        {
            return &frame;
        }
        if (const XFrame* pFound = FindFrame(frame.m_Children, name))
        {
            return pFound;
        }
    }
    return nullptr;
}

// A matrix as scale, rotation and translation; a matrix that flattens an
// axis to nothing keeps its scales and turns nothing.
void SplitMatrix(const D3DXMATRIX& m, D3DXVECTOR3& scale, D3DXQUATERNION& rotation, D3DXVECTOR3& translation)
{
    // When decomposition fails, each row's length becomes that axis's scale: rows (2,0,0),
    // (0,0,0), (0,0,3) give scale (2,0,3), no rotation, and the fourth row as translation.
    if (FAILED(D3DXMatrixDecompose(&scale, &rotation, &translation, &m)))
    {
        const D3DXVECTOR3 x(m._11, m._12, m._13);
        const D3DXVECTOR3 y(m._21, m._22, m._23);
        const D3DXVECTOR3 z(m._31, m._32, m._33);
        scale = D3DXVECTOR3(D3DXVec3Length(&x), D3DXVec3Length(&y), D3DXVec3Length(&z));
        rotation = D3DXQUATERNION(0, 0, 0, 1);
        translation = D3DXVECTOR3(m._41, m._42, m._43);
    }
}

struct SRTKeys
{
    std::vector<D3DXKEY_VECTOR3> m_Scale;
    std::vector<D3DXKEY_QUATERNION> m_Rotation;
    std::vector<D3DXKEY_VECTOR3> m_Translation;
};

// The keys of one animation, the missing channels from the frame's matrix.
void CollectKeys(const XAnimation& animation, const D3DXMATRIX& frameMatrix, SRTKeys& keys)
{
    for (const XMatrixKey& key : animation.m_MatrixKeys)
    {
        D3DXVECTOR3 scale;
        D3DXQUATERNION rotation;
        D3DXVECTOR3 translation;
        SplitMatrix(key.m_Value, scale, rotation, translation);
        // Times stay in ticks; the set is created with the file's ticks per second.
        const float fTime = static_cast<float>(key.m_u32Time);
        keys.m_Scale.push_back({fTime, scale});
        keys.m_Rotation.push_back({fTime, rotation});
        keys.m_Translation.push_back({fTime, translation});
    }
    // Separate scale keys replace what the matrix keys gave; the matrix then supplies only the
    // other channels.
    if (!animation.m_ScaleKeys.empty())
    {
        keys.m_Scale.clear();
        for (const XVectorKey& key : animation.m_ScaleKeys)
        {
            keys.m_Scale.push_back({static_cast<float>(key.m_u32Time), key.m_Value});
        }
    }
    if (!animation.m_RotationKeys.empty())
    {
        keys.m_Rotation.clear();
        for (const XRotationKey& key : animation.m_RotationKeys)
        {
            const float* w = key.m_fValues;
            // The file holds the conjugate, w first, so x, y, z are negated: file (0.707, 0.707,
            // 0, 0) becomes (-0.707, 0, 0, 0.707).
            D3DXQUATERNION rotation(-w[1], -w[2], -w[3], w[0]);
            // Normalised so that rounded file values still give a unit quaternion.
            D3DXQuaternionNormalize(&rotation, &rotation);
            keys.m_Rotation.push_back({static_cast<float>(key.m_u32Time), rotation});
        }
    }
    if (!animation.m_PositionKeys.empty())
    {
        keys.m_Translation.clear();
        for (const XVectorKey& key : animation.m_PositionKeys)
        {
            keys.m_Translation.push_back({static_cast<float>(key.m_u32Time), key.m_Value});
        }
    }
    // Decomposes the frame matrix only when needed; afterwards every channel holds at least one
    // key.
    if (keys.m_Scale.empty() || keys.m_Rotation.empty() || keys.m_Translation.empty())
    {
        D3DXVECTOR3 scale;
        D3DXQUATERNION rotation;
        D3DXVECTOR3 translation;
        SplitMatrix(frameMatrix, scale, rotation, translation);
        if (keys.m_Scale.empty())
        {
            keys.m_Scale.push_back({0.0f, scale});
        }
        if (keys.m_Rotation.empty())
        {
            keys.m_Rotation.push_back({0.0f, rotation});
        }
        if (keys.m_Translation.empty())
        {
            keys.m_Translation.push_back({0.0f, translation});
        }
    }
}
} // namespace

HRESULT BuildAnimationSet(const XFileData& data, const XAnimationSet& source, ID3DXAnimationSet** ppSet)
{
    // Plays once only when there is at least one animation and every one is open; an empty set
    // loops.
    bool bOnce = !source.m_Animations.empty();
    for (const XAnimation& animation : source.m_Animations)
    {
        bOnce = bOnce && animation.m_bOpen;
    }
    ID3DXAnimationSet* pSet = nullptr;
    HRESULT hr = D3DXCreateKeyframedAnimationSet(source.m_Name.c_str(), data.m_u32TicksPerSecond,
                                                 bOnce ? D3DXPLAY_ONCE : D3DXPLAY_LOOP,
                                                 static_cast<UINT>(source.m_Animations.size()), &pSet);
    if (FAILED(hr))
    {
        return hr;
    }
    for (const XAnimation& animation : source.m_Animations)
    {
        const XFrame* pFrame = FindFrame(data.m_Frames, animation.m_Target);
        // A target that names no frame in data releases the set and fails with D3DERR_INVALIDCALL.
        if (!pFrame)
        {
            pSet->Release();
            return D3DERR_INVALIDCALL;
        }
        SRTKeys keys;
        CollectKeys(animation, pFrame->m_Transform, keys);
        // The three counts may differ; no callback keys are passed.
        hr = pSet->RegisterAnimationSRTKeys(animation.m_Target.c_str(), static_cast<UINT>(keys.m_Scale.size()),
                                            static_cast<UINT>(keys.m_Rotation.size()),
                                            static_cast<UINT>(keys.m_Translation.size()), keys.m_Scale.data(),
                                            keys.m_Rotation.data(), keys.m_Translation.data(), nullptr);
        if (FAILED(hr))
        {
            pSet->Release();
            return hr;
        }
    }
    *ppSet = pSet;
    return D3D_OK;
}

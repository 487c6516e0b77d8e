/*
 * Init clears the three mode flags, the speed and both path names before reading, so each block
 * starts with no mode set. Start applies the first flag set among follow, scroll and fly; with
 * none set, the camera is left as it was.
 */
#include "ui/EConfigureCamera.h"

#include "actors/PlayerCamera.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "world/BSpline.h"

CEConfigureCameraMaker g_EConfigureCameraMaker;

bool CEConfigureCamera::Init(CDataBuffer& buffer)
{
    m_bScroll = false;
    m_bFollow = false;
    m_bFly = false;
    m_f32Speed = 0.0f;
    m_LookPathName.clear();
    m_FollowPathName.clear();
    return ReadBlock(buffer);
}

bool CEConfigureCamera::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("scroll"))
    {
        m_bScroll = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("follow"))
    {
        m_bFollow = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("fly"))
    {
        m_bFly = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("speed"))
    {
        m_f32Speed = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("look_path"))
    {
        m_LookPathName = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("follow_path"))
    {
        m_FollowPathName = buffer.GetString();
        return true;
    }
    return CEvent::ParseKeywords(buffer);
}

void CEConfigureCamera::Start()
{
    if (m_bFollow)
    {
        // The camera keeps the target, offset and distance the level gave it.
        g_PlayerCamera.m_u32Mode = PLAYER_CAMERA_FOLLOW;
    }
    else if (m_bScroll)
    {
        // The same speed value serves scroll and fly, in the units each mode uses.
        g_PlayerCamera.SetScrollMode(m_f32Speed);
    }
    else if (m_bFly)
    {
        StartFlying();
    }
}

// The paths are looked up at each start rather than at parsing, so they only need to be registered
// by the time the event starts.
void CEConfigureCamera::StartFlying() const
{
    CBSpline* pLookPath = nullptr;
    CBSpline* pFollowPath = nullptr;
    FindAsset<CBSpline>(g_AssetRegistry, m_LookPathName, pLookPath, true);
    FindAsset<CBSpline>(g_AssetRegistry, m_FollowPathName, pFollowPath, true);
    g_PlayerCamera.SetFlyMode(pLookPath, pFollowPath, m_f32Speed);
}

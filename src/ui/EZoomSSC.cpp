/*
 * Parses the zoom event's keywords, checks them, and on Start turns the corner and size into four
 * interpolator channels of the controller. Each keyword fills one or two floats, and unmatched
 * words go to the base event. Start relies on VerifyParseData having ensured a controller and a
 * corner. Start programs the position from pos towards pos minus half the growth. With pos 100
 * 100, width 200 400 and height 100 200, X runs 100 to 0 and Y 100 to 50, so the centre stays at
 * 200 150.
 */
#include "ui/EZoomSSC.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "ui/ScreenSpaceController.h"

CEZoomSSCMaker g_EZoomSSCMaker;

bool CEZoomSSC::Init(CDataBuffer& buffer)
{
    return ReadBlock(buffer);
}

// The single-float keywords come first; the first match reads its float and returns true, so each
// call consumes one keyword.
bool CEZoomSSC::ParseKeywords(CDataBuffer& buffer)
{
    const struct
    {
        const char* m_pKeyword;
        f32* m_pValue;
    } values[] = {{"speed", &m_f32Speed}, {"start", &m_f32Start}, {"end", &m_f32End}, {"accel", &m_f32Accel}};
    for (const auto& value : values)
    {
        if (buffer.IsToken(value.m_pKeyword))
        {
            *value.m_pValue = buffer.GetFloat();
            return true;
        }
    }
    if (buffer.IsToken("controller"))
    {
        FindAsset<CScreenSpaceController>(g_AssetRegistry, buffer.GetString(), m_pController, true);
        return true;
    }
    const struct
    {
        const char* m_pKeyword;
        f32* m_pFirst;
        f32* m_pSecond;
    } pairs[] = {{"pos", &m_f32PosX, &m_f32PosY},
                 {"width", &m_f32WidthA, &m_f32WidthB},
                 {"height", &m_f32HeightA, &m_f32HeightB}};
    // Each pair keyword reads two floats in order: the first value is the start size (or X), the
    // second the end size (or Y).
    for (const auto& pair : pairs)
    {
        if (buffer.IsToken(pair.m_pKeyword))
        {
            *pair.m_pFirst = buffer.GetFloat();
            *pair.m_pSecond = buffer.GetFloat();
            return true;
        }
    }
    // Words none of the tables know are left to the base event, whose result decides whether
    // parsing goes on.
    return CEvent::ParseKeywords(buffer);
}

bool CEZoomSSC::VerifyParseData(CDataBuffer& buffer)
{
    // The base's result is not used; only the checks below and a true return decide.
    CEvent::VerifyParseData(buffer);
    if (m_f32Speed == 0.0f)
    {
        FatalError("CEZoomSSC::VerifyParseData - Speed cannot be ZERO.\n%s", buffer.GetErrorInfo());
    }
    if (m_f32Start == m_f32End)
    {
        FatalError("CEZoomSSC::VerifyParseData - Start cannot equal End.\n%s", buffer.GetErrorInfo());
    }
    if (!m_pController)
    {
        FatalError("CEZoomSSC::VerifyParseData - No Controller Specified.\n%s", buffer.GetErrorInfo());
    }
    // An unset corner would send the largest float to the element's pixels.
    if (m_f32PosX == std::numeric_limits<f32>::max() || m_f32PosY == std::numeric_limits<f32>::max())
    {
        FatalError("CEZoomSSC::VerifyParseData - No pos Specified.\n%s", buffer.GetErrorInfo());
    }
    return true;
}

// m_f32Start and m_f32End play no part here; the channels all share the event's speed and
// acceleration.
void CEZoomSSC::Start()
{
    const struct
    {
        u32 m_u32Channel;
        f32 m_f32From;
        f32 m_f32To;
    } channels[] = {{SSC_POS_X, m_f32PosX, m_f32PosX - (m_f32WidthB - m_f32WidthA) / 2.0f},
                    {SSC_POS_Y, m_f32PosY, m_f32PosY - (m_f32HeightB - m_f32HeightA) / 2.0f},
                    {SSC_WIDTH, m_f32WidthA, m_f32WidthB},
                    {SSC_HEIGHT, m_f32HeightA, m_f32HeightB}};
    // Each channel is set and then started, so all four begin together and, with the same speed,
    // finish together.
    for (const auto& channel : channels)
    {
        CInterpolator& interpolator = m_pController->GetInterpolator(channel.m_u32Channel);
        interpolator.Set(m_f32Speed, channel.m_f32From, channel.m_f32To, m_f32Accel);
        interpolator.Start();
    }
}

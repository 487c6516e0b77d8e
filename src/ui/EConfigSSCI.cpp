/*
 * Builds one interpolator's programme from its keywords: Init reads them all, turns a given time
 * into a speed, then checks the whole. ParseKeywords fills the floats through a table and binds
 * the target at the moment an element is named. Start hands speed, ends and acceleration to that
 * target and starts it.
 */
#include "ui/EConfigSSCI.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "ui/MenuOption.h"
#include "ui/MenuOptionLookup.h"
#include "ui/ScreenSpaceController.h"

CEConfigSSCIMaker g_EConfigSSCIMaker;

bool CEConfigSSCI::Init(CDataBuffer& buffer)
{
    buffer.ReadKeywords(*this);
    // From start to end in the given seconds, whatever the distance. A time
    // that is not positive gives no speed, whatever "speed" said: 1 / 0 would
    // make the value not a number, and a negative time runs it away from its
    // end for ever.
    if (m_f32Time != std::numeric_limits<f32>::max())
    {
        // For example, time 2 gives speed 0.5; time 0 or -1 gives 0, which VerifyParseData then
        // rejects as a zero speed.
        m_f32Speed = m_f32Time > 0.0f ? 1.0f / m_f32Time : 0.0f;
    }
    return VerifyParseData(buffer);
}

bool CEConfigSSCI::ParseKeywords(CDataBuffer& buffer)
{
    // Each entry ties a keyword to the member its float goes to; the first match consumes the word
    // and its value.
    const struct
    {
        const char* m_pKeyword;
        f32* m_pValue;
    } values[] = {{"speed", &m_f32Speed},
                  {"start", &m_f32Start},
                  {"end", &m_f32End},
                  {"accel", &m_f32Accel},
                  {"time", &m_f32Time}};
    for (const auto& value : values)
    {
        if (buffer.IsToken(value.m_pKeyword))
        {
            *value.m_pValue = buffer.GetFloat();
            return true;
        }
    }
    // After "var" an unknown word sets no channel, so a later "interpolator" or "menu_option"
    // still ends the program.
    if (buffer.IsToken("var"))
    {
        return ReadVar(buffer);
    }
    if (buffer.IsToken("interpolator"))
    {
        CScreenSpaceController* pElement = nullptr;
        FindAsset<CScreenSpaceController>(g_AssetRegistry, buffer.GetString(), pElement, true);
        SetTarget(buffer, pElement);
        return true;
    }
    if (buffer.IsToken("menu_option"))
    {
        SetTarget(buffer, &ReadMenuOption(buffer, "CEConfigSSC::ParseKeywords - Unable to find menu option:\n%s")->m_Element);
        return true;
    }
    return CEvent::ParseKeywords(buffer);
}

bool CEConfigSSCI::ReadVar(CDataBuffer& buffer)
{
    static const char* const CHANNELS[] = {"pos_x",   "pos_y",   "width",   "height",
                                           "color_a", "color_r", "color_g", "color_b"};
    // The word's place in the list is the channel number: pos_x is 0 and color_b is 7.
    for (u32 u32Channel = 0; u32Channel < std::size(CHANNELS); ++u32Channel)
    {
        if (buffer.IsToken(CHANNELS[u32Channel]))
        {
            m_u32Var = u32Channel;
            return true;
        }
    }
    // Another word is left for the next keyword.
    return true;
}

void CEConfigSSCI::SetTarget(CDataBuffer& buffer, CScreenSpaceController* pElement)
{
    // Without a channel there is no interpolator of the element to take.
    if (m_u32Var >= NUM_SSC_INTERPOLATORS)
    {
        FatalError("CEConfigSSCI::VerifyParseData - No Type Specified.\n%s", buffer.GetErrorInfo());
    }
    // Takes the element's interpolator at the channel index set by var.
    m_pTarget = &pElement->GetInterpolator(m_u32Var);
}

bool CEConfigSSCI::VerifyParseData(CDataBuffer& buffer)
{
    // The base's result is dropped; every failure below ends the program, so the method only
    // returns true.
    CEvent::VerifyParseData(buffer);
    if (m_u32Var == SSCI_VAR_NONE)
    {
        FatalError("CEConfigSSCI::VerifyParseData - No Type Specified.\n%s", buffer.GetErrorInfo());
    }
    // Also zero when time was given as 0 or less, since Init replaced the speed.
    if (m_f32Speed == 0.0f)
    {
        FatalError("CEConfigSSCI::VerifyParseData - Speed cannot be ZERO.\n%s", buffer.GetErrorInfo());
    }
    // With equal ends the value would not move.
    if (m_f32Start == m_f32End)
    {
        FatalError("CEConfigSSCI::VerifyParseData - Start cannot equal End.\n%s", buffer.GetErrorInfo());
    }
    if (!m_pTarget)
    {
        FatalError("CEConfigSSCI::VerifyParseData - No Target Specified.\n%s", buffer.GetErrorInfo());
    }
    return true;
}

void CEConfigSSCI::Start()
{
    // Set comes first, so the target starts from the values just given.
    m_pTarget->Set(m_f32Speed, m_f32Start, m_f32End, m_f32Accel);
    m_pTarget->Start();
}

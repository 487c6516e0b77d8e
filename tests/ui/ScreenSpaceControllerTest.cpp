// Screen-space elements as their owners' scripts describe them: the
// keywords, the kind the set-up chooses, where a block ends, and the twelve
// values that interpolators drive, also in a copy.

#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/Font.h"
#include "support/TempDir.h"
#include "ui/ScreenSpaceController.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Read writes the script into m_Folder and loads it into m_Buffer, so after Init the buffer still
// holds what the element left unread, which tests check with GetToken.
class ScreenSpaceControllerTest : public testing::Test
{
protected:
    // Tests set the global g_FrameDelta before UpdateInterpolators; resetting it here keeps one
    // test's frame time out of the next.
    void TearDown() override { g_FrameDelta = 0.0f; }

    // The element read from the text; the buffer stays at what follows it.
    void Read(const std::string& text)
    {
        m_Folder.WriteFile("Element.qs", text);
        ASSERT_TRUE(m_Buffer.Load("Element.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        ASSERT_TRUE(m_Element.Init(m_Buffer));
    }

    CTempDir m_Folder;
    CDataBuffer m_Buffer;
    CScreenSpaceController m_Element;
};

TEST_F(ScreenSpaceControllerTest, StartsWhiteWithNothingToShow)
{
    EXPECT_EQ(m_Element.m_u32Kind, static_cast<u32>(SSC_NONE));
    EXPECT_EQ(m_Element.GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(m_Element.m_RotAxis, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(m_Element.m_eAssetType, ASSET_TYPE_GAME);
    EXPECT_FALSE(m_Element.m_bInit);
    for (u32 u32Channel = 0; u32Channel < NUM_SSC_INTERPOLATORS; ++u32Channel)
    {
        // Each channel starts initialised but not ready, so UpdateInterpolators leaves its value
        // alone until Set and Start are called on it.
        EXPECT_TRUE(m_Element.GetInterpolator(u32Channel).m_bInit);
        EXPECT_FALSE(m_Element.GetInterpolator(u32Channel).m_bReady);
    }
}

TEST_F(ScreenSpaceControllerTest, ColorBytesBecomeChannels)
{
    // The colour is read as ARGB bytes (0x80 alpha, 0xFF red), and rect takes two corners: width
    // 110 - 10 = 100, height 70 - 20 = 50.
    Read("color 0x80FF0000 rect 10 20 110 70 }");
    EXPECT_FLOAT_EQ(m_Element.m_Color.r, 1.0f);
    EXPECT_FLOAT_EQ(m_Element.m_Color.g, 0.0f);
    EXPECT_FLOAT_EQ(m_Element.m_Color.b, 0.0f);
    EXPECT_FLOAT_EQ(m_Element.m_Color.a, 128.0f / 255.0f);
    EXPECT_EQ(m_Element.GetColor(), 0x80FF0000u);
    // A rectangle by its corners: position and size.
    EXPECT_EQ(m_Element.m_u32Kind, static_cast<u32>(SSC_RECT));
    EXPECT_FLOAT_EQ(m_Element.m_fX, 10.0f);
    EXPECT_FLOAT_EQ(m_Element.m_fY, 20.0f);
    EXPECT_FLOAT_EQ(m_Element.m_fWidth, 100.0f);
    EXPECT_FLOAT_EQ(m_Element.m_fHeight, 50.0f);
    EXPECT_TRUE(m_Element.m_bInit && m_Element.m_bReady);
}

TEST_F(ScreenSpaceControllerTest, ChannelsRoundToBytesAndClampWhenPacked)
{
    // Out-of-range channels clamp when packed: 1.5 gives 0xFF and -0.25 gives 0x00, and 51.5
    // truncates to 51 = 0x33 for alpha.
    m_Element.m_Color = D3DXCOLOR(1.5f, -0.25f, 0.5f, 0.2f);
    // 0.5 x 255 + 0.5 = 128; 0.2 x 255 + 0.5 = 51.5.
    EXPECT_EQ(m_Element.GetColor(), 0x33FF0080u);
}

TEST_F(ScreenSpaceControllerTest, ANameGivenInTheBlockOutlivesTheDefaultName)
{
    // The word end closes the block and is consumed, so the next token left in the buffer is next.
    Read("name Title pos 5 6 dim 7 8 end next");
    EXPECT_EQ(m_Element.m_Name, "Title");
    EXPECT_EQ(m_Buffer.GetToken(), "next");

    CScreenSpaceController unnamed;
    unnamed.InitRect(0xFF000000u, 0.0f, 0.0f, 1.0f, 1.0f);
    // rfind from position 0 matches only at the start, so this checks that the default name begins
    // with the type's name and a space; the name is printed on failure.
    EXPECT_EQ(unnamed.m_Name.rfind("class CScreenSpaceController ", 0), 0u) << unnamed.m_Name;
}

TEST_F(ScreenSpaceControllerTest, ABlockEndsAtEndAtABraceOrAtAWordItDoesNotKnow)
{
    struct Case
    {
        const char* m_pText;
        const char* m_pNext;
    };
    // The words end and } are consumed, while an unknown word such as option ends the block and
    // stays as the next token; m_fY of 2 shows that pos was read before the block stopped.
    for (const Case& c : {Case{"pos 1 2 end after", "after"}, Case{"pos 1 2 } after", "after"},
                          Case{"pos 1 2 option Back", "option"}})
    {
        SCOPED_TRACE(c.m_pText);
        // Each case has its own folder, buffer and element, so nothing read in one case carries
        // into the next.
        CTempDir folder;
        folder.WriteFile("Element.qs", c.m_pText);
        CDataBuffer buffer;
        ASSERT_TRUE(buffer.Load("Element.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        CScreenSpaceController element;
        ASSERT_TRUE(element.Init(buffer));
        EXPECT_FLOAT_EQ(element.m_fY, 2.0f);
        EXPECT_EQ(buffer.GetToken(), c.m_pNext);
    }
}

TEST_F(ScreenSpaceControllerTest, ReadsRotationAndText)
{
    // The quoted text stays one token with its space.
    Read("string \"Press Start\" rot_speed 1.5 rot_axis 1 0 0 }");
    EXPECT_EQ(m_Element.m_Text, "Press Start");
    EXPECT_FLOAT_EQ(m_Element.m_fRotSpeed, 1.5f);
    EXPECT_EQ(m_Element.m_RotAxis, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
}

TEST_F(ScreenSpaceControllerTest, EachChannelDrivesItsOwnValue)
{
    // Everything starts at zero, including the axis whose default y is 1, so each value checked
    // below can only come from its own channel.
    m_Element.InitRect(0x00000000u, 0.0f, 0.0f, 0.0f, 0.0f);
    m_Element.m_RotAxis = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    for (u32 u32Channel = 0; u32Channel < NUM_SSC_INTERPOLATORS; ++u32Channel)
    {
        CInterpolator& interpolator = m_Element.GetInterpolator(u32Channel);
        // Channel k runs from 0 to k + 1 over one second, so half a second in it sits at (k + 1) /
        // 2: channel 0 at 0.5, channel 11 at 6.
        interpolator.Set(1.0f, 0.0f, static_cast<float>(u32Channel + 1), 0.0f);
        interpolator.Start();
    }
    g_FrameDelta = 0.5f;
    m_Element.UpdateInterpolators();
    // This order of values is the channel order that GetInterpolator's index selects.
    const float values[NUM_SSC_INTERPOLATORS] = {
        m_Element.m_fX,      m_Element.m_fY,      m_Element.m_fWidth,  m_Element.m_fHeight,
        m_Element.m_Color.a, m_Element.m_Color.r, m_Element.m_Color.g, m_Element.m_Color.b,
        m_Element.m_RotAxis.x, m_Element.m_RotAxis.y, m_Element.m_RotAxis.z, m_Element.m_fRotSpeed};
    for (u32 u32Channel = 0; u32Channel < NUM_SSC_INTERPOLATORS; ++u32Channel)
    {
        EXPECT_FLOAT_EQ(values[u32Channel], 0.5f * static_cast<float>(u32Channel + 1)) << "channel " << u32Channel;
    }
}

TEST_F(ScreenSpaceControllerTest, OnlyReadyInterpolatorsMoveTheirValues)
{
    // Only SSC_POS_Y is started; x keeps its 100 even though its interpolator exists.
    m_Element.InitRect(0xFF000000u, 100.0f, 200.0f, 0.0f, 0.0f);
    m_Element.GetInterpolator(SSC_POS_Y).Set(1.0f, 0.0f, 10.0f, 0.0f);
    m_Element.GetInterpolator(SSC_POS_Y).Start();
    g_FrameDelta = 1.0f;
    m_Element.UpdateInterpolators();
    EXPECT_FLOAT_EQ(m_Element.m_fX, 100.0f);
    EXPECT_FLOAT_EQ(m_Element.m_fY, 10.0f);
}

TEST_F(ScreenSpaceControllerTest, ACopyDrivesItsOwnValues)
{
    m_Element.InitRect(0xFF000000u, 0.0f, 0.0f, 0.0f, 0.0f);
    // The copy and the assigned element each run their own POS_X interpolator from 0 to 40 over
    // one second, reaching 20 at half a second, while the source element stays at 0.
    CScreenSpaceController copy(m_Element);
    CScreenSpaceController assigned;
    assigned = m_Element;
    for (CScreenSpaceController* pElement : {&copy, &assigned})
    {
        pElement->GetInterpolator(SSC_POS_X).Set(1.0f, 0.0f, 40.0f, 0.0f);
        pElement->GetInterpolator(SSC_POS_X).Start();
    }
    g_FrameDelta = 0.5f;
    copy.UpdateInterpolators();
    assigned.UpdateInterpolators();
    EXPECT_FLOAT_EQ(copy.m_fX, 20.0f);
    EXPECT_FLOAT_EQ(assigned.m_fX, 20.0f);
    EXPECT_FLOAT_EQ(m_Element.m_fX, 0.0f);
}
TEST_F(ScreenSpaceControllerTest, WhatIsDrawnFollowsWhatIsSetImageMeshFontRectangle)
{
    CDisplayObject2D image;
    CFont font;
    struct Case
    {
        bool m_bImage;
        bool m_bMesh;
        bool m_bFont;
        u32 m_u32Kind;
    };
    // Each case drops the highest of the set sources, so GetDrawnKind prefers the image, then an
    // initialised mesh, then the font, and else a rectangle.
    for (const Case& c : {Case{true, true, true, SSC_IMAGE}, Case{false, true, true, SSC_MESH},
                          Case{false, false, true, SSC_STRING}, Case{false, false, false, SSC_RECT}})
    {
        CScreenSpaceController element;
        element.m_pImage = c.m_bImage ? &image : nullptr;
        element.m_Mesh.m_bInit = c.m_bMesh;
        element.m_pFont = c.m_bFont ? &font : nullptr;
        EXPECT_EQ(element.GetDrawnKind(), c.m_u32Kind);
    }
}
} // namespace

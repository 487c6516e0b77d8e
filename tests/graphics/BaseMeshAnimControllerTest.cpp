// Frame-swap animation of G-box figures, read from script text and played on
// a clock that moves only when the test moves it.

#include "graphics/BaseMeshAnimController.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/Timer.h"
#include "graphics/GBoxMesh.h"
#include "support/FakeTicks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class BaseMeshAnimControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_Timer.Init());
        for (const char* name : {"f0", "f1", "f2", "f3"})
        {
            CGBoxMesh* pMesh = new CGBoxMesh;
            pMesh->m_Name = name;
            g_AssetRegistry.AddAsset(pMesh);
        }
    }

    void TearDown() override
    {
        g_AssetRegistry.Clear();
        g_Timer.Release();
        g_Timer.Clear();
    }

    // Reads the sets at the start of the text; returns the word after them.
    std::string Parse(const std::string& text)
    {
        m_Dir.WriteFile("sets.qs", text);
        CDataBuffer buffer;
        EXPECT_TRUE(buffer.Load("sets.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        while (m_Anim.ParseAnimSet(buffer))
        {
        }
        return buffer.m_bEnd ? "" : buffer.GetToken();
    }

    static CGBoxMesh* Mesh(const char* name)
    {
        CGBoxMesh* pMesh = nullptr;
        FindAsset<CGBoxMesh>(g_AssetRegistry, name, pMesh, true);
        return pMesh;
    }

    // The mesh shown at the clock time, in milliseconds.
    CGBoxMesh* At(DWORD u32Ms)
    {
        m_Ticks.Set(u32Ms);
        return m_Anim.GetCurrentMesh();
    }

    CFakeTicks m_Ticks{0};
    CTempDir m_Dir;
    BaseMeshAnimController m_Anim;
};

TEST_F(BaseMeshAnimControllerTest, SetsReadTheirOptionsWithDefaultsAndStopAtTheFirstOtherWord)
{
    EXPECT_EQ(Parse("anim_set gbox f0\n"
                    "anim_set loop False next_set 0x2 gbox f1 duration 0.5 gbox F2\n"
                    "ANIM_SET loop 0 gbox f3 duration 2\n"
                    "pos 1 2 3"),
              "pos");
    ASSERT_EQ(m_Anim.m_AnimSets.size(), 3u);
    EXPECT_TRUE(m_Anim.m_bActive);

    const GBoxAnimSet& first = m_Anim.m_AnimSets[0];
    EXPECT_TRUE(first.m_bLoop);
    EXPECT_EQ(first.m_u32NextSet, 0u);
    ASSERT_EQ(first.m_Frames.size(), 1u);
    EXPECT_EQ(first.m_Frames[0].m_pMesh, Mesh("f0"));
    EXPECT_EQ(first.m_Frames[0].m_fDuration, 0.016666668f);

    const GBoxAnimSet& second = m_Anim.m_AnimSets[1];
    EXPECT_FALSE(second.m_bLoop);
    EXPECT_EQ(second.m_u32NextSet, 2u);
    ASSERT_EQ(second.m_Frames.size(), 2u);
    EXPECT_EQ(second.m_Frames[0].m_pMesh, Mesh("f1"));
    EXPECT_EQ(second.m_Frames[0].m_fDuration, 0.5f);
    EXPECT_EQ(second.m_Frames[1].m_pMesh, Mesh("f2"));

    // Without "next_set" a set names itself.
    EXPECT_EQ(m_Anim.m_AnimSets[2].m_u32NextSet, 2u);
    EXPECT_FALSE(m_Anim.m_AnimSets[2].m_bLoop);
}

TEST_F(BaseMeshAnimControllerTest, NoSetsLeaveTheAnimationOff)
{
    EXPECT_EQ(Parse("gbox f0"), "gbox");
    EXPECT_FALSE(m_Anim.m_bActive);
}

TEST_F(BaseMeshAnimControllerTest, ASetWithoutFramesOrAnUnknownMeshEndsTheProgram)
{
    EXPECT_EXIT(Parse("anim_set loop True anim_set gbox f0"), testing::ExitedWithCode(255),
                "BaseMeshAnimController: Animation set contains no frames");
    EXPECT_EXIT(Parse("anim_set gbox nowhere"), testing::ExitedWithCode(255),
                "Unable to find asset \"nowhere\" of type <class CGBoxMesh>");
}

TEST_F(BaseMeshAnimControllerTest, AOneFrameLoopingSetShowsItsFrameForEver)
{
    Parse("anim_set loop True gbox f1");
    for (DWORD u32Ms : {0u, 17u, 1000u, 3600000u})
    {
        EXPECT_EQ(At(u32Ms), Mesh("f1")) << u32Ms;
    }
    EXPECT_FALSE(m_Anim.m_bFinished);
}

TEST_F(BaseMeshAnimControllerTest, LoopingSetsKeepTheirPaceThroughAFiveSecondPause)
{
    Parse("anim_set gbox f0 duration 0.25 gbox f1 duration 0.25 gbox f2 duration 0.5");
    EXPECT_EQ(At(100), Mesh("f0"));
    EXPECT_EQ(At(300), Mesh("f1"));
    EXPECT_EQ(At(600), Mesh("f2"));
    // Five seconds later the first step skips through five whole rounds and
    // lands where an unpaused clock would be: 5.6 s is 0.6 s into a round.
    EXPECT_EQ(At(5600), Mesh("f2"));
    EXPECT_FLOAT_EQ(m_Anim.m_fFrameStart, 5.5f);
    EXPECT_EQ(At(5800), Mesh("f2"));
    EXPECT_EQ(At(6100), Mesh("f0"));
    EXPECT_FLOAT_EQ(m_Anim.m_fFrameStart, 6.0f);
}

TEST_F(BaseMeshAnimControllerTest, ASetThatDoesNotLoopStaysOnItsLastFrameOrGoesToItsNextSet)
{
    Parse("anim_set gbox f0 duration 1\n"
          "anim_set loop False next_set 0 gbox f1 duration 0.5 gbox f2 duration 0.5\n"
          "anim_set loop False gbox f3 duration 0.5 gbox f2 duration 0.5");

    m_Ticks.Set(2000);
    m_Anim.SetAnimSet(1);
    EXPECT_EQ(At(2400), Mesh("f1"));
    EXPECT_EQ(At(2700), Mesh("f2"));
    // Past the last frame: back to set 0 at its first frame, timed from now.
    EXPECT_EQ(At(3100), Mesh("f0"));
    EXPECT_EQ(m_Anim.m_u32Set, 0u);
    EXPECT_FALSE(m_Anim.m_bFinished);
    EXPECT_FLOAT_EQ(m_Anim.m_fFrameStart, 3.1f);

    m_Anim.SetAnimSet(2);
    EXPECT_EQ(At(3700), Mesh("f2"));
    EXPECT_FALSE(m_Anim.m_bFinished);
    for (DWORD u32Ms : {4200u, 9000u})
    {
        EXPECT_EQ(At(u32Ms), Mesh("f2"));
        EXPECT_EQ(m_Anim.m_u32Set, 2u);
        EXPECT_TRUE(m_Anim.m_bFinished);
    }
}

TEST_F(BaseMeshAnimControllerTest, ChoosingTheSetThatPlaysKeepsItsFrameAndTiming)
{
    Parse("anim_set gbox f0 duration 0.5 gbox f1 duration 0.5 anim_set gbox f2 duration 1");
    EXPECT_EQ(At(700), Mesh("f1"));
    m_Anim.SetAnimSet(0);
    EXPECT_EQ(m_Anim.m_u32Frame, 1u);
    EXPECT_FLOAT_EQ(m_Anim.m_fFrameStart, 0.5f);

    m_Anim.SetAnimSet(1);
    EXPECT_EQ(m_Anim.m_u32Frame, 0u);
    EXPECT_FLOAT_EQ(m_Anim.m_fFrameStart, 0.7f);
    EXPECT_EQ(At(1600), Mesh("f2"));
}

TEST_F(BaseMeshAnimControllerTest, SetsThatDoNotExistAreRefused)
{
    Parse("anim_set gbox f0 duration 1 gbox f1 duration 1\n"
          "anim_set loop False next_set 7 gbox f2 duration 0.5 gbox f3 duration 0.5");
    EXPECT_EQ(At(1200), Mesh("f1"));
    // The set stays as it was.
    m_Anim.SetAnimSet(2);
    m_Anim.SetAnimSet(0xFFFFFFFFu);
    EXPECT_EQ(m_Anim.m_u32Set, 0u);
    EXPECT_EQ(m_Anim.m_u32Frame, 1u);
    EXPECT_FLOAT_EQ(m_Anim.m_fFrameStart, 1.0f);

    // A next set past the sets: the last frame stays, as for a set that
    // names itself.
    m_Anim.SetAnimSet(1);
    EXPECT_EQ(At(2500), Mesh("f3"));
    EXPECT_EQ(m_Anim.m_u32Set, 1u);
    EXPECT_TRUE(m_Anim.m_bFinished);
}

TEST_F(BaseMeshAnimControllerTest, ALoopingSetOfNoLengthShowsItsFirstFrame)
{
    Parse("anim_set gbox f2 duration 0 gbox f3 duration 0\n"
          "anim_set loop False gbox f0 duration 0 gbox f1 duration 0");
    EXPECT_EQ(At(0), Mesh("f2"));
    EXPECT_EQ(At(5000), Mesh("f2"));
    // Without the loop a set of no length runs to its end at once.
    m_Anim.SetAnimSet(1);
    EXPECT_EQ(At(5000), Mesh("f1"));
    EXPECT_TRUE(m_Anim.m_bFinished);
}

} // namespace

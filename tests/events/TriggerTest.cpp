/*
 * These tests check how trigger scripts are read and how the triggers fire. The fixture writes a
 * script to a temp file, loads it into a CDataBuffer and reads the trigger through
 * CTrigger::ReadTrigger. Each test sets the app and game per-poll deltas with SetClocks, then
 * polls Update and compares the string of fired flags. Other tests cover the maker registry,
 * Reset, consecutive sub-triggers, cloning, and scripts that end the program with a message.
 */
#include "events/TMultiTrigger.h"
#include "events/TTimer.h"

#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Reads "<class name> <trigger block>" from a script file and polls the
// trigger frame after frame on the two clocks.
class TriggerTest : public testing::Test
{
protected:
    // Both deltas are global, so they are zeroed after every test; otherwise a delta set in one
    // test would drive the triggers of the next test in the same process.
    void TearDown() override { SetClocks(0.0f, 0.0f); }

    // Each Update of a timer adds the delta of its own clock. For example, at 0.5 a poll a timer
    // of length 2 reaches 2.0 on its fourth poll, which gives the pattern "0001".
    static void SetClocks(float appDelta, float gameDelta)
    {
        g_FrameDelta = appDelta;
        g_GameDelta = gameDelta;
    }

    // After reading, the buffer must be at its end, so a keyword the parser skips or leaves behind
    // fails the test, and the message shows the next token. The returned trigger may be null, so
    // callers assert on it.
    std::unique_ptr<CTrigger> Read(const std::string& script)
    {
        m_Dir.WriteFile("t.qs", script);
        CDataBuffer buffer;
        EXPECT_TRUE(buffer.Load("t.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        std::unique_ptr<CTrigger> pTrigger(CTrigger::ReadTrigger(buffer));
        EXPECT_TRUE(buffer.m_bEnd) << "unread: " << buffer.GetToken();
        return pTrigger;
    }

    // One character per poll: '1' when the trigger fired.
    static std::string Poll(CTrigger& trigger, size_t polls)
    {
        // The result has exactly `polls` characters, and each one stands for a single Update, so a
        // trigger advances once per character.
        std::string fired;
        for (size_t i = 0; i < polls; ++i)
        {
            fired += trigger.Update() ? '1' : '0';
        }
        return fired;
    }

    // The scripts are written into this folder, which lives as long as the test.
    CTempDir m_Dir;
};

// Lookup by class name is case-sensitive: the lowercase name gives null instead of a timer.
TEST_F(TriggerTest, MakersAreRegisteredUnderTheirExactClassNames)
{
    std::unique_ptr<CTrigger> pTimer(CMaker<CTrigger>::Make("CTTimer"));
    std::unique_ptr<CTrigger> pMulti(CMaker<CTrigger>::Make("CTMultiTrigger"));
    ASSERT_NE(pTimer, nullptr);
    ASSERT_NE(pMulti, nullptr);
    EXPECT_EQ(pTimer->m_pMaker, &g_TTimerMaker);
    EXPECT_EQ(pMulti->m_pMaker, &g_TMultiTriggerMaker);
    EXPECT_EQ(CMaker<CTrigger>::Make("cttimer"), nullptr);
}

// The name becomes the suffix of the test's name, so it must be unique within its suite and valid
// as a test name.
struct PollCase
{
    const char* name;
    const char* script;
    float appDelta;
    float gameDelta;
    const char* fired; // one character per poll
};

class TriggerPollTest : public TriggerTest, public testing::WithParamInterface<PollCase>
{
};

// The number of polls is the length of the expected string, so "00010000" polls eight times. This
// also checks that the trigger stays quiet after it fires.
TEST_P(TriggerPollTest, FiresInTheExpectedPolls)
{
    const PollCase& c = GetParam();
    SetClocks(c.appDelta, c.gameDelta);
    std::unique_ptr<CTrigger> pTrigger = Read(c.script);
    ASSERT_NE(pTrigger, nullptr);
    EXPECT_EQ(Poll(*pTrigger, std::string(c.fired).size()), c.fired);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, TriggerPollTest,
    testing::Values(
        PollCase{"LengthZeroFiresOnTheFirstPoll", "CTTimer { }", 0.0f, 0.0f, "1000"},
        PollCase{"AppClock", "CTTimer { length 2 }", 0.5f, 0.0f, "00010000"},
        PollCase{"AppClockNamed", "CTTimer { time_source APP length 1 }", 0.5f, 7.0f, "0100"},
        PollCase{"GameClockIgnoresTheAppClock", "CTTimer { length 1 time_source game }", 0.5f, 0.0f, "00000"},
        PollCase{"GameClock", "CTTimer { length 1 time_source game }", 0.0f, 0.25f, "00010"},
        PollCase{"GameClockByNumber", "CTTimer { length 1 time_source 1 }", 0.0f, 0.5f, "010"},
        PollCase{"OtherSourceNeverAdvances", "CTTimer { length 0.1 time_source 7 }", 1.0f, 1.0f, "0000"},
        PollCase{"OtherSourceWithLengthZero", "CTTimer { length 0 time_source 2 }", 1.0f, 1.0f, "1000"},
        PollCase{"LoopCountsEachPeriodFromZero", "CTTimer { length 2 loop True }", 0.5f, 0.0f, "000100010001"},
        // 0.5, 1.0 fires; the 0.25 overshoot is dropped, so 0.5, 1.0 again.
        PollCase{"LoopDropsTheOvershoot", "CTTimer { length 0.75 loop 1 }", 0.5f, 0.0f, "010101"},
        PollCase{"LoopWithLengthZeroFiresEveryPoll", "CTTimer { loop True }", 0.5f, 0.0f, "111"}),
    [](const testing::TestParamInfo<PollCase>& param) { return std::string(param.param.name); });

// Sub-timers on the app clock at half a second a poll: "length 1" fires in
// poll 2, "length 2" in poll 4, "length 3" in poll 6.
INSTANTIATE_TEST_SUITE_P(
    MultiTriggers, TriggerPollTest,
    testing::Values(
        PollCase{"OrFiresWithTheFirstToFire",
                 "CTMultiTrigger { type or first_trigger CTTimer { length 3 } second_trigger CTTimer { length 1 } }",
                 0.5f, 0.0f, "0100000"},
        PollCase{"OrIsTheDefault",
                 "CTMultiTrigger { first_trigger CTTimer { length 1 } second_trigger CTTimer { length 3 } }", 0.5f,
                 0.0f, "0100000"},
        // The fired flags stay set, so a looping "or" fires in every poll after.
        PollCase{"LoopingOrKeepsFiring",
                 "CTMultiTrigger { loop True first_trigger CTTimer { length 1 } second_trigger CTTimer { length 3 } }",
                 0.5f, 0.0f, "0111111"},
        PollCase{"AndFiresWithTheSecondToFire",
                 "CTMultiTrigger { type and first_trigger CTTimer { length 2 } second_trigger CTTimer { length 1 } }",
                 0.5f, 0.0f, "0001000"},
        PollCase{"AndOnDifferentClocks",
                 "CTMultiTrigger { type and first_trigger CTTimer { length 1 time_source game } "
                 "second_trigger CTTimer { length 1 } }",
                 0.5f, 0.25f, "0001000"},
        // The second starts in the poll after the first fired (poll 2).
        PollCase{"ConsecutiveStartsTheSecondAfterTheFirst",
                 "CTMultiTrigger { consecutive True first_trigger CTTimer { length 1 } "
                 "second_trigger CTTimer { length 1 } }",
                 0.5f, 0.0f, "000100"},
        PollCase{"ConsecutiveIgnoresTheType",
                 "CTMultiTrigger { type and consecutive 1 first_trigger CTTimer { length 0 } "
                 "second_trigger CTTimer { length 0 } }",
                 0.5f, 0.0f, "0100"},
        PollCase{"AnotherWordAfterTypeIsTheNextKeyword",
                 "CTMultiTrigger { type first_trigger CTTimer { length 1 } second_trigger CTTimer { length 3 } }",
                 0.5f, 0.0f, "0100000"},
        // A script that gives one sub-trigger: the missing one never fires.
        PollCase{"MissingSubTriggerNeverFires", "CTMultiTrigger { type and first_trigger CTTimer { } }", 0.5f, 0.0f,
                 "0000"},
        PollCase{"NoSubTriggers", "CTMultiTrigger { }", 0.5f, 0.0f, "000"}),
    [](const testing::TestParamInfo<PollCase>& param) { return std::string(param.param.name); });

// The extra Update after the fire does not carry time over. Reset starts the count from zero, so
// the same "010" comes back.
TEST_F(TriggerTest, ResetRearmsATimerFromZero)
{
    SetClocks(0.5f, 0.0f);
    std::unique_ptr<CTrigger> pTrigger = Read("CTTimer { length 1 }");
    EXPECT_EQ(Poll(*pTrigger, 3), "010");
    pTrigger->Update(); // latched: the time is not counted on
    pTrigger->Reset();
    EXPECT_EQ(Poll(*pTrigger, 3), "010");
}

// Polling the second timer on its own for 1.5 seconds would bring it near its length of 2. Because
// the first firing restarts it, the multi-trigger fires only on poll 6: the first timer fires on
// poll 2, and the second then needs four more polls of 0.5.
TEST_F(TriggerTest, ConsecutiveStartsTheSecondAfreshWhenTheFirstFires)
{
    SetClocks(0.5f, 0.0f);
    std::unique_ptr<CTrigger> pTrigger =
        Read("CTMultiTrigger { consecutive True first_trigger CTTimer { length 1 } second_trigger CTTimer { length 2 } }");
    // The cast relies on the script's class name, which makes ReadTrigger build a CTMultiTrigger.
    CTMultiTrigger& multi = static_cast<CTMultiTrigger&>(*pTrigger);
    // Time the second had counted before the first fired does not count.
    EXPECT_EQ(Poll(*multi.m_pSecondTrigger, 3), "000");
    EXPECT_EQ(Poll(multi, 7), "0000010");
}

// With "and", the 0.5 timer fires on poll 1 and the 1.0 timer on poll 2, so the multi-trigger
// fires on poll 2. After Reset both sub-timers count from zero again.
TEST_F(TriggerTest, MultiTriggerResetRearmsItsSubTriggers)
{
    SetClocks(0.5f, 0.0f);
    std::unique_ptr<CTrigger> pTrigger =
        Read("CTMultiTrigger { type and first_trigger CTTimer { length 0.5 } second_trigger CTTimer { length 1 } }");
    EXPECT_EQ(Poll(*pTrigger, 3), "010");
    pTrigger->Reset();
    EXPECT_EQ(Poll(*pTrigger, 3), "010");
}

TEST_F(TriggerTest, CopiesAreIndependentAndCanBeCopiedAgain)
{
    SetClocks(0.5f, 0.0f);
    std::unique_ptr<CTrigger> pTrigger =
        Read("CTMultiTrigger { type and loop True first_trigger CTTimer { length 1 } "
             "second_trigger CTTimer { length 2 } }");
    EXPECT_EQ(Poll(*pTrigger, 2), "00"); // the first has fired
    // The clone comes from the maker stored on the trigger, and the unique_ptr owns the result.
    // Cloning a clone checks that the maker pointer and the sub-triggers carry over.
    std::unique_ptr<CTrigger> pCopy(pTrigger->m_pMaker->Clone(pTrigger.get()));
    std::unique_ptr<CTrigger> pCopyOfCopy(pCopy->m_pMaker->Clone(pCopy.get()));

    const CTMultiTrigger& original = static_cast<const CTMultiTrigger&>(*pTrigger);
    const CTMultiTrigger& copy = static_cast<const CTMultiTrigger&>(*pCopyOfCopy);
    EXPECT_EQ(copy.m_pMaker, &g_TMultiTriggerMaker);
    EXPECT_NE(copy.m_pFirstTrigger, original.m_pFirstTrigger);
    EXPECT_NE(copy.m_pSecondTrigger, original.m_pSecondTrigger);
    EXPECT_EQ(copy.m_pSecondTrigger->m_pMaker, &g_TTimerMaker);
    EXPECT_TRUE(copy.m_bLoop);
    EXPECT_EQ(copy.m_u8Type, MULTI_TRIGGER_AND);

    // Each goes on from the state it was copied in, on its own.
    EXPECT_EQ(Poll(*pCopyOfCopy, 3), "011");
    // The copy of the copy was polled first, yet the original and the first copy still fire on
    // their second poll. No elapsed time or fired flag is shared between them.
    EXPECT_EQ(Poll(*pTrigger, 2), "01");
    EXPECT_EQ(Poll(*pCopy, 2), "01");
}

// The message is a regular expression anchored with ^ and $, so the whole output must match: the
// function, the unknown class, the file and the token.
struct TriggerFatalCase
{
    const char* name;
    const char* script;
    const char* message;
};

class TriggerDeathTest : public TriggerTest, public testing::WithParamInterface<TriggerFatalCase>
{
};

// EXPECT_EXIT runs Read in a child process. It passes only if that process exits with code 255 and
// its error output matches the message.
TEST_P(TriggerDeathTest, EndsTheProgramWithTheMessage)
{
    EXPECT_EXIT(Read(GetParam().script), testing::ExitedWithCode(255), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TriggerDeathTest,
    testing::Values(
        TriggerFatalCase{"UnknownSubTriggerClass", "CTMultiTrigger { first_trigger CTNope { length 1 } }",
                         "^CTMultiTrigger::ParseKeywords - Unknown Trigger class <CTNope>\nFile : t.qs\nBuffer: "
                         "CTNope\n$"},
        TriggerFatalCase{"SubTriggerClassInTheWrongCase", "CTMultiTrigger { second_trigger cttimer { } }",
                         "^CTMultiTrigger::ParseKeywords - Unknown Trigger class <cttimer>\nFile : t.qs\nBuffer: "
                         "cttimer\n$"}),
    [](const testing::TestParamInfo<TriggerFatalCase>& param) { return std::string(param.param.name); });
} // namespace

/*
 * Tests CEventList by writing script text into a temporary folder, reading it through CDataBuffer
 * and stepping the list with Update. The frame clocks g_FrameDelta and g_GameDelta set how far its
 * timers move each frame. Two test event classes are registered through their makers. A probe
 * records the frames in which it starts and ends, plus a shared log of start order. A releaser
 * replaces its own list with another in the middle of an update. The fixture resets the probe's
 * counters before each test, and after each test it zeroes the clocks and clears g_AssetRegistry,
 * where lists loaded by LoadAssetFile stay registered. Death tests match each bad script's exact
 * fatal message, and the last test counts heap allocations across frames.
 */
#include "events/EventList.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/FrameTimer.h"
#include "events/EEndEventList.h"
#include "events/Event.h"
#include "events/TMultiTrigger.h"
#include "events/TTimer.h"
#include "events/TimedEvents.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Records when its list starts and ends it.
class CETestProbe : public CEvent
{
public:
    // Only the base block is read, so a probe takes just the keywords common to every event.
    bool Init(CDataBuffer& buffer) override { return ReadBlock(buffer); }

    void Start() override
    {
        // s_Frame is advanced by RunFrames before each Update, so the recorded number is the
        // 1-based frame of the start.
        m_StartFrames.push_back(s_Frame);
        s_StartLog.push_back(m_Name);
    }

    void End() override
    {
        m_EndFrame = s_Frame;
        // The base End still runs, so the list sees the probe as finished, as the tests check
        // through m_bFinished.
        CEvent::End();
    }

    std::vector<int> m_StartFrames;
    int m_EndFrame = 0;

    // Shared by every probe and reset in SetUp, so frame numbers and the start log begin fresh in
    // each test.
    static inline int s_Frame = 0;
    static inline std::vector<std::string> s_StartLog;
};

class CETestProbeMaker : public CClassMaker<CEvent, CETestProbe>
{
public:
    CETestProbeMaker() : CClassMaker<CEvent, CETestProbe>("CETestProbe") {}
};

CETestProbeMaker g_TestProbeMaker;

// Leaves the level from inside its own list's update, as a level change
// does: the list is released and the next level's list read into it before
// this Start has finished its own work.
class CETestReleaser : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override { return ReadBlock(buffer); }

    void Start() override
    {
        // The owner is copied to a local before Release, because the rest of Start must not read
        // it through the event.
        CEventList* pList = m_pOwner;
        pList->Release();
        // Reads the list prepared in s_pNextList, which the test must set before the first Update.
        pList->Init(*s_pNextList);
        ++m_u32Starts; // the event must still be alive here
    }

    u32 m_u32Starts = 0;
    // Set by the test that uses the releaser and cleared at its end.
    static inline CDataBuffer* s_pNextList = nullptr;
};

class CETestReleaserMaker : public CClassMaker<CEvent, CETestReleaser>
{
public:
    CETestReleaserMaker() : CClassMaker<CEvent, CETestReleaser>("CETestReleaser") {}
};

CETestReleaserMaker g_TestReleaserMaker;

class EventListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CETestProbe::s_Frame = 0;
        CETestProbe::s_StartLog.clear();
    }

    // Lists loaded with LoadAssetFile remain in the registry, so clearing it keeps one test's
    // lists from being found by another.
    void TearDown() override
    {
        SetClocks(0.0f, 0.0f);
        g_AssetRegistry.Clear();
    }

    static void SetClocks(float appDelta, float gameDelta)
    {
        g_FrameDelta = appDelta;
        g_GameDelta = gameDelta;
    }

    // Reads one "EventList" block the way the level, menus and HUD do.
    std::unique_ptr<CEventList> Read(const std::string& script, const char* separators = g_ScriptSeparators,
                                     const char* singleCharTokens = g_ScriptSingleCharTokens)
    {
        m_Dir.WriteFile("list.qs", script);
        CDataBuffer buffer;
        EXPECT_TRUE(buffer.Load("list.qs", separators, singleCharTokens));
        std::unique_ptr<CEventList> pList = std::make_unique<CEventList>();
        EXPECT_TRUE(pList->Init(buffer));
        EXPECT_TRUE(buffer.m_bEnd) << "unread: " << buffer.GetToken();
        return pList;
    }

    static void RunFrames(CEventList& list, int frames)
    {
        // The probe frame counter is raised before Update, so events started in the first Update
        // record frame 1.
        for (int i = 0; i < frames; ++i)
        {
            ++CETestProbe::s_Frame;
            list.Update();
        }
    }

    static const CETestProbe& Probe(const CEventList& list, const char* name)
    {
        static const CETestProbe s_Missing;
        const CEvent* pEvent = list.FindEvent(name);
        if (!pEvent)
        {
            ADD_FAILURE() << "no event " << name;
            return s_Missing;
        }
        // The cast is sound only when the named event is a CETestProbe. The tests call Probe only
        // with probe names.
        return static_cast<const CETestProbe&>(*pEvent);
    }

    static const CTTimer& Timer(const CTrigger* pTrigger)
    {
        // The cast yields null for any other trigger class, such as a CTMultiTrigger, which fails
        // the test as not a timer.
        const CTTimer* pTimer = dynamic_cast<const CTTimer*>(pTrigger);
        if (!pTimer)
        {
            ADD_FAILURE() << "not a timer";
            static const CTTimer s_Missing;
            return s_Missing;
        }
        return *pTimer;
    }

    static std::vector<std::string> Names(const CEventList& list)
    {
        std::vector<std::string> names;
        // Names come in the list's order, which shows where copies and included events were
        // placed.
        for (const CEvent* pEvent : list.m_Events)
        {
            names.push_back(pEvent->m_Name);
        }
        return names;
    }

    CTempDir m_Dir;
};

TEST_F(EventListTest, RunsItsEventsByTheStartAndEndRuleFrameAfterFrame)
{
    // Half a second a frame on the app clock, a quarter on the game clock.
    SetClocks(0.5f, 0.25f);
    // The nine events each exercise one trigger case; all timers count seconds of the chosen
    // clock.
    std::unique_ptr<CEventList> pList = Read(R"(
        EventList run
        {
            asset_type level
            Event CETestProbe { name looping startTrigger CTTimer { length 1 loop True } }
            Event CETestProbe { name once startTrigger CTTimer { length 1 } }
            Event CETestProbe { name gameClock startTrigger CTTimer { length 1 time_source game } }
            Event CETestProbe { name endedFirst startTrigger CTTimer { length 3 } endTrigger CTTimer { length 1 } }
            Event CETestProbe { name startThenEnd startTrigger CTTimer { length 1 } endTrigger CTTimer { length 2 } }
            Event CETestProbe
            {
                name orMulti
                startTrigger CTMultiTrigger { type or first_trigger CTTimer { length 3 }
                                              second_trigger CTTimer { length 1 } }
            }
            Event CETestProbe
            {
                name andMulti
                startTrigger CTMultiTrigger { type and first_trigger CTTimer { length 1 }
                                              second_trigger CTTimer { length 3 } }
            }
            Event CETestProbe
            {
                name consecutive
                startTrigger CTMultiTrigger { consecutive True first_trigger CTTimer { length 1 }
                                              second_trigger CTTimer { length 1 } }
            }
            Event CEEndEventList { name ender startTrigger CTTimer { length 2.5 } }
        }
    )");
    // Nine events are read, the CEEndEventList included.
    ASSERT_EQ(pList->m_Events.size(), 9u);
    EXPECT_EQ(pList->m_Name, "run");
    EXPECT_EQ(pList->m_eAssetType, ASSET_TYPE_LEVEL);
    EXPECT_TRUE(pList->m_bInit && pList->m_bReady);

    // Four frames put the app clock at 2.0 s, short of the ender's 2.5 s; the fifth frame reaches
    // 2.5.
    RunFrames(*pList, 4);
    EXPECT_FALSE(pList->m_bFinished);
    RunFrames(*pList, 1);
    EXPECT_TRUE(pList->m_bFinished); // the CEEndEventList started in frame 5
    RunFrames(*pList, 3);            // and the other events go on

    struct Expected
    {
        const char* name;
        std::vector<int> startFrames;
        int endFrame; // 0: not ended
    };
    // A length-1 app timer reaches 1.0 in frame 2 (0.5 + 0.5), and the game-clock one in frame 4
    // (4 × 0.25). The looping one starts again every two frames. andMulti waits for its 3-second
    // timer until frame 6. consecutive times its second timer only after the first fires in frame
    // 2, reaching 1.0 in frame 4.
    const Expected expected[] = {
        {"looping", {2, 4, 6, 8}, 0},
        {"once", {2}, 0},
        {"gameClock", {4}, 0},
        // The end trigger counts from the list's first frame, also when the
        // event never started.
        {"endedFirst", {}, 2},
        // Not polled in the frame the start trigger fired: 1, 3, 4, 5.
        {"startThenEnd", {2}, 5},
        {"orMulti", {2}, 0},
        {"andMulti", {6}, 0},
        {"consecutive", {4}, 0},
    };
    for (const Expected& e : expected)
    {
        const CETestProbe& probe = Probe(*pList, e.name);
        EXPECT_EQ(probe.m_StartFrames, e.startFrames) << e.name;
        EXPECT_EQ(probe.m_EndFrame, e.endFrame) << e.name;
        // Only an event whose End ran counts as finished; a start alone leaves it unfinished.
        EXPECT_EQ(probe.m_bFinished, e.endFrame != 0) << e.name;
    }
    EXPECT_FALSE(pList->FindEvent("ender")->IsFinished()); // its End never ran
}

TEST_F(EventListTest, ReadsBlocksWithoutBracesUpToTheFirstUnknownWord)
{
    // A level's "event_list.qs" is read with '}' as a plain separator.
    std::unique_ptr<CEventList> pList = Read(R"(
        EventList level
        Event CETestProbe
            startTrigger CTTimer length 5
            startTrigger CTTimer length 1 loop True
            name twice
            loop True
            gameplay_event 1
        Event CEEndEventList startTrigger CTTimer length 2 endTrigger CTTimer time_source 7
        asset_type level
    )",
                                             ":,\t {}", nullptr);
    ASSERT_EQ(pList->m_Events.size(), 2u);
    const CEvent& event = *pList->m_Events[0];
    EXPECT_EQ(event.m_Name, "twice");
    EXPECT_TRUE(event.m_bLoop);
    EXPECT_TRUE(event.m_bGameplayEvent);
    EXPECT_EQ(event.m_pOwner, pList.get());
    EXPECT_EQ(Timer(event.m_pStartTrigger).m_f32Length, 1.0f); // the later trigger replaced the first
    EXPECT_TRUE(event.m_pStartTrigger->m_bLoop);
    // The second startTrigger and the other keywords all belong to the first event, and none of
    // them gives it an end trigger.
    EXPECT_EQ(event.m_pEndTrigger, nullptr);
    // An event whose block names it nowhere keeps the name INVALID.
    EXPECT_EQ(pList->m_Events[1]->m_Name, "INVALID");
    // The end trigger's block gives only a time source, read here as the plain number 7.
    EXPECT_EQ(Timer(pList->m_Events[1]->m_pEndTrigger).m_u32TimeSource, 7u);
    EXPECT_EQ(pList->m_eAssetType, ASSET_TYPE_LEVEL);
}

TEST_F(EventListTest, CopiesTakeTheEventsFieldsAndCopiesOfItsTriggers)
{
    std::unique_ptr<CEventList> pList = Read(R"(
        EventList l
        {
            Event CEEndEventList { name e loop True gameplay_event True startTrigger CTTimer { length 4 } }
        }
    )");
    CEvent* pEvent = pList->m_Events[0];
    // Set before cloning so the copies show that they carry the finished flag too.
    pEvent->m_bFinished = true;
    // Clone goes through the event's own maker, so the copy has the event's class; unique_ptr owns
    // and deletes it.
    std::unique_ptr<CEvent> pCopy(pEvent->m_pMaker->Clone(pEvent));
    std::unique_ptr<CEvent> pCopyOfCopy(pCopy->m_pMaker->Clone(pCopy.get()));
    for (const CEvent* pEach : {pCopy.get(), pCopyOfCopy.get()})
    {
        EXPECT_NE(dynamic_cast<const CEEndEventList*>(pEach), nullptr);
        EXPECT_EQ(pEach->m_pMaker, &g_EEndEventListMaker);
        EXPECT_EQ(pEach->m_Name, "e");
        EXPECT_TRUE(pEach->m_bLoop && pEach->m_bGameplayEvent && pEach->m_bFinished);
        EXPECT_EQ(pEach->m_pOwner, nullptr); // no list holds it yet
        EXPECT_EQ(pEach->m_pEndTrigger, nullptr);
        ASSERT_NE(pEach->m_pStartTrigger, nullptr);
        // The copy's trigger is a new object with the same class and length, not the source's
        // pointer.
        EXPECT_NE(pEach->m_pStartTrigger, pEvent->m_pStartTrigger);
        EXPECT_EQ(pEach->m_pStartTrigger->m_pMaker, &g_TTimerMaker);
        EXPECT_EQ(Timer(pEach->m_pStartTrigger).m_f32Length, 4.0f);
    }
    EXPECT_NE(pCopyOfCopy->m_pStartTrigger, pCopy->m_pStartTrigger);
}

TEST_F(EventListTest, GenericListIsCopiedWithAddListAndModifiedOnlyInTheCopy)
{
    // Reads the game's own generic lists from the source tree, so this test depends on that file's
    // "timed_end" list.
    LoadAssetFile<CEventList>(GAME_SOURCE_DIR "/data/Scripts/GenericEvents.qs", g_AssetRegistry);
    CEventList* pGeneric = nullptr;
    FindAsset<CEventList>(g_AssetRegistry, "timed_end", pGeneric, true);
    ASSERT_EQ(pGeneric->m_Events.size(), 1u);
    EXPECT_EQ(pGeneric->m_eAssetType, ASSET_TYPE_GAME);

    // The lone brace after the modify_event block closes the add_list's run of modify blocks, and
    // the next Event belongs to the list again.
    std::unique_ptr<CEventList> pList = Read(R"(
        EventList level
        {
            add_list timed_end
            modify_event end_list { start_trigger { length 1 } event { gameplay_event True } }
            }
            Event CETestProbe { name after startTrigger CTTimer { } }
        }
    )");
    EXPECT_EQ(Names(*pList), (std::vector<std::string>{"end_list_m", "after"}));
    const CEvent& copy = *pList->m_Events[0];
    EXPECT_EQ(copy.m_pMaker, &g_EEndEventListMaker);
    EXPECT_EQ(copy.m_pOwner, pList.get());
    EXPECT_TRUE(copy.m_bGameplayEvent);
    EXPECT_EQ(Timer(copy.m_pStartTrigger).m_f32Length, 1.0f);
    // The modify block set only a length. The default clock is the app clock, as "once" in the
    // first test shows, so the game time source came from the generic list's timer.
    EXPECT_EQ(Timer(copy.m_pStartTrigger).m_u32TimeSource, TIME_SOURCE_GAME);

    // The registered list is untouched.
    const CEvent& original = *pGeneric->m_Events[0];
    EXPECT_EQ(original.m_Name, "end_list");
    EXPECT_EQ(original.m_pOwner, pGeneric);
    EXPECT_FALSE(original.m_bGameplayEvent);
    EXPECT_EQ(Timer(original.m_pStartTrigger).m_f32Length, 5.0f);

    // The copy ends its own list after a second of game time.
    SetClocks(0.0f, 0.5f);
    // With 0.5 s of game time a frame, the length-1 copy reaches 0.5 in frame 1 and 1.0 in frame
    // 2, ending the list then.
    RunFrames(*pList, 1);
    EXPECT_FALSE(pList->m_bFinished);
    RunFrames(*pList, 1);
    EXPECT_TRUE(pList->m_bFinished);
    EXPECT_FALSE(pGeneric->m_bFinished);
    // The original's timer never advanced, because only the copy was updated.
    EXPECT_EQ(Timer(original.m_pStartTrigger).m_f32Elapsed, 0.0f);

    // Copies can be copied again; the new list owns them.
    CEventList another;
    // Copies the copies again, so the clones come from list members that were themselves clones.
    pList->CopyEventsTo(another);
    EXPECT_EQ(Names(another), Names(*pList));
    EXPECT_EQ(another.m_Events[0]->m_pOwner, &another);
    EXPECT_EQ(another.m_Events[1]->m_pMaker, &g_TestProbeMaker);
}

TEST_F(EventListTest, AddListAndModifyEvent)
{
    m_Dir.WriteFile("generic.qs", R"(
        EventList three
        {
            asset_type game
            Event CETestProbe { name a startTrigger CTTimer { } }
            Event CETestProbe { name b startTrigger CTTimer { length 2 } endTrigger CTTimer { length 3 } }
            Event CETestProbe { name c startTrigger CTTimer { } }
        }
    )");
    LoadAssetFile<CEventList>("generic.qs", g_AssetRegistry);

    // The list name "Three" finds the asset "three" while event names must match exactly. The
    // first add_list ends at the word "Event", and the brace after the modify blocks ends the
    // second add_list.
    std::unique_ptr<CEventList> pList = Read(R"(
        EventList level
        {
            Event CETestProbe { name mine startTrigger CTTimer { } }
            ; a word other than modify_event ends the add_list and is read next
            add_list Three
            Event CETestProbe { name fourth startTrigger CTTimer { } }
            add_list three
            modify_event b { start_trigger { length 4 } }
            ; a second modify block of the same event names it with "_m"
            modify_event b_m { end_trigger { length 9 loop True } }
            ; an event added earlier, not a copy, can be modified as well
            modify_event mine { event { name renamed loop True } }
            }
            add_list three
            name level2
        }
    )");
    EXPECT_EQ(pList->m_Name, "level2");
    // The order is: mine; the first three copies; fourth; the second three copies; the last three
    // copies. modify_event b searched the whole list and took the first "b" it found, the copy at
    // index 2. The two modify blocks renamed it b_m and then b_m_m.
    EXPECT_EQ(Names(*pList), (std::vector<std::string>{"renamed", "a", "b_m_m", "c", "fourth", "a", "b", "c", "a",
                                                        "b", "c"}));
    // FindEvent takes the first "b": the one that was not modified is the
    // second copy.
    const CEvent& modified = *pList->m_Events[2];
    EXPECT_EQ(Timer(modified.m_pStartTrigger).m_f32Length, 4.0f);
    EXPECT_EQ(Timer(modified.m_pEndTrigger).m_f32Length, 9.0f);
    EXPECT_TRUE(modified.m_pEndTrigger->m_bLoop);
    EXPECT_TRUE(pList->m_Events[0]->m_bLoop);

    // Index 6 is the "b" of the second add_list, which no modify block reached, so it keeps
    // lengths 2 and 3.
    const CEvent& unmodified = *pList->m_Events[6];
    EXPECT_EQ(Timer(unmodified.m_pStartTrigger).m_f32Length, 2.0f);
    EXPECT_EQ(Timer(unmodified.m_pEndTrigger).m_f32Length, 3.0f);

    CEventList* pGeneric = nullptr;
    FindAsset<CEventList>(g_AssetRegistry, "three", pGeneric, true);
    // Modifying the copies left the registered list's names and timer lengths unchanged.
    EXPECT_EQ(Names(*pGeneric), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Timer(pGeneric->m_Events[1]->m_pStartTrigger).m_f32Length, 2.0f);
}

// Trigger blocks n deep: multi-triggers, each holding the next as its first
// trigger, around a timer.
std::string NestedTriggers(int n)
{
    // n - 1 multi-triggers wrap one timer. n = 3 gives "CTMultiTrigger { first_trigger
    // CTMultiTrigger { first_trigger CTTimer { length 5 } } }", and n = 1 gives the timer alone.
    std::string text;
    for (int i = 1; i < n; ++i)
    {
        text += "CTMultiTrigger { first_trigger ";
    }
    text += "CTTimer { length 5 }";
    for (int i = 1; i < n; ++i)
    {
        text += " }";
    }
    return text;
}

std::string NestedTriggerList(const char* name, int n)
{
    return std::string("EventList ") + name + " { asset_type game Event CETestProbe { name deep startTrigger " +
           NestedTriggers(n) + " } }";
}

// As deep as included files may go, triggers are read, copied and deleted.
TEST_F(EventListTest, TriggersNest32Deep)
{
    // Thirty-two levels means 31 multi-triggers and a timer, read here and then copied by
    // add_list.
    m_Dir.WriteFile("deep.qs", NestedTriggerList("deep", 32));
    LoadAssetFile<CEventList>("deep.qs", g_AssetRegistry);
    std::unique_ptr<CEventList> pList = Read("EventList copy { add_list deep }");
    const CTrigger* pTrigger = pList->m_Events[0]->m_pStartTrigger;
    // Walks the 31 multi-triggers through their first triggers, leaving pTrigger at the innermost
    // timer.
    for (int i = 1; i < 32; ++i)
    {
        const CTMultiTrigger* pMulti = dynamic_cast<const CTMultiTrigger*>(pTrigger);
        ASSERT_NE(pMulti, nullptr) << i;
        pTrigger = pMulti->m_pFirstTrigger;
    }
    EXPECT_EQ(Timer(pTrigger).m_f32Length, 5.0f);
}

// A harness that goes on after a script error (as the fuzz targets do) then
// releases the list: the event must still own a live trigger.
TEST_F(EventListTest, AFailedTriggerReplacementLeavesTheOldTriggerInPlace)
{
    struct ScriptError
    {
    };
    // Throwing from the handler makes the load unwind instead of ending the program, so the test
    // can look at the list afterwards.
    SetFatalErrorHandler([](const char*) { throw ScriptError(); });
    // The replacement startTrigger fails on "loop maybe" after its CTTimer block has begun, while
    // the event still holds its length-2 timer.
    m_Dir.WriteFile("replace.qs", "EventList src { asset_type game Event CETestProbe { name e startTrigger CTTimer "
                                  "{ length 2 } } }\n"
                                  "EventList l { asset_type game add_list src modify_event e { event startTrigger "
                                  "CTTimer { loop maybe } } }");
    EXPECT_THROW(LoadAssetFile<CEventList>("replace.qs", g_AssetRegistry), ScriptError);
    // Restores the handler, so the throwing lambda does not outlive this test.
    SetFatalErrorHandler(nullptr);

    CEventList* pList = nullptr;
    // The list l is in the registry even though its load failed part way.
    FindAsset<CEventList>(g_AssetRegistry, "l", pList, true);
    const CEvent* pEvent = pList->FindEvent("e_m");
    ASSERT_NE(pEvent, nullptr);
    EXPECT_EQ(Timer(pEvent->m_pStartTrigger).m_f32Length, 2.0f);
    // Cleared here, while the event holds its old trigger, so that trigger is the one deleted.
    g_AssetRegistry.Clear();
}

TEST_F(EventListTest, IncludedFilesAreReadRelativeToTheListsFolder)
{
    m_Dir.WriteFile("Scripts/Lists/main.qs", R"(
        EventList main
        {
            Event CETestProbe { name first startTrigger CTTimer { } }
            #include more.qs
            Event CETestProbe { name last startTrigger CTTimer { } }
        }
    )");
    m_Dir.WriteFile("Scripts/Lists/more.qs", "Event CETestProbe { name included startTrigger CTTimer { } }");
    CDataBuffer buffer;
    // The path uses backslashes while the files were written with slashes, and more.qs is given
    // with no folder. Both must resolve to the Scripts/Lists folder of main.qs.
    ASSERT_TRUE(buffer.Load("Scripts\\Lists\\main.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    CEventList list;
    EXPECT_TRUE(list.Init(buffer));
    // The included event lands at the #include's place, between the two events of main.qs.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"first", "included", "last"}));
    EXPECT_EQ(list.m_Events[1]->m_pOwner, &list);
}

TEST_F(EventListTest, AnEventThatReleasesItsListEndsTheWalkSafely)
{
    m_Dir.WriteFile("next.qs", "EventList next { Event CETestProbe { name nextLevel startTrigger CTTimer { } } }");
    CDataBuffer next;
    ASSERT_TRUE(next.Load("next.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    // Must be set before the first Update, when the releaser's timer fires and its Start reads
    // this buffer.
    CETestReleaser::s_pNextList = &next;

    std::unique_ptr<CEventList> pList = Read(R"(
        EventList current
        {
            Event CETestProbe { name before startTrigger CTTimer { } }
            Event CETestReleaser { startTrigger CTTimer { } }
            Event CETestProbe { name after startTrigger CTTimer { } }
        }
    )");
    RunFrames(*pList, 1);
    // The released events are gone and the walk stopped: neither the old
    // list's rest nor the newly read events ran in that frame.
    EXPECT_EQ(pList->m_Name, "next");
    EXPECT_EQ(Names(*pList), (std::vector<std::string>{"nextLevel"}));
    // Only the event before the releaser started. Neither "after" nor the new "nextLevel" ran in
    // that frame.
    EXPECT_EQ(CETestProbe::s_StartLog, (std::vector<std::string>{"before"}));
    RunFrames(*pList, 1);
    // The next frame walks the new list, so "nextLevel" starts.
    EXPECT_EQ(CETestProbe::s_StartLog, (std::vector<std::string>{"before", "nextLevel"}));
    // Cleared so later tests cannot reach this test's local buffer.
    CETestReleaser::s_pNextList = nullptr;
}

TEST_F(EventListTest, ResetsAndLookUps)
{
    // A CTTimer with no length fires in the first frame, so frame 1 starts play, plain and end,
    // and ends endedPlay through its end trigger before its 9-second start is reached.
    std::unique_ptr<CEventList> pList = Read(R"(
        EventList r
        {
            Event CETestProbe { name play gameplay_event True startTrigger CTTimer { } }
            Event CETestProbe { name plain startTrigger CTTimer { } }
            Event CETestProbe { name endedPlay gameplay_event True startTrigger CTTimer { length 9 }
                                endTrigger CTTimer { } }
            Event CEEndEventList { name end startTrigger CTTimer { } }
        }
    )");
    RunFrames(*pList, 1);
    EXPECT_TRUE(pList->m_bFinished);
    EXPECT_TRUE(Probe(*pList, "endedPlay").m_bFinished);

    // Resetting only the gameplay events leaves the list finished, and frame 2 starts play alone.
    pList->ResetGameplayEvents();
    EXPECT_TRUE(pList->m_bFinished);
    RunFrames(*pList, 1);
    // ResetAll clears the list's finished flag. Frame 3 then starts play, plain and end again, and
    // end finishes the list once more.
    pList->ResetAll();
    EXPECT_FALSE(pList->m_bFinished);
    RunFrames(*pList, 1);
    EXPECT_TRUE(pList->m_bFinished);
    EXPECT_EQ(Probe(*pList, "play").m_StartFrames, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Probe(*pList, "plain").m_StartFrames, (std::vector<int>{1, 3}));
    EXPECT_TRUE(Probe(*pList, "endedPlay").m_StartFrames.empty()); // Reset does not revive a finished event

    EXPECT_EQ(pList->FindEvent("PLAY"), nullptr); // event names keep their case
    // No event is found by the default name, even one read without a name.
    EXPECT_EQ(pList->FindEvent("INVALID"), nullptr);
}

TEST_F(EventListTest, InitWantsTheBlockKeywordAndAnEmptyListUpdatesWithoutEffect)
{
    // The first Init meets "Events" and fails. The three NextToken calls skip "Events", "x" and
    // "}", leaving the lowercase "eventlist", which Init accepts.
    m_Dir.WriteFile("l.qs", "Events x } eventlist empty }");
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.Load("l.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    CEventList list;
    EXPECT_FALSE(list.Init(buffer));
    // A failed Init leaves the wrong keyword as the current token.
    EXPECT_EQ(buffer.GetToken(), "Events");
    buffer.NextToken();
    buffer.NextToken();
    buffer.NextToken();
    EXPECT_TRUE(list.Init(buffer));
    EXPECT_EQ(list.m_Name, "empty");
    RunFrames(list, 2);
    EXPECT_TRUE(list.m_Events.empty());
    // A list with no events never finishes.
    EXPECT_FALSE(list.m_bFinished);
}

struct ListFatalCase
{
    const char* name;
    const char* script;
    // The regex is anchored at both ends, so stderr must hold exactly this text.
    const char* message; // a regex of the whole stderr text
};

class EventListDeathTest : public EventListTest, public testing::WithParamInterface<ListFatalCase>
{
};

TEST_P(EventListDeathTest, EndsTheProgramWithTheMessage)
{
    m_Dir.WriteFile("bad.qs", GetParam().script);
    // Written for every case; only IncludeCycle uses this file, which includes itself.
    m_Dir.WriteFile("loop.qs", "#include loop.qs");
    // Each case must end the program with exit code 255 and print its message.
    EXPECT_EXIT(LoadAssetFile<CEventList>("bad.qs", g_AssetRegistry), testing::ExitedWithCode(255),
                GetParam().message);
}

// Triggers nested 20,000 deep: reading, copying and deleting them would each
// run the stack out.
const std::string DEEP_TRIGGER_LIST = NestedTriggerList("l", 20000);

// "src" holds one event "e" without end trigger.
#define SOURCE_LIST "EventList src { asset_type game Event CEEndEventList { name e startTrigger CTTimer { } } } "

// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Scripts, EventListDeathTest,
    testing::Values(
        ListFatalCase{"UnknownEventClass", "EventList l { Event CENope { } }",
                      "^CEventList::ParseKeywords - Unknown Event class <CENope>\nFile : bad.qs\nBuffer: CENope\n$"},
        ListFatalCase{"EventClassInTheWrongCase", "EventList l { Event ceendeventlist { } }",
                      "^CEventList::ParseKeywords - Unknown Event class <ceendeventlist>\nFile : bad.qs\nBuffer: "
                      "ceendeventlist\n$"},
        ListFatalCase{"UnknownStartTriggerClass", "EventList l { Event CEEndEventList { startTrigger CTNope { } } }",
                      "^CEvent::ParseKeywords - Unknown Trigger class <CTNope>\nFile : bad.qs\nBuffer: CTNope\n$"},
        ListFatalCase{"UnknownEndTriggerClass",
                      "EventList l { Event CEEndEventList { startTrigger CTTimer { } endTrigger Timer { } } }",
                      "^CEvent::ParseKeywords - Unknown Trigger class <Timer>\nFile : bad.qs\nBuffer: Timer\n$"},
        ListFatalCase{"NoStartTrigger", "EventList l { Event CEEndEventList { name x } }",
                      "^No starting condition given to Event.\nFile : bad.qs\nBuffer: }\n$"},
        ListFatalCase{"UnknownListToAdd", SOURCE_LIST "EventList l { add_list nothere }",
                      "^Unable to find asset \"nothere\" of type <class CEventList>\n$"},
        ListFatalCase{"ModifyEventNamesEventsExactly", SOURCE_LIST "EventList l { add_list src modify_event E { } }",
                      "^CEventList::ParseKeywords.modify_event - Unknown Event: File : bad.qs\nBuffer: E\n$"},
        ListFatalCase{"ModifyEventByItsOldName",
                      SOURCE_LIST "EventList l { add_list src modify_event e { } modify_event e { } }",
                      "^CEventList::ParseKeywords.modify_event - Unknown Event: File : bad.qs\nBuffer: e\n$"},
        ListFatalCase{"ModifyEndTriggerOfAnEventWithoutOne",
                      SOURCE_LIST "EventList l { add_list src modify_event e { end_trigger { length 1 } } }",
                      "^CEvent::Modify - Event e_m has no trigger for its end_trigger section\nFile : bad.qs\nBuffer: "
                      "length\n$"},
        ListFatalCase{"MissingIncludedFile", "EventList l { #include \"inc/none.qs\" }",
                      "^Unable to initialize data buffer 'inc/none.qs'\n$"},
        ListFatalCase{"AddListOfItself", "EventList l { asset_type game add_list L }",
                      "^CEventList::ParseKeywords.add_list - A list cannot add itself: File : bad.qs\nBuffer: L\n$"},
        ListFatalCase{"TriggersNestedTooDeeply", DEEP_TRIGGER_LIST.c_str(),
                      "^CTMultiTrigger::ParseKeywords - Triggers nest too deeply.\nFile : bad.qs\nBuffer: "
                      "CTMultiTrigger\n$"},
        ListFatalCase{"IncludeCycle", "EventList l { #include loop.qs }",
                      "^CEventList::ParseKeywords - Included files nest too deeply.\nFile : loop.qs\nBuffer: \n$"}),
    [](const testing::TestParamInfo<ListFatalCase>& param) { return std::string(param.param.name); });

#undef SOURCE_LIST

// A frame of a long list allocates nothing, also while its events start and
// end: 1,000 events start over the first half of the counted frames, and all
// of them end three quarters of the way through.
TEST_F(EventListTest, AFrameAllocatesNothing)
{
    // One 60 Hz frame on both clocks. The warm-up and counted spans are whole numbers of such
    // frames.
    constexpr f32 FRAME_SECONDS = 1.0f / 60.0f;
    constexpr f32 WARM_UP_SECONDS = ALLOCATION_WARM_UP_FRAMES * FRAME_SECONDS;
    constexpr f32 COUNTED_SECONDS = ALLOCATION_COUNTED_FRAMES * FRAME_SECONDS;
    CEventList list;
    // The 1,000 starts are spaced COUNTED_SECONDS / 2000 apart after the warm-up, so the last
    // starts half way through the counted frames. Every event ends three quarters of the way
    // through.
    AddTimedEvents(list, 1000, WARM_UP_SECONDS, COUNTED_SECONDS / 2 / 1000, WARM_UP_SECONDS + COUNTED_SECONDS * 3 / 4);
    SetClocks(FRAME_SECONDS, FRAME_SECONDS);

    EXPECT_EQ(CountFrameAllocations([&] { list.Update(); }), 0u);
    // Every event was triggered and finished, so the zero count covered the frames where starts
    // and ends took place.
    for (const CEvent* pEvent : list.m_Events)
    {
        ASSERT_TRUE(pEvent->m_pStartTrigger->m_bTriggered);
        ASSERT_TRUE(pEvent->m_bFinished);
    }
    EXPECT_TRUE(list.m_bFinished);
}
} // namespace

#include "HudFixture.h"

#include "events/Event.h"

#include <limits>
#include <string>
#include <vector>

namespace
{
using HudLoadTest = HudFixture;

constexpr int NONE = -1;

// An entry of "hud.qs" and what the HUD holds after reading it: the one item
// it defines, or the fatal message it ends with (a pattern from its start).
struct LoadCase
{
    const char* m_pScript;
    int m_nItem;
    const char* m_pFatal;
};

const LoadCase LOAD_CASES[] = {
    {"item player_life 0 pos 1 2 }", 0, nullptr},
    {"item player_life 4 pos 1 2 }", 4, nullptr},
    {"item player_health_bar_bg pos 1 2 }", 5, nullptr},
    {"item player_health_bar pos 1 2 }", 6, nullptr},
    {"item player_shuriken pos 1 2 }", 7, nullptr},
    {"item player_sword pos 1 2 }", 8, nullptr},
    {"item player_continues pos 1 2 }", 9, nullptr},
    {"item player_score_bg pos 1 2 }", 10, nullptr},
    {"item player_score pos 1 2 }", 11, nullptr},
    {"item boss_health_bar_bg pos 1 2 }", 12, nullptr},
    {"item boss_health_bar pos 1 2 }", 13, nullptr},
    {"item boss_name pos 1 2 }", 14, nullptr},
    {"item timer_bg pos 1 2 }", 15, nullptr},
    {"item timer pos 1 2 }", 16, nullptr},
    {"item graphic 0 pos 1 2 }", 17, nullptr},
    {"item GRAPHIC 3 pos 1 2 }", 20, nullptr},
    {"item effect 0 pos 1 2 }", 22, nullptr},
    {"item effect 4 pos 1 2 }", 26, nullptr},
    // Five slots each: a larger number is refused where it stands.
    {"item player_life 5 pos 1 2 }", NONE, "Unable to parse HUD:\nFile : scripts/hud/hud.qs\nBuffer: 5\n"},
    {"item graphic 9 pos 1 2 }", NONE, "Unable to parse HUD:\nFile : scripts/hud/hud.qs\nBuffer: 9\n"},
    {"item effect 5 pos 1 2 }", NONE, "Unable to parse HUD:\nFile : scripts/hud/hud.qs\nBuffer: 5\n"},
    // Anything but the two words before the end.
    {"item timer pos 1 2 }\ngraphic 0 pos 1 2 }", NONE, "Unable to parse HUD:\nFile : scripts/hud/hud.qs\nBuffer: graphic\n"},
    {"item clock pos 1 2 }", NONE, "Unable to parse HUD:\nFile : scripts/hud/hud.qs\nBuffer: clock\n"},
    {"event player_win win.qs", NONE, "Unable to parse HUD:\nFile : scripts/hud/hud.qs\nBuffer: player_win\n"},
    // A number that no float holds, wherever an item reads one.
    {"item player_life 0 pos nan nan }", NONE,
     "CDataBuffer::GetFloat, could not read a finite number from script file:\n"
     "File : scripts/hud/hud.qs\nBuffer: nan\n"},
    {"item player_sword pos 3 inf }", NONE,
     "CDataBuffer::GetFloat, could not read a finite number from script file:\n"
     "File : scripts/hud/hud.qs\nBuffer: inf\n"},
    {"item timer dim 1e39 1 }", NONE,
     "CDataBuffer::GetFloat, could not read a finite number from script file:\n"
     "File : scripts/hud/hud.qs\nBuffer: 1e39\n"},
    // The reader gives a file of only comments one empty word.
    {"; nothing here\n", NONE, "Unable to parse HUD:\nFile : scripts/hud/hud.qs\nBuffer: \n"},
    // A 0-byte file is an empty HUD.
    {"", NONE, nullptr},
};

std::vector<int> DefinedItems(const CHud& hud)
{
    std::vector<int> defined;
    for (int i = 0; i < static_cast<int>(HUD_NUM_ITEMS); ++i)
    {
        if (hud.m_Items[i].m_bInit)
        {
            defined.push_back(i);
        }
    }
    return defined;
}

TEST_F(HudLoadTest, EachEntryDefinesItsItemOrEndsTheProgram)
{
    for (const LoadCase& entry : LOAD_CASES)
    {
        SCOPED_TRACE(entry.m_pScript);
        if (entry.m_pFatal)
        {
            EXPECT_EXIT(LoadHud(entry.m_pScript), testing::ExitedWithCode(255),
                        std::string("^") + entry.m_pFatal);
            continue;
        }
        CHud::Destroy();
        const CHud& hud = LoadHud(entry.m_pScript);
        const std::vector<int> expected = entry.m_nItem == NONE ? std::vector<int>{} : std::vector<int>{entry.m_nItem};
        EXPECT_EQ(DefinedItems(hud), expected);
    }
}

TEST_F(HudLoadTest, AMissingScriptLeavesTheHudEmpty)
{
    const CHud& hud = *CHud::Get();
    CHud::Get()->Load("scripts/hud");
    EXPECT_TRUE(DefinedItems(hud).empty());
    EXPECT_EQ(hud.m_f32PlayerBarFullWidth, std::numeric_limits<f32>::max());
}

TEST_F(HudLoadTest, TheBarsTakeTheirFullWidthsFromTheirItems)
{
    const CHud& hud = LoadHud("item player_health_bar rect 10 20 210 30 }");
    EXPECT_EQ(hud.m_f32PlayerBarFullWidth, 200.0f);
    // A bar the script does not define keeps the largest width.
    EXPECT_EQ(hud.m_f32BossBarFullWidth, std::numeric_limits<f32>::max());
}

TEST_F(HudLoadTest, EventListsAreReadFromTheFolderOfTheScript)
{
    m_Dir.WriteFile("deaths.qs", "EventList wrong { }");
    m_Dir.WriteFile("Scripts/hud/deaths.qs",
                    "EventList deaths { Event CEEndEventList { name last startTrigger CTTimer { } } }");
    m_Dir.WriteFile("Scripts/hud/empty.qs", "");
    const CHud& hud = LoadHud("event player_death deaths.qs\n"
                              "event new_shuriken empty.qs\n"
                              "event new_boss missing.qs\n"
                              "item timer pos 1 2 }");
    EXPECT_EQ(hud.m_EventLists[HUD_EVENT_PLAYER_DEATH].m_Name, "deaths");
    ASSERT_EQ(hud.m_EventLists[HUD_EVENT_PLAYER_DEATH].m_Events.size(), 1u);
    EXPECT_EQ(hud.m_EventLists[HUD_EVENT_PLAYER_DEATH].m_Events[0]->m_Name, "last");
    // A 0-byte list and a missing one are both empty.
    EXPECT_TRUE(hud.m_EventLists[HUD_EVENT_NEW_SHURIKEN].m_Events.empty());
    EXPECT_TRUE(hud.m_EventLists[HUD_EVENT_NEW_BOSS].m_Events.empty());
    EXPECT_EQ(DefinedItems(hud), std::vector<int>{HUD_TIMER});
}
} // namespace

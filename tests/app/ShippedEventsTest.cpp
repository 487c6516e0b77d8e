// The shipped game uses every kind of event, trigger and menu command where
// the game itself loads it: in the four levels' lists, with the generic
// lists' copies added, and in the menus' event and exit lists and options.

#include "DemoGameFixture.h"

#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/Maker.h"
#include "events/Event.h"
#include "events/EventList.h"
#include "events/TMultiTrigger.h"
#include "events/TTimer.h"
#include "events/Trigger.h"
#include "ui/ELevelAdjuster.h"
#include "ui/Menu.h"
#include "ui/MenuCommands.h"
#include "ui/MenuOption.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
// The name that an object's maker registered.
template <class T>
std::string ClassName(const T& object)
{
    // The makers are searched by pointer, and the first name whose maker is the object's own is
    // returned.
    for (const auto& [name, pMaker] : *CMaker<T>::s_pMakers)
    {
        if (pMaker == object.m_pMaker)
        {
            return name;
        }
    }
    // An object that no maker claims gets a tag that no entry of USES names.
    return "(unregistered)";
}

// Finds an action by comparing pointers against the command table. Any action absent from the
// table, a null one included unless the table lists one, gives "(none)".
std::string CommandName(MenuAction pAction)
{
    for (const MenuCommand& command : g_MenuCommands)
    {
        if (command.m_pAction == pAction)
        {
            return command.m_pName;
        }
    }
    return "(none)";
}

// What each place uses: class names, and a class name with the setting
// that matters ("CTTimer game", "CTMultiTrigger and", "action LoadLevel").
class CUses
{
public:
    // Every event of the list is tagged under the place, together with the triggers those events
    // hold.
    void AddList(const std::string& place, const CEventList& list)
    {
        for (const CEvent* pEvent : list.m_Events)
        {
            AddEvent(place, *pEvent);
        }
    }

    // The sub-options are walked at any depth and counted under the same place. An option with no
    // action adds no tag of its own, but its sub-options are still counted.
    void AddOption(const std::string& place, const CMenuOption& option)
    {
        if (option.m_pAction)
        {
            m_Tags[place].insert("action " + CommandName(option.m_pAction));
        }
        for (const CMenuOption* pSub : option.m_SubOptions)
        {
            AddOption(place, *pSub);
        }
    }

    // The lookup uses find rather than operator[], so asking about a place that nothing was added
    // for returns false and adds no empty entry.
    bool Has(const std::string& place, const std::string& tag) const
    {
        const auto it = m_Tags.find(place);
        return it != m_Tags.end() && it->second.count(tag) > 0;
    }

private:
    void AddEvent(const std::string& place, const CEvent& event)
    {
        // Indexed by the adjuster's m_u32Action. For example, action 1 tags "CELevelAdjuster
        // focus_player".
        static const char* const ADJUSTMENTS[] = {"pause_level",     "focus_player",   "player_shuriken",
                                                   "player_slash",    "respawn_player", "set_spectate"};
        const std::string name = ClassName<CEvent>(event);
        m_Tags[place].insert(name);
        // Events other than adjusters fail the cast. An adjuster whose action lies past the table
        // gets only its class name.
        if (const auto* pAdjuster = dynamic_cast<const CELevelAdjuster*>(&event);
            pAdjuster && pAdjuster->m_u32Action < std::size(ADJUSTMENTS))
        {
            m_Tags[place].insert(name + " " + ADJUSTMENTS[pAdjuster->m_u32Action]);
        }
        // The tag carries no class name, so any gameplay event at the place satisfies it.
        if (event.m_bGameplayEvent)
        {
            m_Tags[place].insert("gameplay_event");
        }
        // Both triggers are walked; a null one is skipped in AddTrigger.
        AddTrigger(place, event.m_pStartTrigger);
        AddTrigger(place, event.m_pEndTrigger);
    }

    // A null trigger adds nothing. This also ends the recursion through the halves of a
    // multi-trigger.
    void AddTrigger(const std::string& place, const CTrigger* pTrigger)
    {
        if (!pTrigger)
        {
            return;
        }
        const std::string name = ClassName<CTrigger>(*pTrigger);
        m_Tags[place].insert(name);
        // Any time source other than TIME_SOURCE_GAME counts as " app".
        if (const auto* pTimer = dynamic_cast<const CTTimer*>(pTrigger))
        {
            m_Tags[place].insert(name + (pTimer->m_u32TimeSource == TIME_SOURCE_GAME ? " game" : " app"));
        }
        if (const auto* pMulti = dynamic_cast<const CTMultiTrigger*>(pTrigger))
        {
            // Consecutive takes precedence over the type. A consecutive AND trigger is therefore
            // tagged only "CTMultiTrigger consecutive" and never " and".
            m_Tags[place].insert(name + (pMulti->m_bConsecutive                    ? " consecutive"
                                         : pMulti->m_u8Type == MULTI_TRIGGER_AND ? " and"
                                                                                 : " or"));
            // The halves are tagged as well, so a trigger nested inside a multi-trigger counts for
            // the place.
            AddTrigger(place, pMulti->m_pFirstTrigger);
            AddTrigger(place, pMulti->m_pSecondTrigger);
        }
    }

    // Place ("level demo", "menu pause") to its tags. A set, so the same use found twice is kept
    // once.
    std::map<std::string, std::set<std::string>> m_Tags;
};

// One required pair: the tag must turn up among the place's tags.
struct Use
{
    const char* m_pTag;
    const char* m_pPlace;
};

// A tag listed with several places must be present in each of them. Places that appear in no pair
// are gathered but not checked.
const Use USES[] = {
    {"CEEndEventList", "level demo"},
    {"CELevelAdjuster pause_level", "level demo"},
    {"CELevelAdjuster set_spectate", "level heights"},
    {"CELevelAdjuster focus_player", "level heights"},
    {"CELevelAdjuster player_shuriken", "level fortress"},
    {"CELevelAdjuster player_slash", "level fortress"},
    {"CELevelAdjuster respawn_player", "menu player-death"},
    {"CELevelAdjuster respawn_player", "menu continue"},
    {"CELockPlayer", "level heights"},
    {"CEConfigureCamera", "level heights"},
    {"CELockCamera", "level fortress"},
    {"CEFallDeath", "level demo"},
    {"CEChangeLevel", "level heights"},
    {"CEChangeLevel", "menu level-done"},
    {"CEShowMenu", "level fortress"},
    {"CEExitMenu", "menu credits"},
    {"CEFinishMenu", "menu credits"},
    {"CEZoomSSC", "menu game-done"},
    {"CEConfigSSCI", "menu credits"},
    {"CEShowSimpleGameInfo", "menu game-done"},
    {"CEShowSimpleGameInfo", "menu player-death"},
    {"CEShowSimpleGameInfo", "menu continue"},
    {"CTTimer app", "level heights"},
    {"CTTimer game", "level fortress"},
    {"CTMultiTrigger consecutive", "level heights"},
    {"CTMultiTrigger consecutive", "level fortress"},
    {"CTPlayerPos", "level heights"},
    {"CTFallDeath", "level demo"},
    {"CTSpawnPoint", "level fortress"},
    {"CTOptionActive", "menu player-death"},
    {"CTOptionActive", "menu continue"},
    {"gameplay_event", "level demo"},
    {"action GoToMenu", "menu main"},
    {"action GoBack", "menu levels"},
    {"action StartGame", "menu levels"},
    {"action LoadLevel", "menu levels"},
    {"action CloseApp", "menu main"},
    {"action SetPlayerShuriken", "menu pause"},
    {"action ChooseInputDevice", "menu options"},
    {"action SetInput", "menu controls"},
    {"action SetDisplayResolution", "menu options"},
    {"action SetDisplayVSync", "menu options"},
    {"action SetDisplayFullScreen", "menu options"},
    {"action ApplyDisplayMode", "menu options"},
};

class ShippedEventsTest : public DemoGameFixture
{
protected:
    // Set in the constructor, so it is in place before gtest calls the fixture's SetUp.
    ShippedEventsTest() { m_bDemoEvents = true; }

    // Looks the menu up by name in the global asset registry.
    static CMenu& Menu(const char* pName)
    {
        CMenu* pMenu = nullptr;
        FindAsset(g_AssetRegistry, pName, pMenu, true);
        return *pMenu;
    }

    static const char* const MENUS[];
};

// The eleven menus that both tests walk.
const char* const ShippedEventsTest::MENUS[] = {"main",         "levels",   "options",   "controls",
                                                "main-ingame",  "pause",    "player-death", "continue",
                                                "level-done",   "game-done", "credits"};

TEST_F(ShippedEventsTest, EveryEventTriggerAndCommandIsUsedWhereTheGameLoadsIt)
{
    CUses uses;
    // Each load replaces the current level, so its list is read straight after the load, before
    // the next one.
    for (const char* pLevel : {"demo", "heights", "fortress", "tiny"})
    {
        g_Game.LoadLevel(pLevel, false);
        // A level that fails to load ends the test rather than letting the null level be read.
        ASSERT_NE(g_pCurrentLevel, nullptr) << pLevel;
        uses.AddList(std::string("level ") + pLevel, g_pCurrentLevel->m_EventList);
    }
    // Everything a menu holds counts under one place: its own event list, each exit list, each
    // option with its sub-options, and the escape option.
    for (const char* pName : MENUS)
    {
        const CMenu& menu = Menu(pName);
        const std::string place = std::string("menu ") + pName;
        uses.AddList(place, menu.m_EventList);
        for (const CEventList* pExit : menu.m_ExitLists)
        {
            uses.AddList(place, *pExit);
        }
        for (const CMenuOption* pOption : menu.m_Options)
        {
            uses.AddOption(place, *pOption);
        }
        uses.AddOption(place, menu.m_EscapeOption);
    }
    // EXPECT rather than ASSERT, so one run reports every missing pair.
    for (const Use& use : USES)
    {
        EXPECT_TRUE(uses.Has(use.m_pPlace, use.m_pTag)) << use.m_pTag << " in " << use.m_pPlace;
    }
}

// The menus keep the game's own rules: an event of a menu's list runs at
// every showing, so none has an end trigger that would finish it for good;
// the commands that do nothing lead on through a sub-option that does the
// work; the level choice loads all four levels; the in-game menu takes no
// keys but Escape; the pause lies in one row, left to right, as its keys
// walk it.
TEST_F(ShippedEventsTest, TheMenusKeepTheirRules)
{
    // Each of the eleven menus is held to the first two rules.
    for (const char* pName : MENUS)
    {
        const CMenu& menu = Menu(pName);
        for (const CEvent* pEvent : menu.m_EventList.m_Events)
        {
            EXPECT_EQ(pEvent->m_pEndTrigger, nullptr) << pName << ": " << ClassName<CEvent>(*pEvent);
        }
        for (const CMenuOption* pOption : menu.m_Options)
        {
            const std::string command = CommandName(pOption->m_pAction);
            // ASSERT guards the front() call below, which would be invalid on an empty list.
            if (command == "GoBack" || command == "StartGame")
            {
                ASSERT_FALSE(pOption->m_SubOptions.empty()) << pName << ": " << pOption->m_Name;
                EXPECT_NE(pOption->m_SubOptions.front()->m_pAction, nullptr) << pName << ": " << pOption->m_Name;
            }
        }
    }

    std::set<std::string> loaded;
    for (const CMenuOption* pOption : Menu("levels").m_Options)
    {
        // The option and its first sub-option are both checked. With no sub-options the option is
        // checked twice, which the set absorbs.
        for (const CMenuOption* pDoer : {pOption, pOption->m_SubOptions.empty() ? pOption : pOption->m_SubOptions[0]})
        {
            if (CommandName(pDoer->m_pAction) == "LoadLevel")
            {
                // The first datum of a LoadLevel option holds the level's name.
                loaded.insert(pDoer->m_Data[0].m_String);
            }
        }
    }
    // The set comparison needs all four names and no others, so a fifth level or a missing one
    // fails alike.
    EXPECT_EQ(loaded, (std::set<std::string>{"demo", "heights", "fortress", "tiny"}));

    EXPECT_TRUE(Menu("main-ingame").m_Options.empty());
    // The in-game menu's only way out is Escape, which must lead to GoToMenu.
    EXPECT_EQ(CommandName(Menu("main-ingame").m_EscapeOption.m_pAction), "GoToMenu");

    const CMenu& pause = Menu("pause");
    EXPECT_EQ(pause.m_u32Layout, 1u) << "horizontal";
    // Starting at 1 compares each option with the one before it. A pause menu with one option or
    // none passes without any comparison.
    for (size_t i = 1; i < pause.m_Options.size(); ++i)
    {
        const CMenuOption& before = *pause.m_Options[i - 1];
        const CMenuOption& option = *pause.m_Options[i];
        // Same y and strictly growing x: a single row, ordered left to right.
        EXPECT_EQ(option.m_vPosition.y, before.m_vPosition.y) << option.m_Name;
        EXPECT_GT(option.m_vPosition.x, before.m_vPosition.x) << option.m_Name;
    }
}
} // namespace

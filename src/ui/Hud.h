#pragma once
// The overlay drawn over the level while it is played: life icons, the
// player's health bar, the current shuriken and slash level, the score, the
// level time, a boss bar with the boss's name, and free graphics. Its items
// are screen-space controllers on the virtual 1024 x 768 screen, so it
// scales with the display mode.
//
// "hud.qs" is a list of entries, up to the end of the file:
//
//     item <item name> [n] <controller block up to "end" or "}">
//     event <list name> <file>     (an "EventList" file beside "hud.qs")
//
// "player_life", "graphic" and "effect" take a number n from 0 to 4; the
// lists are "player_death", "new_shuriken", "new_sword" and "new_boss".

#include "core/Types.h"
#include "events/EventList.h"
#include "ui/ScreenSpaceController.h"

class CDataBuffer;
class CEnemy;
class CLevelObject;
class CPlayer;
class CProjectile;

// The folder of the game's "hud.qs" and its event lists.
constexpr const char* HUD_FOLDER = "scripts/hud";

// The items by index; the numbered kinds take five slots each.
constexpr u32 HUD_PLAYER_LIFE = 0;
constexpr u32 HUD_PLAYER_HEALTH_BAR_BG = 5;
constexpr u32 HUD_PLAYER_HEALTH_BAR = 6;
constexpr u32 HUD_PLAYER_SHURIKEN = 7;
constexpr u32 HUD_PLAYER_SWORD = 8;
constexpr u32 HUD_PLAYER_CONTINUES = 9;
constexpr u32 HUD_PLAYER_SCORE_BG = 10;
constexpr u32 HUD_PLAYER_SCORE = 11;
constexpr u32 HUD_BOSS_HEALTH_BAR_BG = 12;
constexpr u32 HUD_BOSS_HEALTH_BAR = 13;
constexpr u32 HUD_BOSS_NAME = 14;
constexpr u32 HUD_TIMER_BG = 15;
constexpr u32 HUD_TIMER = 16;
constexpr u32 HUD_GRAPHIC = 17;
constexpr u32 HUD_EFFECT = 22;
constexpr u32 HUD_NUM_ITEMS = 27;
constexpr u32 HUD_NUMBERED_ITEMS = 5;

// The event lists by index.
constexpr u32 HUD_EVENT_PLAYER_DEATH = 0;
constexpr u32 HUD_EVENT_NEW_SHURIKEN = 1;
constexpr u32 HUD_EVENT_NEW_SWORD = 2;
constexpr u32 HUD_EVENT_NEW_BOSS = 3;
constexpr u32 HUD_NUM_EVENT_LISTS = 4;

class CHud
{
public:
    // The HUD, made on first use.
    static CHud* Get();
    // Deletes the HUD; the next Get makes a new one.
    static void Destroy();

    CHud();
    CHud(const CHud&) = delete;
    CHud& operator=(const CHud&) = delete;

    // Reads folder + "/hud.qs", taking no asset of the "level" lifetime. A
    // word other than "item" or "event" before the end ends the program; a
    // file that cannot be opened leaves the HUD empty.
    void Load(const char* pFolder);
    // One "item" or "event" entry; false at any other word, and at an item
    // or list name that the HUD does not have.
    bool ParseKeywords(CDataBuffer& buffer);

    void Update();
    // Draws in index order every item that IsItemShown.
    void Draw();
    // Draws every item read, shown or not, as Draw draws it, with the
    // figure of the player's shuriken kind and no time passing for turning
    // figures: the GL driver builds code for each kind of draw the first
    // time it meets one, a stutter when the HUD first shows in play. What
    // it draws is the caller's to cover.
    void PrepareDraws();
    // Defined, not below alpha 0, and for the boss items a boss, for life
    // icon n more than n lives.
    bool IsItemShown(u32 u32Item) const;

    // A boss was hit: its bar and name show until it dies.
    void SetBoss(CEnemy* pEnemy);
    // Starts the bar's width and flash from the object's health change.
    void AnimateHealthBar(CScreenSpaceController& bar, const CLevelObject& object, f32 f32FullWidth);
    // After a respawn: the player bar follows the player, the boss is gone.
    void ResetHealthBar();
    // Starts event list i from its beginning.
    void FireEvent(u32 u32List);
    // No boss, and the full widths as before loading.
    void ResetState();
    // The level's objects go: the boss with them.
    void ForgetBoss() { m_pBoss = nullptr; }

    CScreenSpaceController m_Items[HUD_NUM_ITEMS];
    f32 m_f32PlayerBarFullWidth;
    f32 m_f32BossBarFullWidth;
    CEventList m_EventLists[HUD_NUM_EVENT_LISTS];
    bool m_bRunning[HUD_NUM_EVENT_LISTS];
    CEnemy* m_pBoss; // not owned

private:
    // Room for the longest text that play writes into an item ("shuriken:
    // explosive", a score of ten digits).
    static constexpr size_t ITEM_TEXT_SIZE = 32;

    void ReadScript(const char* pFolder);
    void UpdateEventLists();
    void UpdatePlayerBar(const CPlayer& player);
    void UpdateBossBar();
    void UpdateScore(const CPlayer& player);
    void UpdateTime();
    void UpdateWeapons(const CPlayer& player);
    void UpdateShurikenIcon(const CProjectile* pPrototype);

    // The first item from u32From on that is shown, or HUD_NUM_ITEMS.
    u32 NextShownItem(u32 u32From) const;
    // The shown item after u32First's run of items drawn with the same
    // states, or HUD_NUM_ITEMS.
    u32 RunEnd(u32 u32First, u32 u32States) const;
    // The shown meshes from u32First up to u32End, each over those before.
    void DrawMeshRun(u32 u32First, u32 u32End);
    // Whether an earlier shown item of the run can have drawn within the
    // item's area (both indexed by item).
    bool MeetsEarlierArea(const D3DRECT* pAreas, u32 u32First, u32 u32Item) const;

    // The prototype whose figure item 7 shows; each HUD copies its own.
    const CProjectile* m_pShurikenPrototype;
    // Set while PrepareDraws draws: every item read counts as shown.
    bool m_bDrawEveryItem;
};

extern CHud* g_pHud;

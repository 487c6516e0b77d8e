// The demo's enemies in the game's own frame: spawn points of the test's
// "spawn_points.qs" bring each kind into the demo level the way the level's
// own points do, and ten seconds of a 60 Hz clock run with the player
// standing among them, first on floor D, then on floor B. The moments a
// player should see are kept as pictures, to be looked at, as soon as the
// enemy's state shows them; every one must come.

#include "DemoGameFixture.h"

#include "actors/SpawnPoint.h"
#include "ai/AIEnemyProjectile.h"
#include "ai/AIMCactoTondo.h"
#include "ai/AIMGrab.h"
#include "ai/AIMPajaro.h"
#include "ai/AIMSnake.h"
#include "ai/AIMTurret.h"
#include "graphics/GBoxMeshEffect.h"
#include "input/Input.h"
#include "support/FakeTicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Ten seconds of frames.
constexpr u32 RUN_FRAMES = 625;
// The player moves to floor B a little past six seconds.
constexpr u32 FLOOR_B_FRAME = 380;

// Floor D (path x 1390 to 1790, height 80): behind the player at 1550 a
// turret, put where it stays with its middle half its height up, a snake
// and a bird near enough to dive at once; ahead of the player a walker to
// shoot, a boom-box thrower, and a cactus out of the player's reach.
// Floor B (590 to 890, height 60): left of the player at 790 a crate and a
// grabber that turns to walk to it. The crate comes first, to be grown in
// when the grabber touches it.
const char* const SPAWN_POINTS = R"(
spawn_point d-turret
	asset_type level
	enemy turret
	path demo_path
	path_pos 1450 116
	active_pos 1400
	active_pos_max 1800
	quota 1
	initial_timeout 0

spawn_point d-snake
	asset_type level
	enemy snake
	path demo_path
	path_pos 1490 80
	active_pos 1400
	active_pos_max 1800
	quota 1
	initial_timeout 0

spawn_point d-bird
	asset_type level
	enemy bird
	path demo_path
	path_pos 1510 140
	active_pos 1400
	active_pos_max 1800
	quota 1
	initial_timeout 0.5

spawn_point d-cactus
	asset_type level
	enemy cactus
	path demo_path
	path_pos 1775 80
	active_pos 1400
	active_pos_max 1800
	quota 1
	initial_timeout 0
	spawn_on_ground True

spawn_point d-walker
	asset_type level
	enemy walker
	path demo_path
	path_pos 1640 80
	active_pos 1400
	active_pos_max 1800
	quota 1
	initial_timeout 1.2
	spawn_on_ground True

spawn_point d-thrower
	asset_type level
	enemy boom-thrower
	path demo_path
	path_pos 1680 80
	active_pos 1400
	active_pos_max 1800
	quota 1
	initial_timeout 2.5
	spawn_on_ground True

spawn_point b-grabber
	asset_type level
	enemy grabber
	path demo_path
	path_pos 735 60
	active_pos 600
	active_pos_max 890
	quota 1
	initial_timeout 6.5
	spawn_on_ground True

spawn_point b-crate
	asset_type level
	enemy crate
	path demo_path
	path_pos 650 60
	active_pos 600
	active_pos_max 890
	quota 1
	initial_timeout 6
	spawn_on_ground True
)";

// A moment to keep: its picture is taken once the test has held for that
// many frames in a row.
struct Moment
{
    std::string m_Name;
    std::function<bool()> m_Seen;
    int m_nFrames;
    int m_nSeenFor = 0;
    bool m_bTaken = false;
};

class DemoEnemiesFrameTest : public DemoGameFixture
{
protected:
    void SetUpOnDisplay() override
    {
        DemoGameFixture::SetUpOnDisplay();
        m_Folder.WriteFile("Levels/demo/spawn_points.qs", SPAWN_POINTS);
    }

    void TearDown() override
    {
        std::fill(std::begin(g_Input.m_u8Actions), std::end(g_Input.m_u8Actions), u8(0));
        DemoGameFixture::TearDown();
    }

    static CSpawnPoint& Point(const char* pName)
    {
        for (CLevelSpawner* pPoint : g_pCurrentLevel->m_SpawnPoints)
        {
            if (pPoint->m_Name == pName)
            {
                return *static_cast<CSpawnPoint*>(pPoint);
            }
        }
        ADD_FAILURE() << "no spawn point " << pName;
        return *static_cast<CSpawnPoint*>(g_pCurrentLevel->m_SpawnPoints.front());
    }

    // The point's copy out in the level, if any.
    static CEnemy* Spawned(const char* pName)
    {
        const CSpawnPoint& point = Point(pName);
        return point.m_Alive.empty() ? nullptr : point.m_Alive.front();
    }

    template <class T>
    static T* Module(const char* pName, size_t index = 0)
    {
        CEnemy* pEnemy = Spawned(pName);
        return pEnemy && pEnemy->m_Modules.size() > index ? dynamic_cast<T*>(pEnemy->m_Modules[index].get())
                                                          : nullptr;
    }

    // The action pressed in this frame and held in the next ones, or let go.
    static void Hold(Action action, bool bDown)
    {
        u8& u8State = g_Input.m_u8Actions[action];
        u8State = bDown ? (u8State ? 0x11 : 0x10) : 0;
    }

    void TakePictures(std::vector<Moment>& moments)
    {
        std::vector<D3DCOLOR> picture;
        for (Moment& moment : moments)
        {
            if (moment.m_bTaken)
            {
                continue;
            }
            moment.m_nSeenFor = moment.m_Seen() ? moment.m_nSeenFor + 1 : 0;
            if (moment.m_nSeenFor >= moment.m_nFrames)
            {
                if (picture.empty())
                {
                    picture = BackBuffer();
                }
                SavePicture(picture, "demo-enemies-" + moment.m_Name);
                moment.m_bTaken = true;
            }
        }
    }
};

TEST_F(DemoEnemiesFrameTest, EveryKindComesFromItsSpawnPointAndShowsWhatItDoes)
{
    g_Game.LoadLevel("demo", false);
    ASSERT_NE(g_pCurrentLevel, nullptr);
    CPlayer& player = *GetPlayer();
    player.m_PathPos = D3DXVECTOR3(1550.0f, 80.0f, 0.0f);
    CEnemy* pWalker = nullptr;
    u32 u32WalkerDeath = 0;
    u32 u32Frame = 0;
    std::vector<Moment> moments;
    // Orange through the burst, with shells in the air.
    moments.push_back({"turret-glow-and-burst",
                       [&] {
                           const CAIMTurret* pGun = Module<CAIMTurret>("d-turret");
                           const CEnemy* pTurret = Spawned("d-turret");
                           return pGun && pTurret->m_bTintHold && pGun->m_u32ShotCount == 2;
                       },
                       6});
    moments.push_back({"snake-striking",
                       [&] {
                           const CAIMSnake* pSnake = Module<CAIMSnake>("d-snake");
                           return pSnake && pSnake->m_u32State == CAIMSnake::STATE_STRIKE;
                       },
                       8});
    moments.push_back({"bird-diving",
                       [&] {
                           const CAIMPajaro* pBird = Module<CAIMPajaro>("d-bird");
                           return pBird && pBird->m_u32State == CAIMPajaro::STATE_DIVE;
                       },
                       15});
    // Asleep with its bubbles, a second after it came.
    moments.push_back({"cactus-sleeping",
                       [&] {
                           const CAIMCactoTondo* pCactus = Module<CAIMCactoTondo>("d-cactus");
                           return pCactus && !pCactus->m_bAwake && pCactus->m_SleepEffect.m_bPlaying;
                       },
                       60});
    moments.push_back({"crate-carried",
                       [&] {
                           const CAIMGrab* pGrab = Module<CAIMGrab>("b-grabber", 1);
                           return pGrab && pGrab->m_pHeld;
                       },
                       3});
    moments.push_back({"boom-box-thrown",
                       [&] {
                           const CAIEnemyProjectile* pThrower = Module<CAIEnemyProjectile>("d-thrower");
                           return pThrower && pThrower->m_bThrowing && pThrower->m_HeldEnemy.m_bAirborne &&
                                  !pThrower->m_HeldEnemy.m_bDead && !pThrower->m_HeldEnemy.m_bRemove;
                       },
                       20});
    moments.push_back({"kill-burst",
                       [&] {
                           return pWalker && pWalker->m_bDead && pWalker->m_pBreakApart->m_bActive &&
                                  u32Frame > u32WalkerDeath + 6;
                       },
                       1});

    for (; u32Frame < RUN_FRAMES; ++u32Frame)
    {
        if (u32Frame == FLOOR_B_FRAME)
        {
            player.m_PathPos = D3DXVECTOR3(790.0f, 70.0f, 0.0f);
        }
        // Once the walker has grown in, the player throws stars at it until
        // it dies.
        if (!pWalker)
        {
            pWalker = Spawned("d-walker");
        }
        const bool bShooting =
            pWalker && u32WalkerDeath == 0 && !pWalker->m_bDead && pWalker->m_fScale == pWalker->m_f32TargetScale;
        Hold(ACTION_ATTACK_SHURIKEN, bShooting);
        if (pWalker && pWalker->m_bDead && u32WalkerDeath == 0)
        {
            u32WalkerDeath = u32Frame;
        }
        RunFrames(1);
        TakePictures(moments);
    }
    for (const Moment& moment : moments)
    {
        EXPECT_TRUE(moment.m_bTaken) << moment.m_Name << " was not seen";
    }
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}
} // namespace

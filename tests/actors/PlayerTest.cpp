// The player as an asset: its block with the player's own keywords and
// event slots, the slash lengths taken from the mesh, and the script
// errors that end the program.

#include "PlayerFixture.h"

#include "core/DataBuffer.h"
#include "sound/Sound3D.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Adds nothing to PlayerFixture; the alias below gives the exit tests a suite name ending in
// DeathTest, which googletest runs ahead of the other suites.
class PlayerTest : public PlayerFixture
{
};

using PlayerDeathTest = PlayerTest;

TEST_F(PlayerTest, APlayerStartsStandingWithFullHealthAndOnlyTheDirectionsKnowDoubleTaps)
{
    const CPlayer& player = LoadPlayer();
    EXPECT_EQ(player.m_Name, "Zandrel");
    EXPECT_EQ(player.m_eType, LEVEL_OBJECT_PLAYER);
    EXPECT_EQ(player.m_u32State, PLAYER_STAND);
    EXPECT_EQ(player.m_f32Health, 100.0f);
    EXPECT_EQ(player.m_f32MaxHealth, 100.0f);
    EXPECT_TRUE(player.m_bKeepOnScreen && player.m_bSeekable);
    EXPECT_FALSE(player.m_bIndestructible);
    EXPECT_TRUE(player.m_bCanDoubleJump);
    EXPECT_EQ(player.m_f32WalkSpeed, 60.0f);
    EXPECT_EQ(player.m_f32RunSpeed, 120.0f);
    EXPECT_EQ(player.m_f32JumpSpeed, 170.0f);
    EXPECT_EQ(player.m_u32Lives, 3u);
    EXPECT_EQ(player.m_u32Continues, 3u);
    // Only back and forward get a double-tap window of 0.05 s; every other control keeps 0, which
    // the streamed index names on failure.
    for (u32 i = 0; i < NUM_CONTROLS; ++i)
    {
        const bool bDirection = i == CONTROL_BACK || i == CONTROL_FORWARD;
        EXPECT_EQ(player.m_Controls[i].m_f32DoubleTapWindow, bDirection ? 0.05f : 0.0f) << i;
    }
    EXPECT_TRUE(player.m_bInit && player.m_bReady);
}

TEST_F(PlayerTest, TheBlockSetsSpeedsWeaponsEffectsAndSoundsIncludingThePlayersFourSlots)
{
    // Each keyword takes a fixed run of tokens: "slash 2 wave" fills slash slot 2 only,
    // "slash_damage 3 1.5" sets index 3 only, and an effect may be followed by an attach token
    // such as <center> or <feet>.
    const CPlayer* pPlayer =
        Read("walk_speed 50 run_speed 140 jump_height 33 jump_speed 200 slash 2 wave slash_damage 3 1.5 "
             "sword_effect trail effect slash trail <center> effect jump puff <feet> effect double_jump trail "
             "effect land puff effect damage trail sound land thud sound slash step "
             "foot_step_effect_left puff foot_step_effect_right trail foot_step_sound_left step "
             "foot_step_sound_right thud Mass 2");
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(pPlayer->m_f32WalkSpeed, 50.0f);
    EXPECT_EQ(pPlayer->m_f32RunSpeed, 140.0f);
    EXPECT_EQ(pPlayer->m_f32JumpHeight, 33.0f);
    EXPECT_EQ(pPlayer->m_f32JumpSpeed, 200.0f);
    // One loop covers all three arrays, since shuriken, slash emitters and slash damage share the
    // NUM_SHURIKEN_KINDS range; every shuriken slot is set up, while slot 2 is the only slash
    // emitter and index 3 the only nonzero damage.
    for (u32 i = 0; i < NUM_SHURIKEN_KINDS; ++i)
    {
        EXPECT_TRUE(pPlayer->m_ShurikenEmitters[i].m_bInit) << i;
        EXPECT_EQ(pPlayer->m_SlashEmitters[i].m_bInit, i == 2) << i;
        EXPECT_EQ(pPlayer->m_f32SlashDamage[i], i == 3 ? 1.5f : 0.0f) << i;
    }
    EXPECT_EQ(pPlayer->m_SlashEmitters[2].m_f32Delay, 0.1f);
    EXPECT_TRUE(pPlayer->m_SwordEffect.m_bInit);

    // Slot, its effect's first system's lifetime ("trail" 1 s, "puff" 0.2 s)
    // and where it attaches.
    const struct
    {
        u32 slot;
        float lifetime;
        u32 attach;
    } slots[] = {
        {EVENT_SLASH, 1.0f, EFFECT_ATTACH_CENTER},       {EVENT_JUMP, 0.2f, EFFECT_ATTACH_FEET},
        {EVENT_DOUBLE_JUMP, 1.0f, EFFECT_ATTACH_CENTER}, {EVENT_LAND, 0.2f, EFFECT_ATTACH_CENTER},
        {EVENT_DAMAGE, 1.0f, EFFECT_ATTACH_CENTER},
    };
    // Double jump, land and damage name no attach token yet expect EFFECT_ATTACH_CENTER, so a slot
    // without one attaches at the center.
    for (const auto& s : slots)
    {
        SCOPED_TRACE(s.slot);
        const CEffect& effect = pPlayer->m_Effects[s.slot];
        ASSERT_TRUE(effect.m_bInit);
        ASSERT_EQ(effect.m_ParticleSystems.size(), 1u);
        EXPECT_FLOAT_EQ(effect.m_ParticleSystems.front().m_fParticleLifetime, s.lifetime);
        EXPECT_EQ(pPlayer->m_EffectAttach[s.slot], s.attach);
    }
    // Jump got no sound keyword, so its slot stays null while land and slash point at the named
    // CSound3D assets.
    EXPECT_EQ(pPlayer->m_pSounds[EVENT_LAND], Find<CSound3D>("thud"));
    EXPECT_EQ(pPlayer->m_pSounds[EVENT_SLASH], Find<CSound3D>("step"));
    EXPECT_EQ(pPlayer->m_pSounds[EVENT_JUMP], nullptr);

    // The left foot was given "puff" (0.2 s) and the right "trail" (1 s), so the lifetimes tell
    // the two sides apart.
    const FootStepState& steps = pPlayer->m_FootSteps;
    EXPECT_FLOAT_EQ(steps.m_EffectLeft.m_ParticleSystems.front().m_fParticleLifetime, 0.2f);
    EXPECT_FLOAT_EQ(steps.m_EffectRight.m_ParticleSystems.front().m_fParticleLifetime, 1.0f);
    EXPECT_EQ(steps.m_pSoundLeft, Find<CSound3D>("step"));
    EXPECT_EQ(steps.m_pSoundRight, Find<CSound3D>("thud"));
    // The level object's keywords still count.
    EXPECT_EQ(pPlayer->m_f32Mass, 2.0f);
}

TEST_F(PlayerTest, AnEffectOrSoundForASlotNoObjectHasEndsTheBlockThere)
{
    // The figure of 14 is also the one the slash-duration test relies on, so the block below is
    // otherwise complete.
    MakeFigure(14);
    m_Folder.WriteFile("player.qs", "Player Zandrel { asset_type game AnimatedMesh figure shuriken 0 star-0 "
                                    "shuriken 1 star-1 shuriken 2 star-2 shuriken 3 star-3 effect landing puff }");
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.Load("player.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    CPlayer player;
    // Init still succeeds: the unknown slot name stops the keyword parse without failing it.
    ASSERT_TRUE(player.Init(buffer));
    // The buffer is left on "landing", the token after "effect", so nothing past it was read.
    EXPECT_EQ(buffer.GetToken(), "landing");
}

TEST_F(PlayerTest, TheSlashesLastAsLongAsTheMeshsSetsTenToThirteen)
{
    const CPlayer* pPlayer = Read();
    ASSERT_NE(pPlayer, nullptr);
    // Each slash level's duration comes from one mesh set, levels 0 to 3 from sets 10 to 13, here
    // 0.2 to 0.5 s.
    EXPECT_FLOAT_EQ(pPlayer->m_f32SlashDurations[0], 0.2f);
    EXPECT_FLOAT_EQ(pPlayer->m_f32SlashDurations[1], 0.3f);
    EXPECT_FLOAT_EQ(pPlayer->m_f32SlashDurations[2], 0.4f);
    EXPECT_FLOAT_EQ(pPlayer->m_f32SlashDurations[3], 0.5f);
}

TEST_F(PlayerTest, WithoutTheSlashSetsASlashEndsOnTheNextFrame)
{
    // A figure of 10 has no sets 10 to 13, so all four slash durations stay 0.
    MakeFigure(10);
    CPlayer& player = LoadPlayer();
    for (float fDuration : player.m_f32SlashDurations)
    {
        EXPECT_EQ(fDuration, 0.0f);
    }
    Frame({ACTION_ATTACK_SWORD});
    // The first frame adds the slash bit on top of standing.
    EXPECT_EQ(player.m_u32State, PLAYER_STAND | PLAYER_SLASH);
    Frame();
    // With a duration of 0 the slash timer runs out at once, so the next frame clears the bit and
    // leaves the timer at 0.
    EXPECT_EQ(player.m_u32State, PLAYER_STAND);
    EXPECT_EQ(player.m_f32SlashTimer, 0.0f);
}

// The message ends with the token the buffer stands on: the emitter name for shuriken and slash,
// but for slash_damage the damage value "1" that follows the bad index 9.
TEST_F(PlayerDeathTest, AnIndexOfFourOrMoreEndsTheProgramWithThePlace)
{
    const struct
    {
        const char* keywords;
        const char* message;
    } cases[] = {
        {"shuriken 4 star-0",
         "CPlayer::ParseKeywords - Invalid Shuriken Index: File : Scripts/Players.qs\nBuffer: star-0"},
        {"slash 4 wave", "CPlayer::ParseKeywords - Invalid Slash Index: File : Scripts/Players.qs\nBuffer: wave"},
        {"slash_damage 9 1",
         "CPlayer::ParseKeywords - Invalid Slash Damage Index: File : Scripts/Players.qs\nBuffer: 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keywords);
        // Each case runs in a child process that must exit with 255 and print text matching the
        // message.
        EXPECT_EXIT(Read(c.keywords), testing::ExitedWithCode(255), c.message);
    }
}

TEST_F(PlayerDeathTest, AMissingStarEmitterOrMeshEndsTheProgram)
{
    MakeFigure(14);
    // Shuriken 2 is skipped, so the check names the missing index and the player.
    EXPECT_EXIT(ReadBlock("AnimatedMesh figure shuriken 0 star-0 shuriken 1 star-1 shuriken 3 star-3"),
                testing::ExitedWithCode(255), "Shuriken 2 was assigned to the player Zandrel");
    // Without the AnimatedMesh keyword the display object's own verification ends the program.
    EXPECT_EXIT(ReadBlock("shuriken 0 star-0 shuriken 1 star-1 shuriken 2 star-2 shuriken 3 star-3"),
                testing::ExitedWithCode(255),
                "CDisplayObject3D::VerifyParsedData - \"Zandrel\" was not assigned a mesh");
}
} // namespace

// The demo's particle systems and effects from the staged run folder: they
// load, use every initializer and effector class between them, and three of
// them play side by side; frames of it are saved to look at.

#include "ParticlePassFixture.h"

#include "core/PackedFile.h"
#include "graphics/MeshLighting.h"
#include "particles/Effect.h"
#include "particles/PEffector.h"
#include "particles/PInitializer.h"
#include "platform/win32/PathResolver.h"

#include <fstream>
#include <set>
#include <typeinfo>

namespace
{
class DemoEffectsTest : public ParticlePassFixture
{
protected:
    void SetUpOnDisplay() override
    {
        ParticlePassFixture::SetUpOnDisplay();
        const std::filesystem::path runDir(GAME_RUN_DIR);
        std::filesystem::copy(runDir / "Scripts", "Scripts", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(runDir / "Graphics.zip", "Graphics.zip");
        FlushPathCache();
        g_GraphicsPack.Open(g_GraphicsPackName);
        LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
        LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry);
        LoadAssetFile<CEffect>("Scripts/EffectSystems.qs", g_AssetRegistry);
    }

    void TearDown() override
    {
        FlushPathCache();
        ParticlePassFixture::TearDown();
    }

    // Pixels of the frame between the two columns that differ from the
    // background.
    u32 LitPixels(u32 u32Left, u32 u32Right) const
    {
        u32 u32Count = 0;
        for (u32 y = 0; y < HEIGHT; ++y)
        {
            for (u32 x = u32Left; x < u32Right; ++x)
            {
                u32Count += Pixel(x, y) != BACKGROUND ? 1u : 0u;
            }
        }
        return u32Count;
    }
};

TEST_F(DemoEffectsTest, TheDemoUsesEveryClassAndBothKindsOfEffect)
{
    std::vector<CParticleSystem*> systems;
    CollectAssets<CParticleSystem>(g_AssetRegistry, systems, true);
    std::set<std::string> classes;
    for (CParticleSystem* pSystem : systems)
    {
        for (CPInitializer* pInitializer : pSystem->m_Initializers)
        {
            classes.insert(typeid(*pInitializer).name());
        }
        for (CPEffector* pEffector : pSystem->m_Effectors)
        {
            classes.insert(typeid(*pEffector).name());
        }
    }
    EXPECT_EQ(classes.size(), 12u);
    EXPECT_GE(systems.size(), 8u);
    std::vector<CEffect*> effects;
    CollectAssets<CEffect>(g_AssetRegistry, effects, true);
    EXPECT_GE(effects.size(), 10u);
    u32 u32Lit = 0;
    for (CEffect* pEffect : effects)
    {
        EXPECT_FALSE(pEffect->m_ParticleSystems.empty()) << pEffect->m_Name;
        u32Lit += pEffect->m_bHasLight ? 1u : 0u;
    }
    EXPECT_GE(u32Lit, 2u);
    EXPECT_LT(u32Lit, effects.size());
}

// Every effect light shares the range and fade of the last effect file read
// with a light, so each such file alone must leave a fade that still lights a
// figure as far away as the boss stands from the player: one steep fade
// anywhere would darken every effect light, whichever file came last.
TEST_F(DemoEffectsTest, EveryEffectLightStillShowsAHundredUnitsAway)
{
    std::vector<CEffect*> effects;
    CollectAssets<CEffect>(g_AssetRegistry, effects, true);
    std::vector<std::string> lit;
    for (CEffect* pEffect : effects)
    {
        if (pEffect->m_bHasLight)
        {
            lit.push_back(pEffect->m_Name);
        }
    }
    ASSERT_FALSE(lit.empty());
    for (const std::string& name : lit)
    {
        std::ofstream("Scripts/one-light.qs") << "EffectSystem alone-" << name << " " << name << ".effect\n";
        FlushPathCache();
        LoadAssetFile<CEffect>("Scripts/one-light.qs", g_AssetRegistry);
        ASSERT_NE(Find<CEffect>(("alone-" + name).c_str()), nullptr) << name;
        const float fFade = 1.0f / (1.0f + g_EffectLight.Attenuation1 * 100.0f);
        EXPECT_GE(fFade, 0.4f) << name;
    }
}

TEST_F(DemoEffectsTest, ThreeEffectsPlaySideBySide)
{
    // Campfire on the left, magic in the middle, an explosion on the right,
    // 10 units in front of the camera and a little below its height.
    const char* const names[] = {"campfire", "magic", "explosion"};
    const float fX[] = {-4.0f, 0.0f, 4.0f};
    CEffect effects[3];
    for (int i = 0; i < 3; ++i)
    {
        CEffect* pRegistered = Find<CEffect>(names[i]);
        ASSERT_NE(pRegistered, nullptr) << names[i];
        effects[i] = *pRegistered;
        effects[i].Reset();
        D3DXMATRIX place;
        D3DXMatrixTranslation(&place, fX[i], -1.5f, 10.0f);
        effects[i].SetTransform(place);
        effects[i].Play();
    }
    g_GameDelta = 1.0f / 30.0f;
    for (int iFrame = 1; iFrame <= 45; ++iFrame)
    {
        for (CEffect& effect : effects)
        {
            effect.Update();
        }
        if (iFrame % 15 != 0)
        {
            continue;
        }
        DrawFrame([] {}, [&] {
            for (CEffect& effect : effects)
            {
                effect.Render();
            }
        });
        SaveFrame("effects-" + std::to_string(iFrame));
        // Each third of the screen shows its effect.
        EXPECT_GT(LitPixels(0, 213), 50u) << iFrame;
        EXPECT_GT(LitPixels(213, 426), 50u) << iFrame;
        if (iFrame < 30)
        {
            EXPECT_GT(LitPixels(426, 640), 50u) << iFrame;
        }
    }
}
} // namespace

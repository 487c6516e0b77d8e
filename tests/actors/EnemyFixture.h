#pragma once
// Enemy templates read from script text as the game reads "Scripts/Enemies.qs",
// on the projectile fixture's level (a straight path, no gravity unless a
// test sets it). The figure "figure" is a G-box mesh that was never built:
// it draws nothing and its burst has no boxes, which is all the rules need.
// Copies are put into the level as a spawn point puts them.

#include "ProjectileFixture.h"

#include "actors/ActorHooks.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "graphics/GBoxMesh.h"
#include "sound/Sound3D.h"

#include <string>

class EnemyFixture : public ProjectileFixture
{
protected:
    void SetUp() override
    {
        ProjectileFixture::SetUp();
        CGBoxMesh* pFigure = new CGBoxMesh;
        pFigure->m_Name = "figure";
        g_AssetRegistry.AddAsset(pFigure);
        CSound3D* pSound = new CSound3D;
        pSound->m_Name = "ping";
        g_AssetRegistry.AddAsset(pSound);
    }

    void LoadEnemies(const std::string& text) { LoadScript<CEnemy>(m_Folder, "Scripts/Enemies.qs", text); }

    // A template of that body on the figure, read alone.
    CEnemy* Template(const std::string& name, const std::string& body)
    {
        LoadEnemies("Enemy " + name + " { asset_type level GBoxMesh figure " + body + " }\n");
        return Find<CEnemy>(name.c_str());
    }

    // The copy made, reset, placed at (s, y) on the path, grown and put in
    // the level, as a spawn point does it.
    void Spawn(CEnemy& copy, CEnemy& source, float s, float y, bool bAirborne = false)
    {
        source.CopyFrom(copy);
        copy.ResetFrom(source);
        Place(copy, s, y, bAirborne);
        copy.m_f32TargetScale = source.m_fScale;
        copy.UpdateWorldMatrix();
        m_Level.AddObject(&copy);
    }

    SavedValue<ActorHooks> m_SavedActorHooks{g_ActorHooks};
};

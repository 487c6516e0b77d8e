#pragma once
// What the actors tell the ui above them, through one record: a boss was
// hit. The game fills the record in at start-up (app/UpwardHooks.cpp); until
// then nothing is told. It also holds a listener that nothing in the game
// fills in: a test counts through it what a run brings out.

class CEnemy;

struct ActorHooks
{
    // A boss was hit: the boss bar shows it.
    void (*m_pSetBoss)(CEnemy& boss) = [](CEnemy&) {};
    // A copy of the template came into the level: a spawn point's enemy, a
    // thrower's held enemy, a snake's sections.
    void (*m_pSpawned)(const CEnemy& enemyTemplate) = [](const CEnemy&) {};
};

extern ActorHooks g_ActorHooks;

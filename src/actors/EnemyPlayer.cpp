// What an enemy reads of the player.

#include "actors/Enemy.h"

f32 PlayerSlashDamage(const CLevelObject& player)
{
    (void)player;
    return 0.0f;
}

u32 PlayerShurikenKind(const CLevelObject& player)
{
    (void)player;
    return 0;
}

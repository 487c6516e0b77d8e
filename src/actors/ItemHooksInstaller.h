#pragma once
// Joins items (world) to the player (actors): an item's points go to the
// player's score. Installed
// before the entry point runs; tests that replace the hooks call it again.

void InstallItemHooks();

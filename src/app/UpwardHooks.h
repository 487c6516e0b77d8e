#pragma once
// The calls that go up the layers, from the world, the actors and the ui to
// the layers above them and from any layer to the game itself, go through
// four hook records, each declared by the layer that asks:
//
//     core/CurrentGame.h   g_CurrentGameHooks  a pending menu, the scripted pause
//     world/WorldHooks.h   g_WorldHooks        the player camera, spawn points,
//                                              the player's score, menus, the HUD
//     actors/ActorHooks.h  g_ActorHooks        a boss hit for the HUD
//     ui/MenuGameHooks.h   g_MenuGameHooks     a level switch, a display mode
//
// Until they are installed every call does nothing and a call that makes or
// finds something gives null. The game installs them all at its start-up
// (UpwardHooks.cpp says what each one does); tests that need them install
// them too.
//
// The core's own call-backs are set by the units that answer them: a fatal
// error's release (app/FatalErrorRelease.cpp), the configuration's binding
// names (input/ConfigBindingNames.cpp) and its live display mode
// (display/Display.cpp).

void InstallUpwardHooks();

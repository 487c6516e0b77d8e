// The engine globals, built before every other static object of the program
// and in this order, so that exit tears them down in the reverse order and
// the game object last of all: by then everything it would release is gone,
// and its exit-time release finds nothing left to do.
//
// The priorities put these initialisers ahead of those of every other unit,
// whatever the link order; within the list, each global registers its
// destructor as it is built.

#include "actors/DebugCamera.h"
#include "actors/PlayerCamera.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/Config.h"
#include "core/Log.h"
#include "core/Timer.h"
#include "display/Display.h"
#include "graphics/Cursor.h"
#include "graphics/ShadowMap.h"
#include "input/Input.h"
#include "sound/Music.h"

#define ENGINE_GLOBAL(order) __attribute__((init_priority(100 + (order))))

ENGINE_GLOBAL(1) constinit CGame g_Game;
ENGINE_GLOBAL(2) CInput g_Input;
ENGINE_GLOBAL(3) CMusic g_Music;
ENGINE_GLOBAL(4) constinit CDisplay g_Display;
ENGINE_GLOBAL(5) constinit CCursor g_Cursor;
ENGINE_GLOBAL(6) constinit CTimer g_Timer;
ENGINE_GLOBAL(7) CConfig g_Config;
ENGINE_GLOBAL(8) CLog g_Log;
ENGINE_GLOBAL(9) CAssetRegistry g_AssetRegistry;
ENGINE_GLOBAL(12) CShadowMap g_ShadowMap;
ENGINE_GLOBAL(13) CDebugCamera g_DebugCamera;
ENGINE_GLOBAL(14) CPlayerCamera g_PlayerCamera;

#undef ENGINE_GLOBAL

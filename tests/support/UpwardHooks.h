#pragma once
// The game's upward hooks, installed for as long as the object lives, as the
// game installs them at its start-up; every record is put back as it was
// after it, so that later tests in the process find the records as they
// found them.

#include "actors/ActorHooks.h"
#include "app/UpwardHooks.h"
#include "core/CurrentGame.h"
#include "support/SavedValue.h"
#include "ui/MenuGameHooks.h"
#include "world/WorldHooks.h"

class CInstalledUpwardHooks
{
public:
    CInstalledUpwardHooks() { InstallUpwardHooks(); }

private:
    SavedValue<CurrentGameHooks> m_SavedGameHooks{g_CurrentGameHooks};
    SavedValue<WorldHooks> m_SavedWorldHooks{g_WorldHooks};
    SavedValue<ActorHooks> m_SavedActorHooks{g_ActorHooks};
    SavedValue<MenuGameHooks> m_SavedMenuGameHooks{g_MenuGameHooks};
};

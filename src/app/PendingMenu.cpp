#include "app/PendingMenu.h"

#include "core/CurrentGame.h"
#include "core/Log.h"

namespace
{
std::string s_PendingMenu;
} // namespace

void SetPendingMenu(const char* pName)
{
    s_PendingMenu = pName;
    // The death is the only caller so far, and its entry is the trace of
    // what the game would have shown.
    const std::string message = "menu \"" + s_PendingMenu + "\" (stand-in)";
    g_Log.Write("CPlayer::Die", message.c_str(), 0);
}

const std::string& GetPendingMenu()
{
    return s_PendingMenu;
}

void ClearPendingMenu()
{
    s_PendingMenu.clear();
}

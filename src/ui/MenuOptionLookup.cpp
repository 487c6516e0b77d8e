/*
 * Reads a menu name and then an option name from the buffer, in that order, and returns the menu's
 * option of that name; a null result never reaches the return.
 */
#include "ui/MenuOptionLookup.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "ui/Menu.h"

#include <string>

CMenuOption* ReadMenuOption(CDataBuffer& buffer, const char* pMissingMessage)
{
    CMenu* pMenu = nullptr;
    FindAsset<CMenu>(g_AssetRegistry, buffer.GetString(), pMenu, true);
    const std::string optionName = buffer.GetString();
    // The name is held in a std::string so that the pointer handed to FindOption stays valid
    // during the look-up.
    CMenuOption* pOption = pMenu->FindOption(optionName.c_str());
    if (!pOption)
    {
        FatalError(pMissingMessage, buffer.GetErrorInfo());
    }
    return pOption;
}

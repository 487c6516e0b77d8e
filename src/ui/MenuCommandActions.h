/*
 * Declares the action functions that the command table pairs with names. Each receives the option
 * it serves and a MenuCallKind value, and hands nothing back to its caller.
 */
#pragma once
// The actions of the command table, one per command, in table order.

#include "core/Types.h"

class CMenuOption;

void GoToMenu(CMenuOption* pOption, u32 u32Kind);
void GoBack(CMenuOption* pOption, u32 u32Kind);
void StartGame(CMenuOption* pOption, u32 u32Kind);
void LoadLevel(CMenuOption* pOption, u32 u32Kind);
void CloseApp(CMenuOption* pOption, u32 u32Kind);
void SetPlayerShuriken(CMenuOption* pOption, u32 u32Kind);
void ChooseInputDevice(CMenuOption* pOption, u32 u32Kind);
void SetInput(CMenuOption* pOption, u32 u32Kind);
void SetDisplayResolution(CMenuOption* pOption, u32 u32Kind);
void SetDisplayVSync(CMenuOption* pOption, u32 u32Kind);
void SetDisplayFullScreen(CMenuOption* pOption, u32 u32Kind);
void ApplyDisplayMode(CMenuOption* pOption, u32 u32Kind);

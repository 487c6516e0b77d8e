#pragma once
// The "<menu name> <option name>" that events and triggers use to reach an
// option of a menu: the menu is a fatal look-up; an option the menu does
// not have ends the program with the caller's message.

class CDataBuffer;
class CMenuOption;

// pMissingMessage has one %s, for the reader's position.
CMenuOption* ReadMenuOption(CDataBuffer& buffer, const char* pMissingMessage);

// The Linux entry point hands over to the game's own, which reads no command
// line: the instance is the process itself and the window opens normally.

#include "app/WinMain.h"
#include "platform/win32/Window.h"

int main()
{
    return WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
}

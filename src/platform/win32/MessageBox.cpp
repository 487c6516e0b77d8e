/*
 * Shows message boxes through SDL, limited to an OK or an OK/Cancel choice with an error or
 * information icon. MessageBoxA first checks where stderr points; a pipe or regular file skips the
 * box and returns IDOK. Otherwise ShowBox attaches the box to the given window, or to the first
 * window when none is given.
 */
#include "platform/win32/MessageBox.h"

#include "platform/win32/WindowRecord.h"
#include "platform/win32/private/SdlWindow.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
int ShowBox(HWND hWnd, const char* text, const char* caption, UINT type)
{
    const SDL_MessageBoxButtonData okOnly[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    const SDL_MessageBoxButtonData okCancel[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"},
    };
    // Only the low four button-type bits are compared; any type other than MB_OKCANCEL gets the
    // single OK button.
    const bool bOkCancel = (type & 0x0Fu) == MB_OKCANCEL;
    SDL_MessageBoxData box = {};
    box.flags = (type & MB_ICONHAND) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    box.window = GetSdlWindow(hWnd ? hWnd : GetWindowAt(0));
    box.title = caption ? caption : "";
    box.message = text ? text : "";
    box.numbuttons = bOkCancel ? 2 : 1;
    box.buttons = bOkCancel ? okCancel : okOnly;
    int nButton = IDOK;
    // A box that cannot be shown (no desktop at all) counts as confirmed.
    if (SDL_ShowMessageBox(&box, &nButton) != 0 || nButton < 0)
    {
        return IDOK;
    }
    return nButton;
}
} // namespace

bool CanShowMessageBox(int nErrorDescriptor)
{
    struct stat info;
    if (fstat(nErrorDescriptor, &info) != 0)
    {
        // If stderr cannot be examined, the box is still shown.
        return true;
    }
    return !S_ISFIFO(info.st_mode) && !S_ISREG(info.st_mode);
}

int MessageBoxA(HWND hWnd, const char* text, const char* caption, UINT type)
{
    if (!CanShowMessageBox(STDERR_FILENO))
    {
        return IDOK;
    }
    return ShowBox(hWnd, text, caption, type);
}

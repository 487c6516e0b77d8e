#include "core/FatalError.h"

#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr int FATAL_MESSAGE_SIZE = 512;

// Constant-initialised, so that the game may install its own from a static
// initialiser, whatever order the units run them in.
void (*s_pfnRelease)() = nullptr;
const std::string* s_pCaption = nullptr;
void (*s_pfnHandler)(const char*) = nullptr;
} // namespace

void SetFatalErrorRelease(void (*pfnRelease)())
{
    s_pfnRelease = pfnRelease;
}

void SetFatalErrorCaption(const std::string* pCaption)
{
    s_pCaption = pCaption;
}

void SetFatalErrorHandler(void (*pfnHandler)(const char* message))
{
    s_pfnHandler = pfnHandler;
}

void FatalError(const char* format, ...)
{
    char message[FATAL_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);

    if (s_pfnHandler)
    {
        s_pfnHandler(message);
    }

    // Released first, so that the configuration is saved and full screen is
    // left before anything waits on the user.
    if (s_pfnRelease)
    {
        s_pfnRelease();
    }

    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    MessageBoxA(g_hWnd, message, s_pCaption ? s_pCaption->c_str() : "", MB_OKCANCEL | MB_ICONHAND);

    fcloseall();
    std::exit(-1);
}

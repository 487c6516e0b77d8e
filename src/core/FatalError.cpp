#include "core/FatalError.h"

#include "platform/win32/MessageBox.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int FATAL_MESSAGE_SIZE = 512;

void (*s_pfnRelease)() = nullptr;
void (*s_pfnHandler)(const char*) = nullptr;
} // namespace

const char* g_WindowTitle = "";

void SetFatalErrorRelease(void (*pfnRelease)())
{
    s_pfnRelease = pfnRelease;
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

    // Released first so that the configuration is saved and full screen is
    // left before anything waits on the user.
    if (s_pfnRelease)
    {
        s_pfnRelease();
    }

    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    MessageBoxA(nullptr, message, g_WindowTitle, MB_OKCANCEL | MB_ICONHAND);

    fcloseall();
    std::exit(-1);
}

#pragma once
// The way out of an error the game cannot go on from: a script or data error,
// or a missing resource without which nothing works.

// Formats like printf (the message is cut to 511 characters), releases the
// game, writes the message to stderr, shows it in a message box titled with
// the window title where that cannot block, and exits with status -1.
[[noreturn]] void FatalError(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The game object registers how it is released before the process ends.
void SetFatalErrorRelease(void (*pfnRelease)());

// Test seam: a handler that takes over after the message is formatted. It must
// not return (fuzz targets throw from it to go on with the next input).
void SetFatalErrorHandler(void (*pfnHandler)(const char* message));

// The title of the main window, used as the message box's caption.
extern const char* g_WindowTitle;

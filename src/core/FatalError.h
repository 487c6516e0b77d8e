#pragma once
// The way out of an error the game cannot go on from: a script or data error,
// or a missing resource without which nothing works.

// Formats like printf (the message is cut to 511 characters), shrinks a
// full-screen window out of the way, releases the game (the configuration is
// saved, devices and assets let go), writes the message to stderr, shows it
// in a message box titled with the window title where that cannot block, and
// exits with status -1.
[[noreturn]] void FatalError(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Test seam: replaces what is released before the process ends (null: the
// game itself again).
void SetFatalErrorRelease(void (*pfnRelease)());

// Test seam: a handler that takes over after the message is formatted. It must
// not return (fuzz targets throw from it to go on with the next input).
void SetFatalErrorHandler(void (*pfnHandler)(const char* message));

#pragma once
// The way out of an error the game cannot go on from: a script or data error,
// or a missing resource without which nothing works.

#include <string>

// Formats like printf (the message is cut to 511 characters), runs what the
// game installed as its release (a full-screen window shrinks out of the way,
// the configuration is saved, devices and assets are let go), writes the
// message to stderr, shows it in a message box titled with the installed
// caption where that cannot block, and exits with status -1.
[[noreturn]] void FatalError(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// What is released before the process ends (null: nothing). The game installs
// its own release before the entry point runs; tests put theirs in its place.
void SetFatalErrorRelease(void (*pfnRelease)());

// The message box's caption: the string is read when the error happens, so
// that it may still change after it is installed (null: no caption).
void SetFatalErrorCaption(const std::string* pCaption);

// Test seam: a handler that takes over after the message is formatted. It must
// not return (fuzz targets throw from it to go on with the next input).
void SetFatalErrorHandler(void (*pfnHandler)(const char* message));

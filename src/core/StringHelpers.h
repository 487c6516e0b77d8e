#pragma once
// String and file helpers shared by the engine.

#include <string>

// Replaces every occurrence of the pattern; an empty pattern changes nothing.
void ReplaceAll(std::string& text, const char* pattern, const char* replacement);

// Conversions between the system's narrow code page and wide strings.
std::wstring ToWideString(const std::string& text);
std::string ToNarrowString(const std::wstring& text);

// Whether the file can be opened for reading; false for a null pointer.
bool FileExists(const std::string* path);
bool FileExistsW(const std::wstring& path);

// The whole file's bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Writes the bytes as the whole file: first to a temporary file beside it,
// flushed to the disk, which then takes the file's place, so that a kill or
// a full disk half-way leaves the old file as it was. On failure: false, the
// old file kept, and what went wrong, for the log, in failure.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& failure);

// Formats at most 1023 characters and sends them, with a line break, to the
// debugger output.
void DebugPrintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

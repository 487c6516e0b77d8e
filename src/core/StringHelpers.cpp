/*
 * Text and file helpers: an in-place pattern replacer, and code-page conversions that size the
 * output with one conversion call and fill it with a second. Also existence checks and whole-file
 * reads through the game's path opener, a file replacement that writes and syncs a temporary file
 * and renames it over the target, and a debugger print capped at 1023 characters.
 */
#include "core/StringHelpers.h"

#include "platform/win32/CodePage.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/PathResolver.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr int DEBUG_MESSAGE_SIZE = 1024;
} // namespace

void ReplaceAll(std::string& text, const char* pattern, const char* replacement)
{
    const size_t patternLength = std::strlen(pattern);
    if (patternLength == 0)
    {
        return;
    }
    const size_t replacementLength = std::strlen(replacement);
    // Searching on after the inserted text keeps a replacement that contains
    // the pattern from being replaced again.
    for (size_t position = text.find(pattern); position != std::string::npos;
         position = text.find(pattern, position + replacementLength))
    {
        // Example: text "a", pattern "a" and replacement "aa" gives "aa" at position 0, and the
        // next search starts at 2, past the end, so the loop stops.
        text.replace(position, patternLength, replacement);
    }
}

std::wstring ToWideString(const std::string& text)
{
    if (text.empty())
    {
        return std::wstring();
    }
    const int inputLength = static_cast<int>(text.size());
    // A first call with no output buffer returns the count of wide characters needed; zero on
    // failure, which leaves the result empty.
    const int wideLength = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), inputLength, nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    if (wideLength > 0)
    {
        MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), inputLength, wide.data(), wideLength);
    }
    return wide;
}

std::string ToNarrowString(const std::wstring& text)
{
    if (text.empty())
    {
        return std::string();
    }
    const int inputLength = static_cast<int>(text.size());
    // Same two-call sizing as ToWideString, with no default character.
    const int narrowLength =
        WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, text.data(), inputLength, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(narrowLength), '\0');
    if (narrowLength > 0)
    {
        WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, text.data(), inputLength, narrow.data(), narrowLength,
                            nullptr, nullptr);
    }
    return narrow;
}

bool FileExists(const std::string* path)
{
    if (!path)
    {
        return false;
    }
    FILE* pFile = OpenFile(*path, "r");
    if (!pFile)
    {
        return false;
    }
    std::fclose(pFile);
    return true;
}

bool FileExistsW(const std::wstring& path)
{
    const std::string narrowPath = ToNarrowString(path);
    return FileExists(&narrowPath);
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    FILE* pFile = OpenFile(path, "rb");
    if (!pFile)
    {
        return false;
    }
    // Cleared only after the open succeeds, so a file that cannot be opened leaves the caller's
    // bytes untouched.
    bytes.clear();
    char chunk[65536];
    size_t read = 0;
    // fread returns 0 both at the end and on an error; ferror below tells the two apart.
    while ((read = std::fread(chunk, 1, sizeof(chunk), pFile)) > 0)
    {
        bytes.append(chunk, read);
    }
    // A folder opens, but reading it fails.
    const bool bRead = !std::ferror(pFile);
    std::fclose(pFile);
    return bRead;
}

namespace
{
// Writes the bytes to a new file and makes sure they reached the disk: some
// file systems report a full disk only when the data is flushed or synced.
// The step that failed (errno tells why), or null.
const char* WriteWholeFile(const std::string& path, const std::string& bytes)
{
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile)
    {
        return "fopen";
    }
    const char* pFailedStep = nullptr;
    if (std::fwrite(bytes.data(), 1, bytes.size(), pFile) != bytes.size() || std::fflush(pFile) != 0)
    {
        pFailedStep = "fwrite";
    }
    else if (fsync(fileno(pFile)) != 0)
    {
        pFailedStep = "fsync";
    }
    // Saved before fclose, which may set errno itself, so the caller sees why the earlier step
    // failed.
    const int nError = errno;
    // A failed close is reported only when nothing failed before it, and then its own errno
    // stands.
    if (std::fclose(pFile) != 0 && !pFailedStep)
    {
        return "fclose";
    }
    errno = nError;
    return pFailedStep;
}
} // namespace

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& failure)
{
    const std::string target = ResolvePathForWrite(path);
    const std::string temporary = target + ".tmp";
    const char* pFailedStep = WriteWholeFile(temporary, bytes);
    // The target is replaced only by a temporary file that was fully written and synced.
    if (!pFailedStep && std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        pFailedStep = "rename";
    }
    if (!pFailedStep)
    {
        return true;
    }
    // Taken before remove, which may change errno.
    const int nError = errno;
    std::remove(temporary.c_str());
    // For example: Error in fsync of "save.dat.tmp": <reason>; "save.dat" is left as it was.
    failure = std::string("Error in ") + pFailedStep + " of \"" + temporary + "\": " + std::strerror(nError) + "; \"" +
              target + "\" is left as it was";
    return false;
}

void DebugPrintf(const char* format, ...)
{
    // Room for the line break and the NUL after the 1023 characters.
    char message[DEBUG_MESSAGE_SIZE + 1];
    va_list args;
    va_start(args, format);
    // At most 1023 characters and a NUL are written, so the strcat below always has room in the
    // buffer.
    std::vsnprintf(message, DEBUG_MESSAGE_SIZE, format, args);
    va_end(args);
    std::strcat(message, "\n");
    OutputDebugStringA(message);
}

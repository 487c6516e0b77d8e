#pragma once
// The log of failed device and operating-system calls ("log.txt"). The file
// is opened for each entry and closed after it, so that every entry reaches
// the disk even when the process dies right after.

#include "core/StdInterface.h"
#include "platform/win32/WinTypes.h"

#include <string>

class CLog : public CStdInterface
{
public:
    CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;
    ~CLog() = default;

    // Empties the file and writes its first line; false when the log is
    // already open or the file cannot be written (logging then stays off).
    bool Open(const char* fileName);

    // Appends one entry; a non-zero result adds a line with its value. False
    // when logging is off or the file cannot be opened.
    bool Write(const char* function, const char* message, HRESULT result);
    // Writes the entry only when the result is a failure: drawing code logs
    // each call this way and goes on. True when the call worked, for the
    // callers that stop at the first failure.
    bool WriteIfFailed(const char* function, const char* message, HRESULT result)
    {
        if (FAILED(result))
        {
            Write(function, message, result);
            return false;
        }
        return true;
    }

    bool Release() override;
    bool Clear() override;

    std::string m_strFileName;
};

extern CLog g_Log;

/*
 * Appends timestamped entries to the file named at Open, opening and closing it around each write;
 * m_bInit gates Write and stops a second Open, and Release only lowers the flags.
 */
#include "core/Log.h"

#include "platform/win32/LocalTime.h"
#include "platform/win32/PathResolver.h"

#include <cstdio>

// g_Log is built with the other engine globals, in their order (app/EngineGlobals.cpp).

CLog::CLog()
{
    CLog::Clear();
}

bool CLog::Open(const char* fileName)
{
    if (m_bInit)
    {
        return false;
    }
    // On a failed open below, the name stays stored but m_bInit is not set here, so Write keeps
    // returning false.
    CLog::Clear();
    m_strFileName = fileName;

    FILE* pFile = OpenFile(m_strFileName, "w");
    if (!pFile)
    {
        return false;
    }
    char time[LOCAL_TIME_STRING_SIZE];
    GetLocalTimeString(time);
    std::fprintf(pFile, "[%s] Logging started\n\n", time);
    std::fclose(pFile);

    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CLog::Write(const char* function, const char* message, HRESULT result)
{
    if (!m_bInit)
    {
        return false;
    }
    FILE* pFile = OpenFile(m_strFileName, "a");
    if (!pFile)
    {
        return false;
    }
    char time[LOCAL_TIME_STRING_SIZE];
    GetLocalTimeString(time);
    std::fprintf(pFile, "[%s] <%s> %s\n", time, function, message);
    // Only a failed call carries a code worth a line; success codes of 0 do not.
    if (result != 0)
    {
        // The code goes on its own indented line; the "\n\n" below then ends every entry with a
        // blank line either way.
        std::fprintf(pFile, "           Hresult: %d", static_cast<int>(result));
    }
    std::fputs("\n\n", pFile);
    std::fclose(pFile);
    return true;
}

bool CLog::Release()
{
    if (m_bInit)
    {
        m_bInit = false;
        m_bReady = false;
    }
    // Returns false even when it has just closed the log.
    return false;
}

bool CLog::Clear()
{
    m_strFileName.clear();
    return CStdInterface::Clear();
}

#include "app/FrameClock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

namespace
{
// A frame of a sanitizer build drawn in software on a core shared with
// other busy processes can take seconds, and a level's loading within a
// frame many: a stop that takes longer than this has gone wrong.
constexpr auto FRAME_TIMEOUT = std::chrono::seconds(120);

// The sanitizer's runtime wants to be the first library of the process;
// the clock comes before it, and it is told that this is meant.
std::vector<std::string> WithAsanOrderAllowed(std::vector<std::string> environment)
{
    const std::string prefix = "ASAN_OPTIONS=";
    for (std::string& variable : environment)
    {
        if (variable.rfind(prefix, 0) == 0)
        {
            variable += ":verify_asan_link_order=0";
            return environment;
        }
    }
    environment.push_back(prefix + "verify_asan_link_order=0");
    return environment;
}

void Replace(std::vector<std::string>& environment, const std::string& name, const std::string& value)
{
    const std::string prefix = name + "=";
    for (std::string& variable : environment)
    {
        if (variable.rfind(prefix, 0) == 0)
        {
            variable = prefix + value;
            return;
        }
    }
    environment.push_back(prefix + value);
}
} // namespace

CFrameClock::CFrameClock()
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0)
    {
        m_nTest = fds[0];
        m_nGame = fds[1];
    }
}

CFrameClock::~CFrameClock()
{
    Release();
    if (m_nGame >= 0)
    {
        close(m_nGame);
    }
}

std::string CFrameClock::Library()
{
    return std::filesystem::exists(FRAME_CLOCK_LIBRARY) ? FRAME_CLOCK_LIBRARY : std::string();
}

std::vector<std::string> CFrameClock::Environment(std::vector<std::string> environment) const
{
    environment = WithAsanOrderAllowed(std::move(environment));
    Replace(environment, "LD_PRELOAD", Library());
    Replace(environment, "FRAME_CLOCK_FD", std::to_string(m_nGame));
    Replace(environment, "FRAME_CLOCK_STEP_MS", std::to_string(FRAME_MS));
    return environment;
}

void CFrameClock::GameStarted()
{
    // Once only the game holds its end, the game's going shows here as the
    // socket's end.
    if (m_nGame >= 0)
    {
        close(m_nGame);
        m_nGame = -1;
    }
}

bool CFrameClock::ReadPresented()
{
    std::uint32_t u32Presented = 0;
    char* pBytes = reinterpret_cast<char*>(&u32Presented);
    size_t uLeft = sizeof(u32Presented);
    const auto deadline = std::chrono::steady_clock::now() + FRAME_TIMEOUT;
    while (uLeft > 0 && m_nTest >= 0)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        pollfd entry = {m_nTest, POLLIN, 0};
        const int nReady = poll(&entry, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (nReady < 0 && errno == EINTR)
        {
            continue;
        }
        if (nReady <= 0)
        {
            break; // not in time
        }
        const ssize_t nRead = read(m_nTest, pBytes, uLeft);
        if (nRead < 0 && errno == EINTR)
        {
            continue;
        }
        if (nRead <= 0)
        {
            break; // the game has ended
        }
        pBytes += nRead;
        uLeft -= static_cast<size_t>(nRead);
    }
    if (uLeft > 0)
    {
        Release();
        return false;
    }
    m_u32Presented = u32Presented;
    return true;
}

bool CFrameClock::WaitForFirstFrame()
{
    return ReadPresented();
}

bool CFrameClock::Run(int nFrames)
{
    if (m_nTest < 0)
    {
        return false;
    }
    if (nFrames <= 0)
    {
        return true;
    }
    const std::uint32_t u32StopAt = m_u32Presented + static_cast<std::uint32_t>(nFrames);
    if (send(m_nTest, &u32StopAt, sizeof(u32StopAt), MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof(u32StopAt)))
    {
        Release();
        return false;
    }
    return ReadPresented() && m_u32Presented == u32StopAt;
}

int CFrameClock::FramesFor(std::chrono::milliseconds duration)
{
    return static_cast<int>((duration.count() + FRAME_MS - 1) / FRAME_MS);
}

void CFrameClock::Release()
{
    if (m_nTest >= 0)
    {
        close(m_nTest);
        m_nTest = -1;
    }
}

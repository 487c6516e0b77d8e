/*
 * Waits in the constructor for an exclusive flock on one shared file in the temporary folder, and
 * lets it go in the destructor.
 */
#include "app/RealClockTurn.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

CRealClockTurn::CRealClockTurn()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
    {
        return;
    }
    const std::string path = (folder / "game-tests-real-clock.lock").string();
    m_nFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_nFd < 0)
    {
        return;
    }
    // A signal cutting the wait short starts it again; any other error ends the wait.
    while (flock(m_nFd, LOCK_EX) != 0 && errno == EINTR)
    {
    }
}

CRealClockTurn::~CRealClockTurn()
{
    if (m_nFd >= 0)
    {
        // Closing lets the lock go.
        close(m_nFd);
    }
}

#include "support/PointerLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace
{
// One lock per display: test runs on different displays do not wait for
// each other.
std::string LockPath()
{
    const char* pDisplay = std::getenv("DISPLAY");
    std::string path = "/tmp/engine-tests-pointer-";
    for (const char* p = pDisplay ? pDisplay : ""; *p; ++p)
    {
        path += (*p == '/') ? '_' : *p;
    }
    return path + ".lock";
}
} // namespace

CPointerLock::CPointerLock()
{
    m_nFd = open(LockPath().c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (m_nFd >= 0)
    {
        while (flock(m_nFd, LOCK_EX) != 0 && errno == EINTR)
        {
            // Interrupted by a signal: wait again.
        }
    }
}

CPointerLock::~CPointerLock()
{
    if (m_nFd >= 0)
    {
        close(m_nFd);
    }
}

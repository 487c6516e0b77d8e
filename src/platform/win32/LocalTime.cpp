#include "platform/win32/LocalTime.h"

#include <cstdio>
#include <ctime>

void GetLocalTimeString(char (&out)[LOCAL_TIME_STRING_SIZE])
{
    const std::time_t now = std::time(nullptr);
    std::tm local;
    if (!localtime_r(&now, &local) || std::strftime(out, sizeof(out), "%H:%M:%S", &local) == 0)
    {
        // A clock that cannot be read still leaves the buffer in its form.
        std::snprintf(out, sizeof(out), "00:00:00");
    }
}

#include "platform/d3d9/GLDrivers.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
bool IsDriver(const char* pPath)
{
    constexpr const char* SUFFIX = "_dri.so";
    const size_t length = std::strlen(pPath);
    const size_t suffix = std::strlen(SUFFIX);
    return length > suffix && std::strcmp(pPath + length - suffix, SUFFIX) == 0;
}
} // namespace

void KeepGLDriversLoaded()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* pInfo, size_t, void* pDrivers) {
            if (pInfo->dlpi_name && IsDriver(pInfo->dlpi_name))
            {
                static_cast<std::vector<std::string>*>(pDrivers)->emplace_back(pInfo->dlpi_name);
            }
            return 0;
        },
        &drivers);
    // Loaded already, so this only marks them never to be unloaded; the
    // handles are kept by the loader, not by us.
    for (const std::string& driver : drivers)
    {
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

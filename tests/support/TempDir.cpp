/*
 * Creates a uniquely named folder under the system temp directory and makes it the working
 * directory. The destructor restores the old directory and deletes the folder. Each change to the
 * working directory or to the folder's files is followed by a FlushPathCache call.
 */
#include "support/TempDir.h"

#include "platform/win32/PathResolver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

CTempDir::CTempDir()
{
    m_PreviousDirectory = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "enginetest.XXXXXX").string();
    // mkdtemp replaces the six X's in place, which is why pattern is a writable string.
    if (!mkdtemp(pattern.data()))
    {
        throw std::runtime_error("mkdtemp failed");
    }
    m_Path = pattern;
    std::filesystem::current_path(m_Path);
    FlushPathCache();
}

CTempDir::~CTempDir()
{
    // The old directory comes back before the removal, so the folder is no longer the current
    // directory when it is deleted.
    std::filesystem::current_path(m_PreviousDirectory);
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_Path, error);
    FlushPathCache();
}

void CTempDir::WriteFile(const std::string& relativePath, const std::string& bytes) const
{
    const std::filesystem::path path = std::filesystem::path(m_Path) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FlushPathCache();
}

std::string CTempDir::ReadFile(const std::string& relativePath) const
{
    std::ifstream file(std::filesystem::path(m_Path) / relativePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

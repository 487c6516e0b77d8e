#pragma once
// A fresh folder that is the working directory for the life of the object,
// so that the engine's relative paths ("log.txt", "Scripts/...", archives and
// loose files) land in it. The previous working directory comes back after.

#include <string>

class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return m_Path; }

    // Writes the bytes to a path relative to the folder, making sub-folders.
    void WriteFile(const std::string& relativePath, const std::string& bytes) const;
    std::string ReadFile(const std::string& relativePath) const;

private:
    std::string m_Path;
    std::string m_PreviousDirectory;
};

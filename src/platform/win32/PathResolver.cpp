#include "platform/win32/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
// One folder's entries, keyed by their ASCII-lower-cased name. A key can have
// several spellings on a case-sensitive file system; they are kept sorted so
// that the choice among them does not depend on the order readdir gives.
typedef std::unordered_map<std::string, std::vector<std::string>> FolderListing;

// Keyed by the folder's absolute path, so that a change of the working
// directory cannot hand out another folder's names.
std::map<std::string, FolderListing>& PathCache()
{
    static std::map<std::string, FolderListing> s_Cache;
    return s_Cache;
}

// Files are opened from more than one thread at start-up (the sound device
// starts beside the display, and logs when it cannot).
std::mutex& PathCacheMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldName(const std::string& name)
{
    std::string folded(name);
    for (char& c : folded)
    {
        c = FoldAscii(c);
    }
    return folded;
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

// '\' becomes '/' and runs of '/' fold into one.
std::string NormalizeSeparators(const std::string& path)
{
    std::string normalized;
    normalized.reserve(path.size());
    for (char c : path)
    {
        const char separator = (c == '\\') ? '/' : c;
        if (separator == '/' && !normalized.empty() && normalized.back() == '/')
        {
            continue;
        }
        normalized.push_back(separator);
    }
    return normalized;
}

std::string AbsoluteFolder(const std::string& folder)
{
    if (!folder.empty() && folder[0] == '/')
    {
        return folder;
    }
    char cwd[4096];
    if (!getcwd(cwd, sizeof(cwd)))
    {
        return folder;
    }
    return folder.empty() ? std::string(cwd) : std::string(cwd) + "/" + folder;
}

FolderListing ReadFolder(const std::string& absoluteFolder)
{
    FolderListing listing;
    DIR* pDir = opendir(absoluteFolder.c_str());
    if (!pDir)
    {
        return listing;
    }
    while (const dirent* pEntry = readdir(pDir))
    {
        const std::string name(pEntry->d_name);
        if (name != "." && name != "..")
        {
            listing[FoldName(name)].push_back(name);
        }
    }
    closedir(pDir);
    for (auto& entry : listing)
    {
        std::sort(entry.second.begin(), entry.second.end());
    }
    return listing;
}

// The spelling of a name in a listing: the exact one when present, otherwise
// the first that matches ignoring ASCII case; null when none matches.
const std::string* FindInListing(const FolderListing& listing, const std::string& name)
{
    const auto found = listing.find(FoldName(name));
    if (found == listing.end())
    {
        return nullptr;
    }
    for (const std::string& spelling : found->second)
    {
        if (spelling == name)
        {
            return &spelling;
        }
    }
    return &found->second.front();
}

// Looks the name up in the folder's cached listing; a miss re-reads the folder
// once, because the file may have been created since the folder was listed.
bool MatchComponent(const std::string& folder, const std::string& name, std::string& spelling)
{
    const std::string key = AbsoluteFolder(folder);
    const std::lock_guard<std::mutex> lock(PathCacheMutex());
    std::map<std::string, FolderListing>& cache = PathCache();
    auto cached = cache.find(key);
    const bool bFresh = (cached == cache.end());
    if (bFresh)
    {
        cached = cache.emplace(key, ReadFolder(key)).first;
    }

    const std::string* pSpelling = FindInListing(cached->second, name);
    if (!pSpelling && !bFresh)
    {
        cached->second = ReadFolder(key);
        pSpelling = FindInListing(cached->second, name);
    }
    if (!pSpelling)
    {
        return false;
    }
    spelling = *pSpelling;
    return true;
}

std::vector<std::string> SplitComponents(const std::string& normalized)
{
    std::vector<std::string> components;
    size_t start = (!normalized.empty() && normalized[0] == '/') ? 1 : 0;
    while (start < normalized.size())
    {
        size_t end = normalized.find('/', start);
        if (end == std::string::npos)
        {
            end = normalized.size();
        }
        components.push_back(normalized.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
    {
        return name;
    }
    return (folder.back() == '/') ? folder + name : folder + "/" + name;
}

// Matches every component of a normalized path ignoring case; false as soon
// as one has no match.
bool ResolveComponents(const std::string& normalized, std::string& resolved)
{
    std::string current = (!normalized.empty() && normalized[0] == '/') ? "/" : "";
    for (const std::string& component : SplitComponents(normalized))
    {
        // "." and ".." are not listed by the folder but always exist.
        if (component == "." || component == "..")
        {
            current = JoinPath(current, component);
            continue;
        }
        std::string spelling;
        if (!MatchComponent(current, component, spelling))
        {
            return false;
        }
        current = JoinPath(current, spelling);
    }
    resolved = current;
    return true;
}

bool ResolveExisting(const std::string& normalized, std::string& resolved)
{
    if (PathExists(normalized))
    {
        resolved = normalized;
        return true;
    }
    return ResolveComponents(normalized, resolved);
}

// The C library opens a folder for reading as if it were an empty file; the
// game tests files for existence by opening them, so a folder must not open.
bool IsFolder(FILE* pFile)
{
    struct stat info;
    return fstat(fileno(pFile), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsWriteMode(const char* mode)
{
    return std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr;
}
} // namespace

std::string ResolvePath(const std::string& path)
{
    const std::string normalized = NormalizeSeparators(path);
    std::string resolved;
    return ResolveExisting(normalized, resolved) ? resolved : normalized;
}

std::string ResolvePathForWrite(const std::string& path)
{
    const std::string normalized = NormalizeSeparators(path);
    std::string resolved;
    if (ResolveExisting(normalized, resolved))
    {
        return resolved;
    }

    const size_t slash = normalized.rfind('/');
    if (slash == std::string::npos)
    {
        return normalized;
    }
    // The folder part keeps its trailing '/', so that "/name" stays at the root.
    const std::string folder = ResolvePath(normalized.substr(0, slash + 1));
    return JoinPath(folder, normalized.substr(slash + 1));
}

FILE* OpenFile(const std::string& path, const char* mode)
{
    const std::string resolved = IsWriteMode(mode) ? ResolvePathForWrite(path) : ResolvePath(path);
    FILE* pFile = std::fopen(resolved.c_str(), mode);
    if (pFile && IsFolder(pFile))
    {
        std::fclose(pFile);
        errno = EISDIR;
        return nullptr;
    }
    return pFile;
}

void FlushPathCache()
{
    const std::lock_guard<std::mutex> lock(PathCacheMutex());
    PathCache().clear();
}

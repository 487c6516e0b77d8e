/*
 * Implements FindFirstFileA, FindNextFileA and FindClose on top of a POSIX directory listing.
 * FindFirstFileA splits the path at its last slash or backslash and resolves the folder. It then
 * reads every matching entry in one pass, uses stat for each entry's type and size, sorts the
 * entries and returns the first. The FileSearch record behind the handle keeps that sorted list
 * and a cursor. FindNextFileA hands out entries from the cursor until the list runs out, and
 * FindClose deletes the record. Changes made to the folder after FindFirstFileA are not seen by
 * the search.
 */
#include "platform/win32/FileSearch.h"

#include "platform/win32/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// One listed name with the attributes and size that the record reports; a directory keeps size 0.
struct FoundEntry
{
    std::string m_Name;
    DWORD m_dwAttributes;
    std::uint64_t m_u64Size;
};

// A search handle points at one of these; its entries are read once, when
// the search starts.
struct FileSearch
{
    std::vector<FoundEntry> m_Entries;
    // Index of the entry FindNextFileA returns next; FindFirstFileA sets it to 1 because it hands
    // out entry 0 itself.
    size_t m_Next = 0;
};

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Recursive wildcard match: '?' takes exactly one character, and '*' tries each split of the
// remaining name, shortest first. Example: "*.txt" against "A.TXT" fails with the star taking
// nothing, since '.' differs from 'a'. It then matches once the star takes "A", because the
// letters compare after folding.
bool MatchesPattern(const char* pName, const char* pPattern)
{
    if (*pPattern == '\0')
    {
        return *pName == '\0';
    }
    if (*pPattern == '*')
    {
        // Any run of characters, the empty one included.
        for (const char* pRest = pName;; ++pRest)
        {
            if (MatchesPattern(pRest, pPattern + 1))
            {
                return true;
            }
            if (*pRest == '\0')
            {
                return false;
            }
        }
    }
    // A pattern character other than '*' needs one name character, so a name that has run out
    // fails here.
    if (*pName == '\0')
    {
        return false;
    }
    if (*pPattern != '?' && FoldAscii(*pPattern) != FoldAscii(*pName))
    {
        return false;
    }
    return MatchesPattern(pName + 1, pPattern + 1);
}

// Strict weak order for std::sort. The first folded byte that differs decides, compared as
// unsigned. With equal folded prefixes the shorter name comes first, and names that differ only in
// case fall back to plain byte order, so "B" sorts before "b".
bool ComesBefore(const FoundEntry& a, const FoundEntry& b)
{
    const size_t length = std::min(a.m_Name.size(), b.m_Name.size());
    for (size_t i = 0; i < length; ++i)
    {
        const char ca = FoldAscii(a.m_Name[i]);
        const char cb = FoldAscii(b.m_Name[i]);
        if (ca != cb)
        {
            return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
        }
    }
    if (a.m_Name.size() != b.m_Name.size())
    {
        return a.m_Name.size() < b.m_Name.size();
    }
    return a.m_Name < b.m_Name;
}

// If stat fails, the entry is still listed, as a normal file of size 0.
FoundEntry DescribeEntry(const std::string& folder, const char* pName)
{
    FoundEntry entry = {pName, FILE_ATTRIBUTE_NORMAL, 0};
    struct stat info;
    if (stat((folder + "/" + pName).c_str(), &info) == 0)
    {
        if (S_ISDIR(info.st_mode))
        {
            entry.m_dwAttributes = FILE_ATTRIBUTE_DIRECTORY;
        }
        else
        {
            entry.m_u64Size = static_cast<std::uint64_t>(info.st_size);
        }
    }
    return entry;
}

// Returns an empty list when the folder cannot be opened, the same as when nothing matches.
std::vector<FoundEntry> ListMatches(const std::string& folder, const std::string& pattern)
{
    std::vector<FoundEntry> entries;
    DIR* pDir = opendir(folder.c_str());
    if (!pDir)
    {
        return entries;
    }
    while (const dirent* pEntry = readdir(pDir))
    {
        // Longer names would not fit the record.
        if (std::strlen(pEntry->d_name) < MAX_PATH && MatchesPattern(pEntry->d_name, pattern.c_str()))
        {
            entries.push_back(DescribeEntry(folder, pEntry->d_name));
        }
    }
    closedir(pDir);
    std::sort(entries.begin(), entries.end(), ComesBefore);
    return entries;
}

// Zeroes the whole record first, then copies the name with its NUL; this fits because ListMatches
// keeps only names shorter than MAX_PATH. Example: a file of 0x140000000 bytes gives a high part
// of 1 and a low part of 0x40000000.
void FillRecord(const FoundEntry& entry, WIN32_FIND_DATAA* pData)
{
    std::memset(pData, 0, sizeof(*pData));
    pData->dwFileAttributes = entry.m_dwAttributes;
    pData->nFileSizeHigh = static_cast<DWORD>(entry.m_u64Size >> 32);
    pData->nFileSizeLow = static_cast<DWORD>(entry.m_u64Size);
    std::memcpy(pData->cFileName, entry.m_Name.c_str(), entry.m_Name.size() + 1);
}
} // namespace

HANDLE FindFirstFileA(const char* lpFileName, WIN32_FIND_DATAA* lpFindFileData)
{
    if (!lpFileName || !lpFindFileData)
    {
        return INVALID_HANDLE_VALUE;
    }
    const std::string path(lpFileName);
    // Example: "data\Save*.sav" gives the folder "data\" with its separator kept and the pattern
    // "Save*.sav"; a bare "*.sav" searches ".".
    const size_t separator = path.find_last_of("/\\");
    const std::string pattern = separator == std::string::npos ? path : path.substr(separator + 1);
    const std::string folder = separator == std::string::npos ? "." : path.substr(0, separator + 1);
    std::vector<FoundEntry> entries = ListMatches(ResolvePath(folder), pattern);
    if (entries.empty())
    {
        return INVALID_HANDLE_VALUE;
    }
    FileSearch* pSearch = new FileSearch{std::move(entries), 1};
    FillRecord(pSearch->m_Entries[0], lpFindFileData);
    return pSearch;
}

BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* lpFindFileData)
{
    if (!hFindFile || hFindFile == INVALID_HANDLE_VALUE || !lpFindFileData)
    {
        return FALSE;
    }
    FileSearch* pSearch = static_cast<FileSearch*>(hFindFile);
    if (pSearch->m_Next >= pSearch->m_Entries.size())
    {
        return FALSE;
    }
    FillRecord(pSearch->m_Entries[pSearch->m_Next++], lpFindFileData);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    if (!hFindFile || hFindFile == INVALID_HANDLE_VALUE)
    {
        return FALSE;
    }
    delete static_cast<FileSearch*>(hFindFile);
    return TRUE;
}

#include "core/PackedFile.h"

#include "core/ByteOrder.h"
#include "core/FatalError.h"
#include "core/StringHelpers.h"
#include "platform/win32/PathResolver.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

bool g_LooseFilesEnabled = true;

const char* const g_GraphicsPackName = "Graphics.zip";
const char* const g_MeshesPackName = "Meshes.zip";
const char* const g_SoundsPackName = "Sounds.zip";

CPackedFile g_GraphicsPack;
CPackedFile g_MeshesPack;
CPackedFile g_SoundsPack;

namespace
{
constexpr u32 LOCAL_HEADER_SIGNATURE = 0x04034B50u;
constexpr u64 SIGNATURE_SIZE = 4;
constexpr u64 LOCAL_HEADER_SIZE = 30;
constexpr u16 METHOD_STORED = 0;

// Large enough for a header with the longest possible name, so each header
// needs at most one read; small entries share a window, larger ones cost one
// seek each.
constexpr u64 WINDOW_SIZE = 256 * 1024;

struct FileCloser
{
    void operator()(FILE* pFile) const { std::fclose(pFile); }
};
typedef std::unique_ptr<FILE, FileCloser> FilePtr;

void AssignLowerAscii(std::string& out, const char* pText, size_t length)
{
    out.assign(pText, length);
    for (char& c : out)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
}

// The file's length, leaving the position at its start; false when the
// stream cannot seek.
bool TakeLength(FILE* pFile, u64& u64Length)
{
    if (std::fseek(pFile, 0, SEEK_END) != 0)
    {
        return false;
    }
    const long length = std::ftell(pFile);
    if (length < 0 || std::fseek(pFile, 0, SEEK_SET) != 0)
    {
        return false;
    }
    u64Length = static_cast<u64>(length);
    return true;
}

// A folder does not open, so it counts neither as a loose file nor as an
// archive.
FilePtr OpenForReading(const std::string& gamePath)
{
    return FilePtr(OpenFile(gamePath, "rb"));
}

// Reads the whole rest of the file into a new array, or null.
char* ReadBytes(FILE* pFile, u64 u64Size)
{
    char* pBytes = new char[u64Size];
    if (std::fread(pBytes, 1, u64Size, pFile) != u64Size)
    {
        delete[] pBytes;
        return nullptr;
    }
    return pBytes;
}

[[noreturn]] void FatalEntryPastEnd(const std::string& archiveName)
{
    FatalError("Error reading packed file <%s> - entry runs past the end of the archive", archiveName.c_str());
}

// A window onto the archive, so that the directory walk reads it in large
// pieces instead of one small read per field.
class CArchiveWindow
{
public:
    // No larger than the archive: a small archive need not pay for a whole
    // window, zero-filled, every time it is opened.
    CArchiveWindow(FILE* pFile, u64 u64Length)
        : m_pFile(pFile), m_u64Length(u64Length), m_Bytes(std::min(WINDOW_SIZE, u64Length))
    {
    }

    // The bytes [u64Pos, u64Pos + u64Size) of the archive, which the caller
    // has checked to lie inside it; null when reading them fails.
    const u8* Get(u64 u64Pos, u64 u64Size)
    {
        if (u64Pos < m_u64Start || u64Pos + u64Size > m_u64Start + m_u64Filled)
        {
            Fill(u64Pos);
        }
        if (u64Pos < m_u64Start || u64Pos + u64Size > m_u64Start + m_u64Filled)
        {
            return nullptr;
        }
        return m_Bytes.data() + (u64Pos - m_u64Start);
    }

private:
    void Fill(u64 u64Pos)
    {
        m_u64Start = u64Pos;
        m_u64Filled = 0;
        if (std::fseek(m_pFile, static_cast<long>(u64Pos), SEEK_SET) == 0)
        {
            const u64 u64Wanted = std::min(WINDOW_SIZE, m_u64Length - u64Pos);
            m_u64Filled = std::fread(m_Bytes.data(), 1, u64Wanted, m_pFile);
        }
    }

    FILE* m_pFile;
    u64 m_u64Length;
    std::vector<u8> m_Bytes;
    u64 m_u64Start = 0;
    u64 m_u64Filled = 0;
};
} // namespace

bool CPackedFile::Open(const std::string& archiveName)
{
    Close();
    m_FileName = archiveName;
    std::error_code error;
    m_bLooseFolderFound = std::filesystem::is_directory(ResolvePath(GetLooseFolderPath()), error);

    FilePtr pArchive = OpenForReading(m_FileName);
    u64 u64Length = 0;
    if (!pArchive || !TakeLength(pArchive.get(), u64Length))
    {
        return true;
    }
    ReadDirectory(pArchive.get(), u64Length);
    m_bOpen = true;
    return true;
}

void CPackedFile::ReadDirectory(FILE* pArchive, u64 u64Length)
{
    CArchiveWindow window(pArchive, u64Length);
    std::string name;
    u64 u64Pos = 0;
    while (u64Pos < u64Length)
    {
        const u64 u64Left = u64Length - u64Pos;
        if (u64Left < SIGNATURE_SIZE)
        {
            break;
        }
        const u8* pHeader = window.Get(u64Pos, std::min(u64Left, LOCAL_HEADER_SIZE));
        if (!pHeader)
        {
            FatalEntryPastEnd(m_FileName);
        }
        if (ReadLittleEndian32(pHeader) != LOCAL_HEADER_SIGNATURE)
        {
            // The central directory, which adds nothing.
            break;
        }
        if (u64Left < LOCAL_HEADER_SIZE)
        {
            FatalEntryPastEnd(m_FileName);
        }
        if (ReadLittleEndian16(pHeader + 8) != METHOD_STORED)
        {
            FatalError("Error reading packed file <%s> - compression must be store only", m_FileName.c_str());
        }

        const u32 u32Size = ReadLittleEndian32(pHeader + 18);
        const u16 u16NameLength = ReadLittleEndian16(pHeader + 26);
        const u16 u16ExtraLength = ReadLittleEndian16(pHeader + 28);
        const u64 u64HeaderSize = LOCAL_HEADER_SIZE + u16NameLength + u16ExtraLength;
        if (u64HeaderSize > u64Left || u32Size > u64Left - u64HeaderSize)
        {
            FatalEntryPastEnd(m_FileName);
        }

        const u8* pName = window.Get(u64Pos + LOCAL_HEADER_SIZE, u16NameLength);
        if (!pName)
        {
            FatalEntryPastEnd(m_FileName);
        }
        AssignLowerAscii(name, reinterpret_cast<const char*>(pName), u16NameLength);

        const u64 u64DataPos = u64Pos + u64HeaderSize;
        // A repeated name keeps its first entry.
        m_Entries.try_emplace(name, PackedEntry{u32Size, static_cast<u32>(u64DataPos)});
        u64Pos = u64DataPos + u32Size;
    }
}

void CPackedFile::Close()
{
    m_FileName.clear();
    m_Entries.clear();
    m_bOpen = false;
    m_bLooseFolderFound = false;
}

const PackedEntry* CPackedFile::FindEntry(const std::string& name)
{
    AssignLowerAscii(m_LookupKey, name.data(), name.size());
    const auto it = m_Entries.find(m_LookupKey);
    return it == m_Entries.end() ? nullptr : &it->second;
}

std::string CPackedFile::GetLooseFolderPath() const
{
    // Searched from the second character, so a name starting with '.' keeps it.
    const size_t dot = m_FileName.find('.', 1);
    return ".\\" + m_FileName.substr(0, dot);
}

std::string CPackedFile::GetLooseFilePath(const std::string& name) const
{
    std::string path = GetLooseFolderPath() + "\\" + name;
    ReplaceAll(path, "/", "\\");
    return path;
}

u32 CPackedFile::GetFileSize(const std::string& name)
{
    if (g_LooseFilesEnabled && m_bLooseFolderFound)
    {
        const FilePtr pLoose = OpenForReading(GetLooseFilePath(name));
        if (pLoose)
        {
            u64 u64Length = 0;
            return TakeLength(pLoose.get(), u64Length) ? static_cast<u32>(u64Length) : 0;
        }
    }
    if (!m_bOpen)
    {
        return 0;
    }
    const PackedEntry* pEntry = FindEntry(name);
    return pEntry ? pEntry->size : 0;
}

char* CPackedFile::GetFile(const std::string& name, u32* pu32Size)
{
    char* pBytes = nullptr;
    if (g_LooseFilesEnabled && m_bLooseFolderFound)
    {
        pBytes = ReadLooseFile(name, pu32Size);
    }
    if (!pBytes && m_bOpen)
    {
        pBytes = ReadPackedFile(name, pu32Size);
    }
    if (!pBytes)
    {
        FatalError("CPackedFile::GetFile: failed to open file <%s>", name.c_str());
    }
    return pBytes;
}

char* CPackedFile::ReadLooseFile(const std::string& name, u32* pu32Size) const
{
    const FilePtr pLoose = OpenForReading(GetLooseFilePath(name));
    u64 u64Length = 0;
    if (!pLoose || !TakeLength(pLoose.get(), u64Length))
    {
        return nullptr;
    }
    if (pu32Size)
    {
        *pu32Size = static_cast<u32>(u64Length);
    }
    return ReadBytes(pLoose.get(), u64Length);
}

char* CPackedFile::ReadPackedFile(const std::string& name, u32* pu32Size)
{
    const PackedEntry* pEntry = FindEntry(name);
    if (!pEntry)
    {
        return nullptr;
    }
    const FilePtr pArchive = OpenForReading(m_FileName);
    u64 u64Length = 0;
    // The directory was checked against the archive when it was read; a file
    // that has shrunk since must not be read past its end.
    if (!pArchive || !TakeLength(pArchive.get(), u64Length) ||
        u64{pEntry->offset} + pEntry->size > u64Length ||
        std::fseek(pArchive.get(), static_cast<long>(pEntry->offset), SEEK_SET) != 0)
    {
        return nullptr;
    }
    if (pu32Size)
    {
        *pu32Size = pEntry->size;
    }
    return ReadBytes(pArchive.get(), pEntry->size);
}

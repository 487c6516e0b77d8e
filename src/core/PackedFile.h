#pragma once
// Read access to a store-only ZIP archive of game data. Opening reads the
// archive's directory once; each later read opens the archive, seeks once and
// reads the entry, so no handle stays open. A loose file in a folder named
// after the archive takes precedence over the archive's entry.
//
// Whether that loose folder exists is decided when the archive is opened:
// asking the file system about every name costs far more than the directory
// look-up, and almost always finds nothing. Files inside an existing loose
// folder are looked for on every call, so they can be changed while the game
// runs; a loose folder made later is seen after the next Open.

#include "core/Types.h"

#include <cstdio>
#include <map>
#include <string>

// Where an entry's bytes lie in the archive file.
struct PackedEntry
{
    u32 size;
    u32 offset;
};

class CPackedFile
{
public:
    // Always true. A missing or unreadable archive stays closed, and its
    // names can then come only from loose files.
    bool Open(const std::string& archiveName);

    // The size of what GetFile would return, or 0 when there is nothing.
    u32 GetFileSize(const std::string& name);

    // A new array (free it with delete[]) holding the loose file's or the
    // entry's bytes, and their count where pu32Size is given: a loose file
    // may change between two calls, so a caller takes the size of the bytes
    // from here rather than from GetFileSize. A name that is neither ends
    // the program.
    char* GetFile(const std::string& name, u32* pu32Size = nullptr);

    void Close();

    // ".\<archive name before its first '.'>\<name>", all '/' as '\'.
    std::string GetLooseFilePath(const std::string& name) const;

    // Each returns a new array or null, and the array's size where pu32Size
    // is given.
    char* ReadLooseFile(const std::string& name, u32* pu32Size = nullptr) const;
    char* ReadPackedFile(const std::string& name, u32* pu32Size = nullptr);

    bool IsOpen() const { return m_bOpen; }
    const std::string& GetFileName() const { return m_FileName; }
    const std::map<std::string, PackedEntry>& GetEntries() const { return m_Entries; }

private:
    std::string GetLooseFolderPath() const;
    void ReadDirectory(FILE* pArchive, u64 u64Length);
    const PackedEntry* FindEntry(const std::string& name);

    std::string m_FileName;
    bool m_bOpen = false;
    bool m_bLooseFolderFound = false;
    // Entry names in lower case.
    std::map<std::string, PackedEntry> m_Entries;
    // Look-ups lower-case the name here, so that a warm look-up allocates
    // nothing.
    std::string m_LookupKey;
};

// Loose files in the folder named after an archive are looked for first.
extern bool g_LooseFilesEnabled;

extern const char* const g_GraphicsPackName;
extern const char* const g_MeshesPackName;
extern const char* const g_SoundsPackName;

// Closed until start-up opens them under the names above.
extern CPackedFile g_GraphicsPack;
extern CPackedFile g_MeshesPack;
extern CPackedFile g_SoundsPack;

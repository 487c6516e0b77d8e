// zippack OUT.zip DIR...
// Packs every regular file under each DIR into one store-only archive (the
// hand-written data and what the generator made for the same archive). Entry names
// are relative to DIR, use '/' and are lower case, which is how the game looks
// them up; they are sorted so that the same folder always gives the same
// archive. A DIR that does not exist adds nothing.

#include "zippack/ZipWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct SourceFile
{
    std::string m_EntryName;
    fs::path m_Path;
};

std::string ToLowerAscii(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool CollectFiles(const fs::path& root, std::vector<SourceFile>& files)
{
    std::error_code error;
    if (!fs::exists(root, error))
    {
        return !error;
    }
    if (!fs::is_directory(root, error))
    {
        std::fprintf(stderr, "zippack: %s is not a folder\n", root.string().c_str());
        return false;
    }

    fs::recursive_directory_iterator it(root, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
    {
        if (it->is_regular_file(error))
        {
            const std::string relative = it->path().lexically_relative(root).generic_string();
            files.push_back(SourceFile{ToLowerAscii(relative), it->path()});
        }
    }
    if (error)
    {
        std::fprintf(stderr, "zippack: cannot list %s: %s\n", root.string().c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Pack(const std::vector<SourceFile>& files, CZipWriter& writer)
{
    std::string bytes;
    for (const SourceFile& file : files)
    {
        if (!ReadWholeFile(file.m_Path, bytes))
        {
            std::fprintf(stderr, "zippack: cannot read %s\n", file.m_Path.string().c_str());
            return false;
        }
        if (!writer.AddEntry(file.m_EntryName, bytes))
        {
            std::fprintf(stderr, "zippack: %s does not fit a ZIP archive\n", file.m_Path.string().c_str());
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: zippack OUT.zip DIR...\n");
        return 2;
    }
    const std::string outPath = argv[1];

    std::vector<SourceFile> files;
    for (int i = 2; i < argc; ++i)
    {
        if (!CollectFiles(argv[i], files))
        {
            return 1;
        }
    }
    // Names that differ only in case become equal; the path decides their
    // order so that the output stays the same from run to run.
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) {
        return a.m_EntryName != b.m_EntryName ? a.m_EntryName < b.m_EntryName : a.m_Path < b.m_Path;
    });

    CZipWriter writer;
    if (!Pack(files, writer))
    {
        return 1;
    }
    if (!writer.WriteFile(outPath))
    {
        std::fprintf(stderr, "zippack: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

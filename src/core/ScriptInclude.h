#pragma once
// "#include" in a script file: the file it names holds more of what was being
// read where it stands, and the same reader reads it. Each kind of reader
// (asset blocks, event lists, level directives) keeps one of these: the
// label of its nesting message, whether an included file must be read to its
// end, and how deep its included files nest at the moment.

#include "core/Types.h"

#include <functional>
#include <string>

class CDataBuffer;

class CScriptInclude
{
public:
    enum EEnd
    {
        // A word the reader does not know just ends the included file.
        END_ANYWHERE,
        // Anything left unread is fatal, naming the including file.
        END_AT_LAST_WORD,
    };

    constexpr CScriptInclude(const char* reader, EEnd eEnd) : m_pReader(reader), m_eEnd(eEnd) {}

    // The name read from the buffer, in the folder of the file being read
    // behind a '/' (the folder already ends in its own separator, which the
    // file opener folds with it); the name alone when there is no folder.
    static std::string PathOfName(CDataBuffer& buffer);

    // Loads the file with the script separators and hands it to readKeyword
    // while that returns true and words are left. A file that cannot be
    // loaded ends the program, and so do files nested 32 deep: one that
    // includes itself would otherwise recurse until the stack runs out.
    void Read(CDataBuffer& buffer, const std::string& path, const std::function<bool(CDataBuffer&)>& readKeyword);

private:
    const char* m_pReader;
    EEnd m_eEnd;
    u32 m_u32Depth = 0;
};

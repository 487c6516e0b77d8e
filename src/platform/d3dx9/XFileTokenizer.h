#pragma once
// Splits the body of a text ".x" file into tokens: braces, names, quoted
// strings, numbers and GUIDs. Commas and semicolons only separate members in
// this format; the counts in the data say how many values follow, so the
// tokenizer drops the separators and the reader checks every count and type
// instead. Comments run from "//" or '#' to the end of the line.
//
// The text is input from archives: no token ever reaches past the end of the
// buffer, and the buffer need not end in a zero.

#include "core/Types.h"

#include <string_view>

enum EXToken : u8
{
    XTOKEN_END,
    XTOKEN_ERROR, // an unterminated string or GUID
    XTOKEN_OPEN,  // {
    XTOKEN_CLOSE, // }
    XTOKEN_NAME,
    XTOKEN_STRING,  // the text between the quotes
    XTOKEN_INTEGER, // digits with an optional sign
    XTOKEN_FLOAT,   // any other number
    XTOKEN_GUID,    // <...>
};

class CXFileTokenizer
{
public:
    CXFileTokenizer(const char* pBegin, const char* pEnd);

    // Moves to the next token and returns its kind.
    EXToken Next();
    // The kind of the next token, without moving to it.
    EXToken Peek() const;

    EXToken GetKind() const { return m_Kind; }
    std::string_view GetText() const { return m_Text; }
    // Line of the current token, from 1, for messages.
    u32 GetLine() const { return m_u32Line; }
    // Bytes after the current token: no count of values can exceed them.
    size_t GetBytesLeft() const { return static_cast<size_t>(m_pEnd - m_pCursor); }

    // The current number; false when the token is none.
    bool GetFloat(float& fValue) const;
    // The current integer; false unless it is one in 0 .. 2^32 - 1.
    bool GetU32(u32& u32Value) const;

private:
    void SkipSpaceAndComments();
    EXToken ReadDelimited(char close, EXToken kind);
    EXToken ReadWord();

    const char* m_pCursor;
    const char* m_pEnd;
    u32 m_u32Line = 1;
    EXToken m_Kind = XTOKEN_END;
    std::string_view m_Text;
    float m_fNumber = 0.0f; // of a number token
};

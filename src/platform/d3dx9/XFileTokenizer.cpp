/*
 * Turns the bytes between two pointers into tokens, one per call. Next skips blanks, separators
 * and comments, then picks a reader by the first byte: braces directly, quoted strings and GUIDs
 * through ReadDelimited, anything else through ReadWord, which also sorts numbers from names. The
 * kind, a text view into the buffer and, for numbers, the float value are kept until the next
 * call, so GetText, GetFloat and GetU32 always describe the token last read. Peek works on a copy,
 * so the cursor and the line count stay put.
 */
#include "platform/d3dx9/XFileTokenizer.h"

#include <charconv>

namespace
{
// Bytes that end a name or a number.
bool IsDelimiter(char c)
{
    switch (c)
    {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case ',':
    case ';':
    case '{':
    case '}':
    case '"':
    case '<':
    case '#':
        return true;
    default:
        return false;
    }
}

// A sign alone, such as "-", is not an integer, while "+7" and "-3" are; the text must not be
// empty, since its first byte is read unchecked.
bool IsIntegerText(std::string_view text)
{
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size())
    {
        return false;
    }
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            return false;
        }
    }
    return true;
}

bool ParseFloat(std::string_view text, float& fValue)
{
    // from_chars takes no leading '+'.
    if (!text.empty() && text[0] == '+')
    {
        text.remove_prefix(1);
    }
    const char* pEnd = text.data() + text.size();
    // Both the error code and the end pointer are checked, so "1.5x" fails whole instead of
    // reading as 1.5.
    const std::from_chars_result result = std::from_chars(text.data(), pEnd, fValue);
    return result.ec == std::errc() && result.ptr == pEnd;
}
} // namespace

CXFileTokenizer::CXFileTokenizer(const char* pBegin, const char* pEnd) : m_pCursor(pBegin), m_pEnd(pEnd)
{
}

EXToken CXFileTokenizer::Peek() const
{
    CXFileTokenizer ahead = *this;
    return ahead.Next();
}

void CXFileTokenizer::SkipSpaceAndComments()
{
    while (m_pCursor < m_pEnd)
    {
        const char c = *m_pCursor;
        const bool bComment = c == '#' || (c == '/' && m_pEnd - m_pCursor >= 2 && m_pCursor[1] == '/');
        if (bComment)
        {
            // The newline itself is left unread, so the next pass of the loop still counts that
            // line.
            while (m_pCursor < m_pEnd && *m_pCursor != '\n')
            {
                ++m_pCursor;
            }
            continue;
        }
        if (c == '\n')
        {
            ++m_u32Line;
        }
        else if (c != ' ' && c != '\t' && c != '\r' && c != ',' && c != ';')
        {
            return;
        }
        ++m_pCursor;
    }
}

EXToken CXFileTokenizer::Next()
{
    SkipSpaceAndComments();
    if (m_pCursor >= m_pEnd)
    {
        m_Text = std::string_view();
        return m_Kind = XTOKEN_END;
    }
    // ReadWord is reached only at a byte that is not a delimiter: blanks, separators and '#' were
    // skipped, and braces, quotes and '<' are taken here. So its text is never empty.
    switch (*m_pCursor)
    {
    case '{':
        m_Text = std::string_view(m_pCursor++, 1);
        return m_Kind = XTOKEN_OPEN;
    case '}':
        m_Text = std::string_view(m_pCursor++, 1);
        return m_Kind = XTOKEN_CLOSE;
    case '"':
        return ReadDelimited('"', XTOKEN_STRING);
    case '<':
        return ReadDelimited('>', XTOKEN_GUID);
    default:
        return ReadWord();
    }
}

EXToken CXFileTokenizer::ReadDelimited(char close, EXToken kind)
{
    const char* pStart = ++m_pCursor;
    while (m_pCursor < m_pEnd && *m_pCursor != close)
    {
        if (*m_pCursor == '\n')
        {
            ++m_u32Line;
        }
        ++m_pCursor;
    }
    // An unterminated string or GUID leaves the cursor at the end, so the Next after the error
    // returns XTOKEN_END.
    if (m_pCursor >= m_pEnd)
    {
        m_Text = std::string_view();
        return m_Kind = XTOKEN_ERROR;
    }
    m_Text = std::string_view(pStart, static_cast<size_t>(m_pCursor - pStart));
    // Steps past the closing byte, which the text leaves out.
    ++m_pCursor;
    return m_Kind = kind;
}

EXToken CXFileTokenizer::ReadWord()
{
    const char* pStart = m_pCursor;
    // A word also ends at "//", so "12//note" reads as the number 12 followed by a comment.
    while (m_pCursor < m_pEnd && !IsDelimiter(*m_pCursor) &&
           !(*m_pCursor == '/' && m_pEnd - m_pCursor >= 2 && m_pCursor[1] == '/'))
    {
        ++m_pCursor;
    }
    m_Text = std::string_view(pStart, static_cast<size_t>(m_pCursor - pStart));
    const char c = m_Text[0];
    const bool bNumeric = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    // A word that starts like a number but does not parse whole, such as "1abc", is a name; "1.5"
    // becomes a float and "-3" an integer.
    if (!bNumeric || !ParseFloat(m_Text, m_fNumber))
    {
        return m_Kind = XTOKEN_NAME;
    }
    return m_Kind = IsIntegerText(m_Text) ? XTOKEN_INTEGER : XTOKEN_FLOAT;
}

bool CXFileTokenizer::GetFloat(float& fValue) const
{
    if (m_Kind != XTOKEN_INTEGER && m_Kind != XTOKEN_FLOAT)
    {
        return false;
    }
    fValue = m_fNumber;
    return true;
}

bool CXFileTokenizer::GetU32(u32& u32Value) const
{
    // The sign is checked on the text, so "-0" is refused too; a value above 2^32 - 1 fails in
    // from_chars as out of range.
    if (m_Kind != XTOKEN_INTEGER || m_Text[0] == '-')
    {
        return false;
    }
    std::string_view digits = m_Text;
    if (digits[0] == '+')
    {
        digits.remove_prefix(1);
    }
    const char* pEnd = digits.data() + digits.size();
    const std::from_chars_result result = std::from_chars(digits.data(), pEnd, u32Value);
    return result.ec == std::errc() && result.ptr == pEnd;
}

#include "core/DataBuffer.h"

#include "core/FatalError.h"
#include "platform/win32/PathResolver.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

const char* g_ScriptSeparators = ":,\t {";
const char* g_ScriptSingleCharTokens = "}";

namespace
{
constexpr u32 END_PADDING = 8;

// What a character does to the token being built. The tokenizer looks each
// character up in one of two tables (outside or inside quotes) so that the
// common case, an ordinary character, costs one load and one store.
enum CharClass : u8
{
    CHAR_STORE,
    CHAR_END,         // a separator or a line feed: ends the open token
    CHAR_SINGLE,      // a token of its own
    CHAR_COMMENT,     // ';' skips to the end of the line
    CHAR_QUOTE,       // toggles the quote state, not stored
    CHAR_SLASH,       // "//" starts a comment; a lone '/' is stored
    CHAR_BACKQUOTE,   // "`n" stores a line feed
    CHAR_CR,          // a CR before an LF is dropped, as text mode reads it
};

struct CharTables
{
    u8 m_Outside[256];
    u8 m_Inside[256];
};

u8 ClassifyOutside(u8 c, const CDataBuffer& buffer)
{
    // A NUL byte in a text file can only be damage; it ends a token so that
    // every stored token stays one C string.
    if (c == '\n' || c == '\0' || buffer.IsSeparator(static_cast<char>(c)))
    {
        return CHAR_END;
    }
    if (buffer.IsSingleCharToken(static_cast<char>(c)))
    {
        return CHAR_SINGLE;
    }
    switch (c)
    {
    case ';': return CHAR_COMMENT;
    case '"': return CHAR_QUOTE;
    case '/': return CHAR_SLASH;
    case '`': return CHAR_BACKQUOTE;
    default: return CHAR_STORE;
    }
}

u8 ClassifyInside(u8 c)
{
    switch (c)
    {
    case '\n':
    case '\0': return CHAR_END;
    case ';': return CHAR_COMMENT;
    case '"': return CHAR_QUOTE;
    case '`': return CHAR_BACKQUOTE;
    default: return CHAR_STORE;
    }
}

void BuildTables(CharTables& tables, const CDataBuffer& buffer)
{
    for (int c = 0; c < 256; ++c)
    {
        tables.m_Outside[c] = ClassifyOutside(static_cast<u8>(c), buffer);
        tables.m_Inside[c] = ClassifyInside(static_cast<u8>(c));
    }
    tables.m_Outside[static_cast<u8>('\r')] = CHAR_CR;
    tables.m_Inside[static_cast<u8>('\r')] = CHAR_CR;
}

// Index of the line feed that ends the comment starting at i, or the length.
u32 SkipComment(const char* pText, u32 i, u32 u32Length)
{
    const void* pNewLine = std::memchr(pText + i, '\n', u32Length - i);
    return pNewLine ? static_cast<u32>(static_cast<const char*>(pNewLine) - pText) : u32Length;
}

// Closes the token being built, if one is open.
void EndToken(char*& pOut, bool& bOpen)
{
    if (bOpen)
    {
        *pOut++ = '\0';
        bOpen = false;
    }
}

// The characters that are neither ordinary nor a separator; returns the index
// of the next character to read. A function of this file alone, so that the
// compiler folds it into the tokenizing loop and the token state stays in
// registers.
u32 TokenizeSpecial(const char* pText, u32 i, u32 u32Length, u8 eClass, char*& pOut, bool& bOpen, bool& bInQuotes)
{
    const char c = pText[i];
    const bool bPaired = i + 1 < u32Length;
    switch (eClass)
    {
    case CHAR_SINGLE:
        EndToken(pOut, bOpen);
        *pOut++ = c;
        *pOut++ = '\0';
        return i + 1;
    case CHAR_COMMENT:
        EndToken(pOut, bOpen);
        return SkipComment(pText, i, u32Length) + 1;
    case CHAR_QUOTE:
        bInQuotes = !bInQuotes;
        return i + 1;
    case CHAR_SLASH:
        if (bPaired && pText[i + 1] == '/')
        {
            EndToken(pOut, bOpen);
            return SkipComment(pText, i, u32Length) + 1;
        }
        break;
    case CHAR_BACKQUOTE:
        if (bPaired && (pText[i + 1] == 'n' || pText[i + 1] == 'N'))
        {
            *pOut++ = '\n';
            bOpen = true;
            return i + 2;
        }
        break;
    case CHAR_CR:
        if (bPaired && pText[i + 1] == '\n')
        {
            return i + 1;
        }
        break;
    }
    // A lone '/', a backquote without 'n', a lone CR: ordinary characters.
    *pOut++ = c;
    bOpen = true;
    return i + 1;
}

// Unsigned conversion as the C runtime's strtoul does it on a 32-bit long:
// overflow gives the largest value, a minus sign negates.
u32 ToUnsigned(const char* pText, int base)
{
    while (*pText == ' ' || *pText == '\t')
    {
        ++pText;
    }
    bool bNegative = false;
    if (*pText == '-' || *pText == '+')
    {
        bNegative = *pText == '-';
        ++pText;
    }
    if (*pText == '-' || *pText == '+')
    {
        return 0; // a second sign: no digits
    }
    const unsigned long long u64Value = std::strtoull(pText, nullptr, base);
    if (u64Value > std::numeric_limits<u32>::max())
    {
        return std::numeric_limits<u32>::max();
    }
    const u32 u32Value = static_cast<u32>(u64Value);
    return bNegative ? 0u - u32Value : u32Value;
}

s32 ToSigned(const char* pText)
{
    const long long s64Value = std::strtoll(pText, nullptr, 10);
    if (s64Value > std::numeric_limits<s32>::max())
    {
        return std::numeric_limits<s32>::max();
    }
    if (s64Value < std::numeric_limits<s32>::min())
    {
        return std::numeric_limits<s32>::min();
    }
    return static_cast<s32>(s64Value);
}

u32 ParseUnsignedToken(const char* pToken)
{
    if (pToken[0] == 'b' || pToken[0] == 'B')
    {
        return ToUnsigned(pToken + 1, 2);
    }
    return ToUnsigned(pToken, 0);
}
} // namespace

CDataBuffer::CDataBuffer()
    : m_pBuffer(nullptr), m_bEnd(false), m_u32Size(0), m_u32Position(0)
{
    CDataBuffer::Clear();
}

CDataBuffer::~CDataBuffer()
{
    CDataBuffer::Release();
    // An area copied in by assignment belongs to us even when we never loaded.
    delete[] m_pBuffer;
}

CDataBuffer& CDataBuffer::operator=(const CDataBuffer& other)
{
    if (this == &other)
    {
        return *this;
    }
    m_bEnd = other.m_bEnd;
    m_u32Size = other.m_u32Size;
    m_Separators = other.m_Separators;
    m_SingleCharTokens = other.m_SingleCharTokens;
    m_u32Position = other.m_u32Position;
    m_PositionStack = other.m_PositionStack;
    if (other.m_bInit)
    {
        delete[] m_pBuffer;
        m_pBuffer = nullptr;
        m_u32Capacity = other.m_u32Capacity;
        if (other.m_pBuffer)
        {
            m_pBuffer = new char[m_u32Capacity];
            std::memcpy(m_pBuffer, other.m_pBuffer, m_u32Capacity);
        }
    }
    return *this;
}

bool CDataBuffer::Clear()
{
    m_pBuffer = nullptr;
    m_u32Capacity = 0;
    m_bEnd = false;
    m_u32Position = 0;
    m_u32Size = 0;
    m_Separators.clear();
    m_SingleCharTokens.clear();
    m_PositionStack = std::stack<u32>();
    return CStdInterface::Clear();
}

bool CDataBuffer::Release()
{
    if (!m_bReady)
    {
        return false;
    }
    delete[] m_pBuffer;
    return Clear();
}

bool CDataBuffer::Load(const char* fileName, const char* separators, const char* singleCharTokens)
{
    if (m_bReady || !fileName)
    {
        return false;
    }
    FILE* pFile = OpenFile(fileName, "rb");
    if (!pFile)
    {
        return false;
    }
    std::fseek(pFile, 0, SEEK_END);
    const long s64FileSize = std::ftell(pFile);
    std::fseek(pFile, 0, SEEK_SET);
    // Three times the size must still be addressable with a u32.
    if (s64FileSize < 0 || static_cast<u64>(s64FileSize) >= std::numeric_limits<u32>::max() / 3)
    {
        std::fclose(pFile);
        return false;
    }
    const u32 u32FileSize = static_cast<u32>(s64FileSize);
    SetFileName(fileName);
    if (u32FileSize == 0)
    {
        std::fclose(pFile);
        m_bEnd = true;
        m_bInit = m_bReady = true;
        return true;
    }

    // One allocation: the raw text is read into the last third of the area
    // and tokenized towards the front. A token area never grows by more than
    // two bytes per character read, so writing never overtakes reading.
    delete[] m_pBuffer;
    m_u32Capacity = u32FileSize * 3 + 1;
    m_pBuffer = new char[m_u32Capacity];
    char* pText = m_pBuffer + u32FileSize * 2;
    const u32 u32Read = static_cast<u32>(std::fread(pText, 1, u32FileSize, pFile));
    std::fclose(pFile);
    pText[u32Read] = '\0';

    AddSeparators(separators);
    AddSingleCharTokens(singleCharTokens);
    Tokenize(pText, u32Read);
    m_bInit = m_bReady = true;
    return true;
}

void CDataBuffer::SetFileName(const char* fileName)
{
    m_FileName = fileName;
    const size_t lastSlash = m_FileName.find_last_of("\\/");
    m_Directory = lastSlash == std::string::npos ? std::string() : m_FileName.substr(0, lastSlash) + '\\';
}

void CDataBuffer::AddSeparators(const char* separators)
{
    for (const char* p = separators; p && *p; ++p)
    {
        m_Separators.push_back(*p);
    }
}

void CDataBuffer::AddSingleCharTokens(const char* singleCharTokens)
{
    for (const char* p = singleCharTokens; p && *p; ++p)
    {
        m_SingleCharTokens.push_back(*p);
    }
}

void CDataBuffer::Tokenize(const char* pText, u32 u32Length)
{
    CharTables tables;
    BuildTables(tables, *this);

    // The area is three times the text, and no character adds more than two
    // bytes to it, so the writes below cannot run past it.
    char* pOut = m_pBuffer;
    bool bInQuotes = false;
    bool bOpen = false;

    u32 i = 0;
    while (i < u32Length)
    {
        const u8* pClasses = bInQuotes ? tables.m_Inside : tables.m_Outside;
        u8 c = static_cast<u8>(pText[i]);
        if (pClasses[c] == CHAR_STORE)
        {
            // Ordinary characters come in runs: copy a whole run in a tight
            // loop, unrolled so that a run costs few jumps. The text is
            // followed by a NUL, which is never stored, so the loop needs no
            // length check.
            bOpen = true;
            const char* pIn = pText + i;
            size_t k = 0;
#pragma GCC unroll 8
            do
            {
                pOut[k] = static_cast<char>(c);
                c = static_cast<u8>(pIn[++k]);
            } while (pClasses[c] == CHAR_STORE);
            pOut += k;
            i += static_cast<u32>(k);
            if (i >= u32Length)
            {
                break;
            }
        }
        const u8 eClass = pClasses[c];
        if (eClass == CHAR_END)
        {
            // Separators come in runs too (indentation, ", ").
            EndToken(pOut, bOpen);
            do
            {
                ++i;
            } while (i < u32Length && pClasses[static_cast<u8>(pText[i])] == CHAR_END);
        }
        else
        {
            i = TokenizeSpecial(pText, i, u32Length, eClass, pOut, bOpen, bInQuotes);
        }
    }
    EndToken(pOut, bOpen);

    m_u32Size = static_cast<u32>(pOut - m_pBuffer);
    // Reads never go past the end of the tokens, where the current token is
    // the empty string; a few zero bytes there are all it takes, and the
    // raw text further on need not be wiped.
    std::memset(pOut, 0, std::min<u32>(m_u32Capacity - m_u32Size, END_PADDING));
}

void CDataBuffer::NextToken()
{
    if (!m_pBuffer || m_u32Position >= m_u32Size)
    {
        m_u32Position = m_u32Size;
        m_bEnd = true;
        return;
    }
    m_u32Position += static_cast<u32>(std::strlen(m_pBuffer + m_u32Position)) + 1;
    if (m_u32Position >= m_u32Size)
    {
        m_u32Position = m_u32Size;
        m_bEnd = true;
    }
}

const char* CDataBuffer::FirstToken() const
{
    return m_pBuffer ? m_pBuffer : "";
}

void CDataBuffer::PreviousToken()
{
    u32 u32Position = m_u32Position;
    // From inside a token, its own start comes first.
    while (u32Position > 0 && m_pBuffer[u32Position - 1] != '\0')
    {
        --u32Position;
    }
    if (u32Position == 0)
    {
        FatalError("Buffer Overrun <%s>", FirstToken());
    }
    --u32Position;
    while (u32Position > 0 && m_pBuffer[u32Position - 1] != '\0')
    {
        --u32Position;
    }
    m_u32Position = u32Position;
    m_bEnd = false;
}

std::string CDataBuffer::GetToken() const
{
    return CurrentToken();
}

std::string CDataBuffer::GetString()
{
    std::string token = CurrentToken();
    NextToken();
    return token;
}

bool CDataBuffer::IsToken(const char* text)
{
    if (m_bEnd || !CompareToken(CurrentToken(), text))
    {
        return false;
    }
    NextToken();
    return true;
}

bool CDataBuffer::IsNotToken(const char* text)
{
    return !IsToken(text);
}

float CDataBuffer::GetFloat()
{
    const float f32Value = PeekFloat();
    NextToken();
    return f32Value;
}

s8 CDataBuffer::GetS8()
{
    return static_cast<s8>(GetS32());
}

s16 CDataBuffer::GetS16()
{
    return static_cast<s16>(GetS32());
}

s32 CDataBuffer::GetS32()
{
    const s32 s32Value = ToSigned(CurrentToken());
    NextToken();
    return s32Value;
}

u8 CDataBuffer::GetU8()
{
    return static_cast<u8>(GetU32());
}

u16 CDataBuffer::GetU16()
{
    return static_cast<u16>(GetU32());
}

u32 CDataBuffer::GetU32()
{
    const u32 u32Value = PeekUInt();
    NextToken();
    return u32Value;
}

char CDataBuffer::GetChar()
{
    const char c = CurrentToken()[0];
    NextToken();
    return c;
}

bool CDataBuffer::GetBool()
{
    const char* pToken = CurrentToken();
    if (CompareToken(pToken, "True") || pToken[0] == '1')
    {
        return true;
    }
    if (CompareToken(pToken, "False") || pToken[0] == '0')
    {
        return false;
    }
    FatalError("CDataBuffer::GetBool, could not interpret script file: <%s>", pToken);
}

bool CDataBuffer::ReadBool()
{
    const bool bValue = GetBool();
    NextToken();
    return bValue;
}

void CDataBuffer::GetVector2(D3DXVECTOR2& out)
{
    out.x = GetFloat();
    out.y = GetFloat();
}

void CDataBuffer::GetVector3(D3DXVECTOR3& out)
{
    out.x = GetFloat();
    out.y = GetFloat();
    out.z = GetFloat();
}

void CDataBuffer::GetVector4(D3DXVECTOR4& out)
{
    out.x = GetFloat();
    out.y = GetFloat();
    out.z = GetFloat();
    out.w = GetFloat();
}

float CDataBuffer::PeekFloat()
{
    // strtod reads "nan", "inf" and numbers beyond a float as well; they
    // would reach the positions, sizes and counts that are turned into
    // integers.
    const float f32Value = static_cast<float>(std::strtod(CurrentToken(), nullptr));
    if (!std::isfinite(f32Value))
    {
        FatalError("CDataBuffer::GetFloat, could not read a finite number from script file:\n%s", GetErrorInfo());
    }
    return f32Value;
}

u32 CDataBuffer::PeekUInt()
{
    return ParseUnsignedToken(CurrentToken());
}

void CDataBuffer::PeekVector2(D3DXVECTOR2& out)
{
    PushPosition();
    GetVector2(out);
    PopPosition();
}

void CDataBuffer::PeekVector3(D3DXVECTOR3& out)
{
    PushPosition();
    GetVector3(out);
    PopPosition();
}

void CDataBuffer::PeekVector4(D3DXVECTOR4& out)
{
    PushPosition();
    GetVector4(out);
    PopPosition();
}

void CDataBuffer::PushPosition()
{
    m_PositionStack.push(m_u32Position);
}

void CDataBuffer::PopPosition()
{
    if (m_PositionStack.empty())
    {
        return;
    }
    m_u32Position = m_PositionStack.top();
    m_PositionStack.pop();
    // A peek that read up to the end must not leave the buffer ended.
    m_bEnd = m_pBuffer == nullptr || m_u32Position >= m_u32Size;
}

bool CDataBuffer::CompareToken(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const u8 ca = static_cast<u8>(*a);
        const u8 cb = static_cast<u8>(*b);
        const u8 la = (ca >= 'A' && ca <= 'Z') ? ca + ('a' - 'A') : ca;
        const u8 lb = (cb >= 'A' && cb <= 'Z') ? cb + ('a' - 'A') : cb;
        if (la != lb)
        {
            return false;
        }
        if (la == 0)
        {
            return true;
        }
    }
}

bool CDataBuffer::IsSeparator(char c) const
{
    for (char separator : m_Separators)
    {
        if (separator == c)
        {
            return true;
        }
    }
    return false;
}

bool CDataBuffer::IsSingleCharToken(char c) const
{
    for (char single : m_SingleCharTokens)
    {
        if (single == c)
        {
            return true;
        }
    }
    return false;
}

bool CDataBuffer::SkipToChar(char c)
{
    if (!m_pBuffer || m_pBuffer[m_u32Position] == '\0')
    {
        return false;
    }
    const char* pFound = std::strchr(m_pBuffer + m_u32Position + 1, c);
    if (!pFound || c == '\0')
    {
        return false;
    }
    m_u32Position = static_cast<u32>(pFound - m_pBuffer);
    return true;
}

void CDataBuffer::AdvanceChar()
{
    if (m_u32Position < m_u32Size)
    {
        ++m_u32Position;
    }
    if (m_u32Position >= m_u32Size)
    {
        m_bEnd = true;
    }
}

void CDataBuffer::StepBack()
{
    if (m_u32Position == 0)
    {
        FatalError("Buffer Overrun <%s>", FirstToken());
    }
    --m_u32Position;
    m_bEnd = false;
}

const char* CDataBuffer::GetAt(u32 index) const
{
    if (index >= m_u32Size)
    {
        FatalError("DataBuffer: Bad index <%d>", static_cast<int>(index));
    }
    return m_pBuffer + index;
}

const char* CDataBuffer::GetErrorInfo() const
{
    static std::string s_ErrorInfo;
    s_ErrorInfo = "File : " + m_FileName + "\nBuffer: " + CurrentToken();
    return s_ErrorInfo.c_str();
}

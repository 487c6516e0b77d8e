/*
 * Implements the CP_ACP conversions of the Win32 API as UTF-8 to and from wide characters. Both
 * directions return the number of units produced, or the number needed when the output size is 0,
 * and return 0 on bad arguments or a full output. Malformed input is replaced with U+FFFD instead
 * of failing, so a conversion of well-formed arguments always runs to the end of its input.
 */
#include "platform/win32/CodePage.h"

#include "core/Types.h"

#include <cstring>
#include <cwchar>

namespace
{
constexpr u32 REPLACEMENT_CHARACTER = 0xFFFDu;
constexpr u32 MAX_CODE_POINT = 0x10FFFFu;

// The default range is any continuation byte; only the second byte of some lead bytes takes a
// narrower range.
bool IsContinuation(u8 byte, u8 lowest = 0x80, u8 highest = 0xBF)
{
    return byte >= lowest && byte <= highest;
}

// Decodes one character starting at pText. An invalid sequence yields U+FFFD
// and consumes its longest valid-looking prefix (at least one byte), so that
// the next character starts where decoding can resume.
u32 DecodeUtf8(const u8* pText, size_t remaining, size_t& consumed)
{
    const u8 lead = pText[0];
    consumed = 1;
    if (lead < 0x80)
    {
        return lead;
    }

    size_t length = 0;
    u32 codePoint = 0;
    u8 secondLowest = 0x80;
    u8 secondHighest = 0xBF;
    // C0 and C1 would only encode ASCII in two bytes. Those two, stray continuations 80–BF and
    // F5–FF all fall to the last branch and consume one byte.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        codePoint = lead & 0x1Fu;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        codePoint = lead & 0x0Fu;
        // Excludes overlong forms (E0) and UTF-16 surrogates (ED).
        secondLowest = (lead == 0xE0) ? 0xA0 : 0x80;
        secondHighest = (lead == 0xED) ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        codePoint = lead & 0x07u;
        // Excludes overlong forms (F0) and values beyond U+10FFFF (F4).
        secondLowest = (lead == 0xF0) ? 0x90 : 0x80;
        secondHighest = (lead == 0xF4) ? 0x8F : 0xBF;
    }
    else
    {
        return REPLACEMENT_CHARACTER;
    }

    // For E2 82 AC: the lead gives 2, then (2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
    // 0x20AC.
    for (size_t i = 1; i < length; ++i)
    {
        const bool bSecond = (i == 1);
        if (i >= remaining || !IsContinuation(pText[i], bSecond ? secondLowest : 0x80,
                                              bSecond ? secondHighest : 0xBF))
        {
            // Stopping at i leaves the offending byte unconsumed. For E2 41 only E2 is used up,
            // and 'A' decodes next. A sequence cut off at the end of the input ends the same way.
            consumed = i;
            return REPLACEMENT_CHARACTER;
        }
        codePoint = (codePoint << 6) | (pText[i] & 0x3Fu);
    }
    consumed = length;
    return codePoint;
}

// Writes the UTF-8 form of one wide value into out (at least 4 bytes) and
// returns its length.
size_t EncodeUtf8(wchar_t wide, u8* out)
{
    u32 codePoint = static_cast<u32>(wide);
    const bool bSurrogate = codePoint >= 0xD800u && codePoint <= 0xDFFFu;
    // UTF-8 cannot carry lone surrogates, so each becomes EF BF BD.
    if (bSurrogate || codePoint > MAX_CODE_POINT)
    {
        codePoint = REPLACEMENT_CHARACTER;
    }

    if (codePoint < 0x80u)
    {
        out[0] = static_cast<u8>(codePoint);
        return 1;
    }
    if (codePoint < 0x800u)
    {
        out[0] = static_cast<u8>(0xC0u | (codePoint >> 6));
        out[1] = static_cast<u8>(0x80u | (codePoint & 0x3Fu));
        return 2;
    }
    if (codePoint < 0x10000u)
    {
        // 0x20AC gives E2, 82, AC.
        out[0] = static_cast<u8>(0xE0u | (codePoint >> 12));
        out[1] = static_cast<u8>(0x80u | ((codePoint >> 6) & 0x3Fu));
        out[2] = static_cast<u8>(0x80u | (codePoint & 0x3Fu));
        return 3;
    }
    out[0] = static_cast<u8>(0xF0u | (codePoint >> 18));
    out[1] = static_cast<u8>(0x80u | ((codePoint >> 12) & 0x3Fu));
    out[2] = static_cast<u8>(0x80u | ((codePoint >> 6) & 0x3Fu));
    out[3] = static_cast<u8>(0x80u | (codePoint & 0x3Fu));
    return 4;
}

// The checks both directions share. On success inputLength is the number of
// input units to convert (the NUL included for a length of -1).
template <typename Unit, typename LengthOf>
bool CheckArguments(UINT codePage, const Unit* pInput, int inputLength, const void* pOutput,
                    int outputSize, LengthOf lengthOf, size_t& units)
{
    // A length of 0 or below -1 is refused; an output size of 0 means count only.
    if (codePage != CP_ACP || !pInput || inputLength == 0 || inputLength < -1 || outputSize < 0)
    {
        return false;
    }
    if (outputSize > 0 && !pOutput)
    {
        return false;
    }
    // With -1 the terminator is converted too, so the returned count includes it.
    units = (inputLength == -1) ? lengthOf(pInput) + 1 : static_cast<size_t>(inputLength);
    return true;
}
} // namespace

int MultiByteToWideChar(UINT codePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte,
                        wchar_t* lpWideCharStr, int cchWideChar)
{
    size_t bytes = 0;
    if (!CheckArguments(codePage, lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar,
                        [](const char* p) { return std::strlen(p); }, bytes))
    {
        return 0;
    }

    const u8* pText = reinterpret_cast<const u8*>(lpMultiByteStr);
    size_t written = 0;
    for (size_t position = 0; position < bytes;)
    {
        size_t consumed = 0;
        const u32 codePoint = DecodeUtf8(pText + position, bytes - position, consumed);
        position += consumed;
        // With no output buffer the loop only counts.
        if (cchWideChar > 0)
        {
            if (written == static_cast<size_t>(cchWideChar))
            {
                // A full buffer yields 0, not a partial count, though the units already stored
                // stay written.
                return 0;
            }
            lpWideCharStr[written] = static_cast<wchar_t>(codePoint);
        }
        ++written;
    }
    return static_cast<int>(written);
}

int WideCharToMultiByte(UINT codePage, DWORD dwFlags, const wchar_t* lpWideCharStr, int cchWideChar,
                        char* lpMultiByteStr, int cbMultiByte, const char* lpDefaultChar,
                        BOOL* lpUsedDefaultChar)
{
    size_t units = 0;
    if (!CheckArguments(codePage, lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte,
                        [](const wchar_t* p) { return std::wcslen(p); }, units))
    {
        return 0;
    }

    size_t written = 0;
    for (size_t i = 0; i < units; ++i)
    {
        u8 encoded[4];
        const size_t length = EncodeUtf8(lpWideCharStr[i], encoded);
        if (cbMultiByte > 0)
        {
            // A character is written whole or not at all.
            if (written + length > static_cast<size_t>(cbMultiByte))
            {
                // Overflow yields 0 as well; the bytes already copied remain in the buffer.
                return 0;
            }
            std::memcpy(lpMultiByteStr + written, encoded, length);
        }
        written += length;
    }
    return static_cast<int>(written);
}

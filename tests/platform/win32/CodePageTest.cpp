/*
 * Checks the Win32 code-page conversions of this layer, where CP_ACP means UTF-8. Widen and Narrow
 * make the usual two calls, one to size the output and one to fill it, and the tests compare what
 * comes back. The last test probes Win32's size and argument rules directly.
 */
#include "platform/win32/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::wstring Widen(const std::string& text)
{
    // The first call, with a null output, returns the number of characters needed. Because the
    // length is given explicitly, no NUL is converted or counted.
    const int size = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    // The filling call must report the same size as the sizing call.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), static_cast<int>(text.size()), wide.data(), size),
              size);
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    const int size =
        WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size), '\0');
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, text.data(), static_cast<int>(text.size()), narrow.data(),
                                  size, nullptr, nullptr),
              size);
    return narrow;
}

struct DecodeCase
{
    const char* utf8;
    std::wstring wide;
};

TEST(CodePageTest, DecodesUtf8AndReplacesInvalidSequences)
{
    // Each case pairs UTF-8 input with the wide string it must decode to. A bad byte or a cut-off
    // sequence becomes one U+FFFD, while overlong, surrogate and out-of-range forms give one
    // U+FFFD per byte.
    const DecodeCase cases[] = {
        {"Music\\track.ogg", L"Music\\track.ogg"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", L"caf\u00E9 \u20AC \U0001F600"},
        {"a\xFF" "b", L"a\uFFFDb"},
        // A truncated sequence is one replacement; the next byte starts anew.
        {"\xE2\x82" "x", L"\uFFFDx"},
        {"end\xF0\x9F\x98", L"end\uFFFD"},
        // Overlong forms, surrogates and values past U+10FFFF are invalid.
        {"\xC0\xAF", L"\uFFFD\uFFFD"},
        {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\x80\xBF", L"\uFFFD\uFFFD"},
    };
    for (const DecodeCase& c : cases)
    {
        // The input is streamed as the failure label.
        EXPECT_EQ(Widen(c.utf8), c.wide) << c.utf8;
    }
}

TEST(CodePageTest, EncodesUtf8AndReplacesNonScalarValues)
{
    EXPECT_EQ(Narrow(L"caf\u00E9 \u20AC \U0001F600"), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    // A lone surrogate, a value past U+10FFFF and -1 cast to wchar_t are none of them Unicode
    // scalar values.
    const wchar_t invalid[] = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000),
                               static_cast<wchar_t>(-1), L'b'};
    // Each of the three becomes the three-byte UTF-8 form of U+FFFD, while a and b pass through
    // unchanged.
    EXPECT_EQ(Narrow(std::wstring(invalid, 5)), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b");
}

TEST(CodePageTest, FollowsTheWin32SizeRules)
{
    // -1: NUL-terminated, and the NUL is converted and counted.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xC3\xA9t\xC3\xA9", -1, nullptr, 0), 4);
    wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
    // With -1, the output needs room for the NUL: three characters plus one make 4. The NUL also
    // lets wstring read the result.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xC3\xA9t\xC3\xA9", -1, wide, 4), 4);
    EXPECT_EQ(std::wstring(wide), L"\u00E9t\u00E9");
    // é takes two bytes, t one and the NUL one, which makes 4.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u00E9t", -1, nullptr, 0, nullptr, nullptr), 4);

    // Too small an output fails; a character is never split.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
    char narrow[4] = {'x', 'x', 'x', 'x'};
    // 'a' needs one byte and U+20AC needs three, 4 in all, so a 3-byte output fails. narrow[1]
    // left unchanged shows that no part of the euro sign was written.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"a\u20AC", 2, narrow, 3, nullptr, nullptr), 0);
    EXPECT_EQ(narrow[1], 'x');

    // Invalid arguments.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 3, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -2, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 3), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, -1), 0);
    // Code pages other than CP_ACP, such as these two, are refused.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, nullptr, 0), 0);
    EXPECT_EQ(WideCharToMultiByte(437, 0, L"abc", 3, nullptr, 0, nullptr, nullptr), 0);
}
} // namespace

/*
 * Tests CDataBuffer, which loads a file and hands out its tokens one at a time, with readers that
 * turn the current token into strings, integers, floats, booleans or vectors. Splitting is set by
 * a separator string and a set of single-character tokens, by default the script sets
 * g_ScriptSeparators and g_ScriptSingleCharTokens. m_bEnd turns true once the last token has been
 * read, and reads after that give empty tokens and zeros. Errors the reader cannot recover from
 * end the process with code 255 and a message on stderr.
 */
#include "core/DataBuffer.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> ReadAllTokens(CDataBuffer& buffer)
{
    std::vector<std::string> tokens;
    // GetString sets m_bEnd as it reads the last token, so each token is collected once; a file of
    // only separators still gives one empty token.
    while (!buffer.m_bEnd)
    {
        tokens.push_back(buffer.GetString());
    }
    return tokens;
}

// Writes the text as the script "s.qs" in the folder and loads it.
bool LoadScript(const CTempDir& dir, CDataBuffer& buffer, const std::string& text,
                const char* separators = g_ScriptSeparators, const char* singles = g_ScriptSingleCharTokens)
{
    dir.WriteFile("s.qs", text);
    return buffer.Load("s.qs", separators, singles);
}

std::vector<std::string> Tokenize(const std::string& text, const char* separators = g_ScriptSeparators,
                                  const char* singles = g_ScriptSingleCharTokens)
{
    CTempDir dir;
    CDataBuffer buffer;
    EXPECT_TRUE(LoadScript(dir, buffer, text, separators, singles));
    return ReadAllTokens(buffer);
}

struct TokenCase
{
    const char* name;
    std::string text;
    std::vector<std::string> tokens;
};

class TokenizerTest : public testing::TestWithParam<TokenCase>
{
};

TEST_P(TokenizerTest, SplitsAsTheScriptGrammarSays)
{
    EXPECT_EQ(Tokenize(GetParam().text), GetParam().tokens);
}

// Braces differ: '{' only separates, and '}' is a token of its own. A quote joins to the text on
// both sides and can stay open across a comment. Backquote-n or backquote-N inside quotes becomes
// a line feed, while outside quotes it stays as written.
INSTANTIATE_TEST_SUITE_P(
    AssetSets, TokenizerTest,
    testing::Values(
        TokenCase{"SemicolonComment", "word;comment\nnext", {"word", "next"}},
        TokenCase{"SlashComment", "word//comment\nnext", {"word", "next"}},
        TokenCase{"CommentToEndOfFile", "word ; no line feed", {"word"}},
        TokenCase{"QuotedSeparators", "\"a b,c:d\tf{\" g", {"a b,c:d\tf{", "g"}},
        TokenCase{"EmptyQuotesMakeNoToken", "a \"\" b", {"a", "b"}},
        TokenCase{"QuoteJoinsBothSides", "ab\"c d\"ef", {"abc def"}},
        TokenCase{"SemicolonInsideQuotesKeepsQuoteState", "\"a;b\nc d\" e", {"a", "c d", "e"}},
        TokenCase{"LineFeedInsideQuotesEndsToken", "\"a\nb c\"", {"a", "b c"}},
        TokenCase{"BackquoteN", "\"one`ntwo`Nthree\" x`y", {"one\ntwo\nthree", "x`y"}},
        TokenCase{"CloseBraceIsAToken", "a}b", {"a", "}", "b"}},
        TokenCase{"OpenBraceOnlySeparates", "Texture name {}", {"Texture", "name", "}"}},
        TokenCase{"LoneSlashIsStored", "a/b c /", {"a/b", "c", "/"}},
        TokenCase{"QuotedSlashesAreStored", "\"Graphics/x//y.png\"", {"Graphics/x//y.png"}},
        TokenCase{"CarriageReturnLineFeed", "a b\r\nc\r\n", {"a", "b", "c"}},
        TokenCase{"LoneCarriageReturnIsACharacter", "a\rb", {"a\rb"}},
        TokenCase{"NoFinalLineFeed", "a b", {"a", "b"}},
        TokenCase{"NulBytesEndTokens", std::string("a\0b\0\0c", 6), {"a", "b", "c"}},
        TokenCase{"OnlySeparatorsGiveOneEmptyToken", " ,:\t{\n\n", {""}},
        TokenCase{"OnlyCommentsGiveOneEmptyToken", "; one\n// two\n", {""}},
        TokenCase{"ManyClosingBraces", "}}}", {"}", "}", "}"}}),
    [](const testing::TestParamInfo<TokenCase>& param) { return std::string(param.param.name); });

TEST(DataBuffer, CarriageReturnFileGivesTheSameTokensAsLineFeedFile)
{
    const std::string unixText = "Texture a {\n file \"x y.png\" ; c\n}\n";
    std::string dosText;
    for (char c : unixText)
    {
        // Each line feed becomes CR LF, so the DOS text differs from the Unix one only by the CRs.
        dosText += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(Tokenize(unixText), Tokenize(dosText));
}

TEST(DataBuffer, OtherSeparatorSets)
{
    // With no separators only line feeds split, giving whole lines. With ": ," the tab is not a
    // separator and stays in "\t1". Braces listed as separators, with no single-character set, act
    // like any other separator.
    EXPECT_EQ(Tokenize("line one\nline, two\n", "", nullptr), (std::vector<std::string>{"line one", "line, two"}));
    EXPECT_EQ(Tokenize("Width: 800\nVSync:\t1", ": ,", nullptr),
              (std::vector<std::string>{"Width", "800", "VSync", "\t1"}));
    EXPECT_EQ(Tokenize("a{b}c=d", "=:,\t {}", nullptr), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(DataBuffer, LongTokenStaysWhole)
{
    // No length limit cuts a long token.
    const std::string longWord(200000, 'x');
    EXPECT_EQ(Tokenize(longWord + " y"), (std::vector<std::string>{longWord, "y"}));
}

TEST(DataBuffer, EmptyFileIsAtItsEndAtOnce)
{
    CTempDir dir;
    CDataBuffer buffer;
    ASSERT_TRUE(LoadScript(dir, buffer, ""));
    EXPECT_TRUE(buffer.m_bEnd);
    EXPECT_EQ(buffer.GetString(), "");
    EXPECT_EQ(buffer.GetU32(), 0u);
    // Even the empty string does not match once the end is reached.
    EXPECT_FALSE(buffer.IsToken(""));
}

TEST(DataBuffer, ReadsPastTheEndYieldEmptyTokens)
{
    CTempDir dir;
    CDataBuffer buffer;
    ASSERT_TRUE(LoadScript(dir, buffer, "a"));
    EXPECT_EQ(buffer.GetString(), "a");
    EXPECT_TRUE(buffer.m_bEnd);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(buffer.GetString(), "");
        EXPECT_EQ(buffer.GetFloat(), 0.0f);
        EXPECT_FALSE(buffer.IsToken("a"));
    }
    // Repeated reads past the end leave the position at the size, not beyond it.
    EXPECT_EQ(buffer.m_u32Position, buffer.m_u32Size);
}

struct UnsignedCase
{
    const char* token;
    u32 value;
};

TEST(DataBuffer, UnsignedNumbers)
{
    // A leading 0 reads as octal, 0x or 0X as hex, and b or B as binary. Reading stops at the
    // first character that does not fit, a bare prefix gives 0, and a negative or too large value
    // reads as 0xFFFFFFFF.
    const UnsignedCase cases[] = {
        {"010", 8},         {"0x1F", 31},          {"0X1f", 31}, {"b101", 5}, {"B11", 3}, {"12abc", 12},
        {"abc", 0},         {"b", 0},              {"-1", 0xFFFFFFFFu},     {"99999999999", 0xFFFFFFFFu},
        {"4294967295", 0xFFFFFFFFu}, {"0", 0},
    };
    for (const UnsignedCase& c : cases)
    {
        CTempDir dir;
        CDataBuffer buffer;
        ASSERT_TRUE(LoadScript(dir, buffer, c.token));
        // PeekUInt does not advance, so GetU32 then reads the same token.
        EXPECT_EQ(buffer.PeekUInt(), c.value) << c.token;
        EXPECT_EQ(buffer.GetU32(), c.value) << c.token;
        EXPECT_TRUE(buffer.m_bEnd);
    }
}

TEST(DataBuffer, SignedNumbersFloatsAndNarrowing)
{
    CTempDir dir;
    CDataBuffer buffer;
    ASSERT_TRUE(LoadScript(dir, buffer, "010 0x1F -42 99999999999 300 300 -2.5e1 zz 1.5 65537 x"));
    // GetS32 reads decimal only: "010" is 10 and "0x1F" stops at the x and gives 0; a value past
    // the range gives 2147483647.
    EXPECT_EQ(buffer.GetS32(), 10);
    EXPECT_EQ(buffer.GetS32(), 0);
    EXPECT_EQ(buffer.GetS32(), -42);
    EXPECT_EQ(buffer.GetS32(), 2147483647);
    // 300 does not fit a byte and wraps to 300 - 256 = 44, signed or not; likewise 65537 as a u16
    // gives 1.
    EXPECT_EQ(buffer.GetU8(), 44);
    EXPECT_EQ(buffer.GetS8(), 44);
    EXPECT_FLOAT_EQ(buffer.GetFloat(), -25.0f);
    // zz has no leading number at all and gives 0, unlike the NaN and infinity tokens of the death
    // test below.
    EXPECT_EQ(buffer.GetFloat(), 0.0f);
    EXPECT_FLOAT_EQ(buffer.PeekFloat(), 1.5f);
    EXPECT_FLOAT_EQ(buffer.GetFloat(), 1.5f);
    EXPECT_EQ(buffer.GetU16(), 1);
    EXPECT_EQ(buffer.GetChar(), 'x');
}

TEST(DataBuffer, Booleans)
{
    CTempDir dir;
    CDataBuffer buffer;
    // True and False match in any case, and "10x" and "0abc" read as true and false despite the
    // letters after the digits.
    ASSERT_TRUE(LoadScript(dir, buffer, "True tRUE 1 10x False FALSE 0 0abc"));
    EXPECT_TRUE(buffer.GetBool());
    EXPECT_EQ(buffer.GetToken(), "True"); // GetBool does not advance
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(buffer.ReadBool());
    }
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE(buffer.ReadBool());
    }
}

TEST(DataBufferDeathTest, UnreadableBooleanIsFatal)
{
    CTempDir dir;
    CDataBuffer buffer;
    ASSERT_TRUE(LoadScript(dir, buffer, "yes"));
    EXPECT_EXIT(buffer.GetBool(), testing::ExitedWithCode(255),
                "^CDataBuffer::GetBool, could not interpret script file: <yes>\n$");
}

// What strtod reads as no number or as one beyond a float would reach the
// positions, sizes and counts that are turned into integers: the reader
// refuses it where it stands. Everything a float holds is read.
TEST(DataBufferDeathTest, ANumberThatIsNoFiniteFloatIsFatal)
{
    for (const std::string token : {"nan", "-NaN", "nanny", "inf", "-Infinity", "1e39", "-3.5e38", "0x1p200", "1e400"})
    {
        CTempDir dir;
        CDataBuffer buffer;
        ASSERT_TRUE(LoadScript(dir, buffer, "pos 1 " + token + " 2"));
        // Skips "pos" so that the first float read is the 1 before the bad token.
        buffer.NextToken();
        EXPECT_EQ(buffer.GetFloat(), 1.0f);
        EXPECT_EXIT(buffer.GetFloat(), testing::ExitedWithCode(255),
                    "^CDataBuffer::GetFloat, could not read a finite number from script file:\nFile : s.qs\nBuffer: " +
                        token + "\n$");
        D3DXVECTOR2 v;
        // The death test runs in a child process, so the buffer here still stands on the bad token
        // and GetVector2 fails on it as well.
        EXPECT_EXIT(buffer.GetVector2(v), testing::ExitedWithCode(255), "Buffer: " + token + "\n$");
    }

    CTempDir dir;
    CDataBuffer buffer;
    // Edge cases that are accepted: values near the float limit, an underflow to 0, and hex, which
    // strtod reads.
    ASSERT_TRUE(LoadScript(dir, buffer, "3.4e38 -3.4e38 1e-50 0x10 1e30"));
    EXPECT_FLOAT_EQ(buffer.GetFloat(), 3.4e38f);
    EXPECT_FLOAT_EQ(buffer.GetFloat(), -3.4e38f);
    EXPECT_EQ(buffer.GetFloat(), 0.0f);
    EXPECT_EQ(buffer.GetFloat(), 16.0f);
    EXPECT_EQ(buffer.PeekFloat(), 1e30f);
}

TEST(DataBuffer, IsTokenIgnoresCaseAndAdvancesOnlyOnMatch)
{
    CTempDir dir;
    CDataBuffer buffer;
    ASSERT_TRUE(LoadScript(dir, buffer, "Texture name"));
    EXPECT_FALSE(buffer.IsToken("Textures"));
    // IsNotToken advances only when the token matches, as the end flag after NAME shows; here it
    // returns true and stays on Texture.
    EXPECT_TRUE(buffer.IsNotToken("Mesh"));
    EXPECT_TRUE(buffer.IsToken("tEXTURE"));
    EXPECT_FALSE(buffer.IsNotToken("NAME"));
    EXPECT_TRUE(buffer.m_bEnd);
}

TEST(DataBuffer, PreviousTokenReturnsToTheLastTokenFromTheEnd)
{
    for (const char* text : {"a b c", "a b c\n", "a b c ; comment"})
    {
        CTempDir dir;
        CDataBuffer buffer;
        ASSERT_TRUE(LoadScript(dir, buffer, text));
        // A trailing line feed or comment after the last token must not change where PreviousToken
        // lands.
        ReadAllTokens(buffer);
        buffer.PreviousToken();
        EXPECT_FALSE(buffer.m_bEnd);
        EXPECT_EQ(buffer.GetToken(), "c") << text;
        buffer.PreviousToken();
        EXPECT_EQ(buffer.GetString(), "b") << text;
    }
}

TEST(DataBufferDeathTest, PreviousTokenOnTheFirstTokenIsFatal)
{
    CTempDir dir;
    CDataBuffer buffer;
    ASSERT_TRUE(LoadScript(dir, buffer, "first second"));
    EXPECT_EXIT(buffer.PreviousToken(), testing::ExitedWithCode(255), "^Buffer Overrun <first>\n$");
    EXPECT_EXIT(buffer.StepBack(), testing::ExitedWithCode(255), "^Buffer Overrun <first>\n$");
    EXPECT_EXIT(buffer.GetAt(buffer.m_u32Size), testing::ExitedWithCode(255), "^DataBuffer: Bad index <13>\n$");
}

TEST(DataBuffer, LoadFailsAndSucceedsAsItShould)
{
    CTempDir dir;
    dir.WriteFile("Scripts/Sub/x.qs", "a");
    CDataBuffer buffer;
    EXPECT_FALSE(buffer.Load(nullptr, g_ScriptSeparators, nullptr));
    EXPECT_FALSE(buffer.Load("missing.qs", g_ScriptSeparators, nullptr));
    EXPECT_FALSE(buffer.m_bReady);
    // A backslash path in other letter case still finds Scripts/Sub/x.qs, and m_Directory keeps
    // the folder as given with a trailing backslash.
    ASSERT_TRUE(buffer.Load("scripts\\sub\\X.QS", g_ScriptSeparators, nullptr));
    EXPECT_EQ(buffer.m_Directory, "scripts\\sub\\");
    // A loaded buffer refuses another Load until Release.
    EXPECT_FALSE(buffer.Load("Scripts/Sub/x.qs", g_ScriptSeparators, nullptr));
    buffer.Release();
    EXPECT_FALSE(buffer.m_bInit);
    ASSERT_TRUE(buffer.Load("Scripts/Sub/x.qs", g_ScriptSeparators, nullptr));
    // With forward slashes the folder keeps them, and only the appended separator is a backslash.
    EXPECT_EQ(buffer.m_Directory, "Scripts/Sub\\");
    EXPECT_EQ(buffer.GetString(), "a");
}

TEST(DataBuffer, ErrorInfoNamesFileAndCurrentToken)
{
    CTempDir dir;
    CDataBuffer buffer;
    ASSERT_TRUE(LoadScript(dir, buffer, "one two", g_ScriptSeparators, nullptr));
    buffer.NextToken();
    // GetErrorInfo gives the file name and the current token, the text that the fatal messages
    // elsewhere quote after their first line.
    EXPECT_STREQ(buffer.GetErrorInfo(), "File : s.qs\nBuffer: two");
}

TEST(DataBuffer, PeeksAndPositionStack)
{
    CTempDir dir;
    CDataBuffer buffer;
    ASSERT_TRUE(LoadScript(dir, buffer, "1 2 3 4 word", g_ScriptSeparators, nullptr));
    D3DXVECTOR4 v4;
    // PeekVector4 does not advance, so GetVector3 reads 1, 2 and 3 again.
    buffer.PeekVector4(v4);
    EXPECT_EQ(v4.x, 1.0f);
    EXPECT_EQ(v4.w, 4.0f);
    D3DXVECTOR3 v3;
    buffer.GetVector3(v3);
    EXPECT_EQ(v3.z, 3.0f);
    // The saved position is at "4"; popping it undoes the two reads, the end flag included.
    buffer.PushPosition();
    buffer.GetString();
    buffer.GetString();
    EXPECT_TRUE(buffer.m_bEnd);
    buffer.PopPosition();
    EXPECT_FALSE(buffer.m_bEnd);
    EXPECT_EQ(buffer.GetToken(), "4");
    buffer.PopPosition(); // empty stack: nothing moves
    EXPECT_EQ(buffer.GetToken(), "4");
}

TEST(DataBuffer, CharacterSteps)
{
    CTempDir dir;
    CDataBuffer buffer;
    ASSERT_TRUE(LoadScript(dir, buffer, "a.b.c next", g_ScriptSeparators, nullptr));
    // SkipToChar moves within the current token to the next given character; when there is none,
    // it returns false and stays.
    EXPECT_TRUE(buffer.SkipToChar('.'));
    EXPECT_EQ(buffer.GetToken(), ".b.c");
    EXPECT_TRUE(buffer.SkipToChar('.'));
    EXPECT_EQ(buffer.GetToken(), ".c");
    EXPECT_FALSE(buffer.SkipToChar('x'));
    EXPECT_EQ(buffer.GetToken(), ".c");
    buffer.AdvanceChar();
    EXPECT_EQ(buffer.GetToken(), "c");
    buffer.StepBack();
    EXPECT_EQ(buffer.GetToken(), ".c");
    EXPECT_EQ(*buffer.GetAt(0), 'a');
    // ':' is a script separator. '}' is no single-character token here, because this buffer was
    // loaded with nullptr for that set.
    EXPECT_TRUE(buffer.IsSeparator(':'));
    EXPECT_FALSE(buffer.IsSingleCharToken('}'));
}

TEST(DataBuffer, AssignmentCopiesTheTokensButNotTheName)
{
    CTempDir dir;
    CDataBuffer source;
    ASSERT_TRUE(LoadScript(dir, source, "x y z"));
    source.NextToken();
    CDataBuffer copy;
    // The copy takes the tokens, position and character sets but not the file name or init flag,
    // and it reads on its own without moving the source.
    copy = source;
    EXPECT_EQ(copy.m_FileName, "");
    EXPECT_FALSE(copy.m_bInit);
    EXPECT_EQ(copy.GetString(), "y");
    EXPECT_EQ(copy.GetString(), "z");
    EXPECT_EQ(source.GetToken(), "y");
    EXPECT_TRUE(copy.IsSingleCharToken('}'));
}
} // namespace

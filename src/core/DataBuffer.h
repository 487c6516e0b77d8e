#pragma once
// The reader of every text file: asset scripts, level scripts, menu lists and
// the configuration. A file is read once and split into tokens by separator
// characters and single-character tokens that the caller chooses; reading
// then moves an index through the tokens, which stay in place in one area,
// each followed by a NUL.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <stack>
#include <string>
#include <vector>

// The separators of every asset script: '{' only separates, '}' is a token.
extern const char* g_ScriptSeparators;
extern const char* g_ScriptSingleCharTokens;

class CDataBuffer : public CStdInterface
{
public:
    CDataBuffer();
    CDataBuffer(const CDataBuffer&) = delete;
    ~CDataBuffer();
    CDataBuffer& operator=(const CDataBuffer& other);

    bool Clear() override;
    bool Release() override;

    bool Load(const char* fileName, const char* separators, const char* singleCharTokens);

    void NextToken();
    void PreviousToken();
    std::string GetToken() const;
    std::string GetString();
    bool IsToken(const char* text);
    bool IsNotToken(const char* text);

    // The token as strtod reads it, narrowed to a float; a malformed number
    // reads as far as it fits, but one that is no finite float ("nan",
    // "inf", 1e39) ends the program with the reader's position.
    float GetFloat();
    s8 GetS8();
    s16 GetS16();
    s32 GetS32();
    u8 GetU8();
    u16 GetU16();
    u32 GetU32();
    char GetChar();
    bool GetBool();
    bool ReadBool();
    void GetVector2(D3DXVECTOR2& out);
    void GetVector3(D3DXVECTOR3& out);
    void GetVector4(D3DXVECTOR4& out);

    float PeekFloat();
    u32 PeekUInt();
    void PeekVector2(D3DXVECTOR2& out);
    void PeekVector3(D3DXVECTOR3& out);
    void PeekVector4(D3DXVECTOR4& out);

    void PushPosition();
    void PopPosition();

    static bool CompareToken(const char* a, const char* b);
    bool IsSeparator(char c) const;
    bool IsSingleCharToken(char c) const;
    bool SkipToChar(char c);
    void AdvanceChar();
    void StepBack();
    const char* GetAt(u32 index) const;

    const char* GetErrorInfo() const;

    // Reads the keywords of a block, one call of the reader each, until the
    // reader meets a word it does not know (a "}" it consumes, any other
    // word it leaves for whoever reads next) or the text ends.
    template <class Reader>
    void ReadKeywordsWith(Reader&& readKeyword)
    {
        while (!m_bEnd && readKeyword(*this))
        {
        }
    }

    // The same, read by the object's own ParseKeywords.
    template <class Object>
    void ReadKeywords(Object& object)
    {
        ReadKeywordsWith([&object](CDataBuffer& buffer) { return object.ParseKeywords(buffer); });
    }

    std::string m_FileName;
    std::string m_Directory;
    char* m_pBuffer;
    bool m_bEnd;
    u32 m_u32Size;
    std::vector<char> m_Separators;
    std::vector<char> m_SingleCharTokens;
    std::stack<u32> m_PositionStack;
    u32 m_u32Position;

private:
    // The allocated length of m_pBuffer: three times the file's size plus a
    // guard byte, so that the area always ends in a NUL.
    u32 m_u32Capacity;

    const char* CurrentToken() const { return m_pBuffer ? m_pBuffer + m_u32Position : ""; }
    void AddSeparators(const char* separators);
    void AddSingleCharTokens(const char* singleCharTokens);
    void Tokenize(const char* pText, u32 u32Length);
    void SetFileName(const char* fileName);
    const char* FirstToken() const;
};

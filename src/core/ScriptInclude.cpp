/*
 * Reads a file named by #include with the reader's own keyword handler, one CScriptInclude per
 * kind of reader. Its depth counter goes up for each nested read and back down when that read
 * ends, also when an error throws out of it.
 */
#include "core/ScriptInclude.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"

namespace
{
constexpr u32 MAX_INCLUDE_DEPTH = 32;

// Counts one nesting level for as long as it lives, also when a fatal error
// handler throws out of the included file.
class CDepthStep
{
public:
    explicit CDepthStep(u32& depth) : m_Depth(depth) { ++m_Depth; }
    CDepthStep(const CDepthStep&) = delete;
    CDepthStep& operator=(const CDepthStep&) = delete;
    ~CDepthStep() { --m_Depth; }

private:
    u32& m_Depth;
};
} // namespace

std::string CScriptInclude::PathOfName(CDataBuffer& buffer)
{
    const std::string name = buffer.GetString();
    return buffer.m_Directory.empty() ? name : buffer.m_Directory + "/" + name;
}

void CScriptInclude::Read(CDataBuffer& buffer, const std::string& path,
                          const std::function<bool(CDataBuffer&)>& readKeyword)
{
    // Checked before the file is loaded, so a file that would be the 33rd level is never opened.
    if (m_u32Depth >= MAX_INCLUDE_DEPTH)
    {
        FatalError("%s - Included files nest too deeply.\n%s", m_pReader, buffer.GetErrorInfo());
    }
    CDataBuffer included;
    if (!included.Load(path.c_str(), g_ScriptSeparators, g_ScriptSingleCharTokens))
    {
        FatalError("Unable to initialize data buffer '%s'", path.c_str());
    }
    {
        CDepthStep step(m_u32Depth);
        included.ReadKeywordsWith(readKeyword);
    }
    // Checked once the depth has dropped back, against the included buffer; the message names the
    // including file.
    if (m_eEnd == END_AT_LAST_WORD && !included.m_bEnd)
    {
        FatalError("Error in %s's Included file \n%s", buffer.m_FileName.c_str(), included.GetErrorInfo());
    }
}

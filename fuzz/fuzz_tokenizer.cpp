// Any bytes through the tokenizer with the asset separator set, then every
// read operation over the tokens, forwards and back.
#include "FuzzSupport.h"

#include "core/DataBuffer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    EnterFuzzFolder(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    WriteFuzzFile("input.qs", pData, size);

    CDataBuffer buffer;
    if (!buffer.Load("input.qs", g_ScriptSeparators, g_ScriptSingleCharTokens))
    {
        return 0;
    }
    try
    {
        D3DXVECTOR4 vector;
        buffer.PeekVector4(vector);
        while (!buffer.m_bEnd)
        {
            buffer.PeekUInt();
            buffer.SkipToChar('"');
            buffer.GetErrorInfo();
            buffer.GetString();
        }
        for (int i = 0; i < 4; ++i)
        {
            buffer.PreviousToken();
            buffer.GetFloat();
            buffer.StepBack();
        }
    }
    catch (const FuzzFatal&)
    {
    }
    return 0;
}

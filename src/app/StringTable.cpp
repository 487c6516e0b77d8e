/*
 * Answers LoadStringA from a table built into the program. A lookup scans the table for the
 * identifier.
 */
#include "app/StringTable.h"

#include <algorithm>
#include <cstring>

namespace
{
struct StringResource
{
    UINT m_uID;
    const char* m_pText;
};

constexpr StringResource STRING_TABLE[] = {
    {IDS_APP_TITLE, "Lantern Ridge 107"},
};
} // namespace

int LoadStringA(HINSTANCE /*hInstance*/, UINT uID, char* pBuffer, int nBufferMax)
{
    if (!pBuffer || nBufferMax <= 0)
    {
        return 0;
    }
    pBuffer[0] = '\0';
    for (const StringResource& resource : STRING_TABLE)
    {
        if (resource.m_uID == uID)
        {
            // With nBufferMax 4 and a longer text, three characters are copied and the fourth byte
            // takes the NUL.
            const size_t uLength = std::min(std::strlen(resource.m_pText), static_cast<size_t>(nBufferMax - 1));
            std::memcpy(pBuffer, resource.m_pText, uLength);
            pBuffer[uLength] = '\0';
            return static_cast<int>(uLength);
        }
    }
    return 0;
}

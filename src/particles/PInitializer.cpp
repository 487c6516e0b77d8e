/*
 * The base reads no keywords and always reports success.
 */
#include "particles/PInitializer.h"

bool CPInitializer::ParseKeywords(CDataBuffer&)
{
    return true;
}

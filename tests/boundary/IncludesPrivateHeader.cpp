// Game code that reaches into the layer's private headers: must not build.
#include "platform/win32/private/SdlWindow.h"

bool ProbePrivateHeader()
{
    return GetSdlWindow(nullptr) != nullptr;
}

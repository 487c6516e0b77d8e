#pragma once
// Building the graph: one file, decoded and played on the sound device.

#include "platform/dshow/IUnknown.h"

class IGraphBuilder : public IUnknown
{
public:
    // Opens the file (through the path resolver) and readies it for playing,
    // stopped at its start; the second argument is unused and must be null.
    // VFW_E_NOT_FOUND when the file does not open, VFW_E_UNSUPPORTED_STREAM
    // when no known format reads it, VFW_E_CANNOT_RENDER when it holds no
    // sound, VFW_E_NO_AUDIO_HARDWARE without a sound device, and
    // VFW_E_ALREADY_RENDERED for a graph that has its file.
    virtual HRESULT RenderFile(LPCWSTR lpcwstrFile, LPCWSTR lpcwstrPlayList) = 0;
};

#pragma once
// The DirectShow subset the music player uses: COM's start and end, and the
// filter graph that plays one music file (decoded by FFmpeg, played through
// one streaming source on the sound layer's OpenAL device).

#include "platform/dshow/ComObjects.h"
#include "platform/dshow/DShowTypes.h"
#include "platform/dshow/IBasicAudio.h"
#include "platform/dshow/IGraphBuilder.h"
#include "platform/dshow/IMediaControl.h"
#include "platform/dshow/IMediaEventEx.h"
#include "platform/dshow/IMediaSeeking.h"

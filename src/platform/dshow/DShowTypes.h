#pragma once
// The COM and DirectShow types, identifiers, event codes and result codes of
// the music player's subset: one filter graph that plays one file.

#include "platform/win32/WinTypes.h"

typedef std::intptr_t LONG_PTR;
typedef std::int64_t LONGLONG;
// A window handle as the graph's automation interfaces carry it.
typedef LONG_PTR OAHWND;
// Stream positions, in units of 100 ns.
typedef LONGLONG REFERENCE_TIME;
typedef const wchar_t* LPCWSTR;
typedef const GUID& REFCLSID;

constexpr REFERENCE_TIME UNITS_PER_SECOND = 10000000;

// CoCreateInstance: the graph runs in the calling process.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1u;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2u;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;

// Graph events.
constexpr LONG EC_COMPLETE = 0x01;   // the stream has played to its end
constexpr LONG EC_USERABORT = 0x02;  // playback stopped before the end (the stream broke off)

// IMediaSeeking::SetPositions.
constexpr DWORD AM_SEEKING_NoPositioning = 0x0u;
constexpr DWORD AM_SEEKING_AbsolutePositioning = 0x1u;
constexpr DWORD AM_SEEKING_PositioningBitsMask = 0x3u;

// IBasicAudio volume, hundredths of a decibel.
constexpr LONG BASIC_AUDIO_VOLUME_SILENT = -10000;
constexpr LONG BASIC_AUDIO_VOLUME_FULL = 0;

// Waiting forever for a graph event.
constexpr LONG INFINITE_WAIT = -1;

constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);
constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218u);
constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227u);
constexpr HRESULT VFW_E_NO_AUDIO_HARDWARE = static_cast<HRESULT>(0x80040256u);
constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x80040265u);
constexpr HRESULT VFW_E_ALREADY_RENDERED = static_cast<HRESULT>(0x8004022Du);

// Our own identifiers: only their being distinct matters.
extern const GUID CLSID_FilterGraph;
extern const GUID IID_IUnknown;
extern const GUID IID_IGraphBuilder;
extern const GUID IID_IMediaControl;
extern const GUID IID_IMediaEventEx;
extern const GUID IID_IMediaSeeking;
extern const GUID IID_IBasicAudio;

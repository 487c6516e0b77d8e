#pragma once
// The COM library as far as the music player needs it: initialising it on
// the calling thread, and creating the filter graph.

#include "core/Types.h"
#include "platform/dshow/IUnknown.h"

// S_OK the first time, S_FALSE when already initialised; every call counts,
// and needs its CoUninitialize.
HRESULT CoInitialize(LPVOID pvReserved);
void CoUninitialize();

// Only CLSID_FilterGraph, in process, without aggregation, asked for as any
// of its interfaces. CO_E_NOTINITIALIZED before CoInitialize,
// REGDB_E_CLASSNOTREG for another class.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);

// How many CoInitialize calls wait for their CoUninitialize (tests).
u32 GetComInitCount();

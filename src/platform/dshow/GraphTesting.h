#pragma once
// Test seams of the filter graph. A test that mixes the loopback device
// itself decides how fast time passes, and may outrun the decoding thread:
// it waits for the graph between the pieces it mixes.

#include "platform/dshow/IGraphBuilder.h"

// Waits until the graph has about a second of sound queued, or has decoded
// its stream to the end. False on timeout, or for a graph without a file.
bool WaitForGraphBuffered(IGraphBuilder* pGraph, DWORD dwTimeoutMs);

// How often the graph's source ran dry while it was running.
DWORD GetGraphUnderruns(IGraphBuilder* pGraph);

/*
 * Defines the graph's class and interface identifiers. The class has its own first word, while the
 * interfaces share one first word and differ in the second, so every identifier is distinct.
 */
#include "platform/dshow/DShowTypes.h"

const GUID CLSID_FilterGraph = {0x44534801u, 0x0001, 0x0000, {'f', 'g', 'r', 'a', 'p', 'h', 0, 0}};
const GUID IID_IUnknown = {0x44534802u, 0x0000, 0x0000, {'u', 'n', 'k', 'n', 'o', 'w', 'n', 0}};
const GUID IID_IGraphBuilder = {0x44534802u, 0x0001, 0x0000, {'g', 'b', 'u', 'i', 'l', 'd', 'e', 'r'}};
const GUID IID_IMediaControl = {0x44534802u, 0x0002, 0x0000, {'m', 'c', 'o', 'n', 't', 'r', 'o', 'l'}};
const GUID IID_IMediaEventEx = {0x44534802u, 0x0003, 0x0000, {'m', 'e', 'v', 'e', 'n', 't', 'e', 'x'}};
const GUID IID_IMediaSeeking = {0x44534802u, 0x0004, 0x0000, {'m', 's', 'e', 'e', 'k', 'i', 'n', 'g'}};
const GUID IID_IBasicAudio = {0x44534802u, 0x0005, 0x0000, {'b', 'a', 'u', 'd', 'i', 'o', 0, 0}};

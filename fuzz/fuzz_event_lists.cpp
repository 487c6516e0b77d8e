// Any bytes as a file of event lists, read against a registry that already
// holds a generic list: events and triggers made by class name, "add_list"
// with "modify_event" blocks, "#include"; then a few frames of every list,
// a copy of each, and the release of them all.
#include "FuzzSupport.h"

#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "events/EventList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
const char GENERIC_LISTS[] = "EventList generic { asset_type game\n"
                             "  Event CEEndEventList { name a startTrigger CTTimer { length 0.5 } }\n"
                             "  Event CEEndEventList { name b startTrigger CTMultiTrigger { type and\n"
                             "    first_trigger CTTimer { } second_trigger CTTimer { loop True } }\n"
                             "    endTrigger CTTimer { time_source game length 1 } }\n"
                             "}\n";
const char INCLUDED_EVENTS[] = "Event CEEndEventList { name inc startTrigger CTTimer { loop 1 } }";

void WriteText(const char* name, const char* text, size_t size)
{
    WriteFuzzFile(name, reinterpret_cast<const unsigned char*>(text), size);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    EnterFuzzFolder(pArgc, pArgv);
    WriteText("generic.qs", GENERIC_LISTS, sizeof(GENERIC_LISTS) - 1);
    WriteText("inc.qs", INCLUDED_EVENTS, sizeof(INCLUDED_EVENTS) - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    WriteFuzzFile("input.qs", pData, size);

    try
    {
        LoadAssetFile<CEventList>("generic.qs", g_AssetRegistry);
        LoadAssetFile<CEventList>("input.qs", g_AssetRegistry);
        std::vector<CEventList*> lists;
        CollectAssets<CEventList>(g_AssetRegistry, lists, false);
        g_FrameDelta = 0.25f;
        for (CEventList* pList : lists)
        {
            CEventList copy;
            pList->CopyEventsTo(copy);
            for (int i = 0; i < 4; ++i)
            {
                pList->Update();
                copy.Update();
            }
            pList->ResetAll();
            pList->Update();
        }
    }
    catch (const FuzzFatal&)
    {
    }
    g_AssetRegistry.Clear();
    return 0;
}

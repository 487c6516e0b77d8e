#include "app/FrameCounter.h"

#include "platform/win32/private/ConnectRetry.h"

// libxcb is loaded when a test first needs it, so that the tests link
// against nothing more than the game does.
#include <dlfcn.h>
#include <poll.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>

namespace
{
// The damage extension's requests and the one event it sends.
constexpr uint8_t DAMAGE_QUERY_VERSION = 0;
constexpr uint8_t DAMAGE_CREATE = 1;
constexpr uint8_t DAMAGE_DESTROY = 2;
constexpr uint8_t DAMAGE_SUBTRACT = 3;
constexpr uint8_t DAMAGE_NOTIFY = 0;
// One note each time the window goes from untouched to drawn to; taking the
// drawing away again asks for the next one.
constexpr uint8_t DAMAGE_REPORT_NON_EMPTY = 3;

// The requests as they go on the wire; the library fills in the extension's
// number and the length.
struct QueryVersionRequest
{
    uint8_t m_u8Major;
    uint8_t m_u8Minor;
    uint16_t m_u16Length;
    uint32_t m_u32ClientMajor;
    uint32_t m_u32ClientMinor;
};

struct CreateRequest
{
    uint8_t m_u8Major;
    uint8_t m_u8Minor;
    uint16_t m_u16Length;
    uint32_t m_u32Damage;
    uint32_t m_u32Drawable;
    uint8_t m_u8Level;
    uint8_t m_u8Pad[3];
};

struct DestroyRequest
{
    uint8_t m_u8Major;
    uint8_t m_u8Minor;
    uint16_t m_u16Length;
    uint32_t m_u32Damage;
};

struct SubtractRequest
{
    uint8_t m_u8Major;
    uint8_t m_u8Minor;
    uint16_t m_u16Length;
    uint32_t m_u32Damage;
    uint32_t m_u32Repair;
    uint32_t m_u32Parts;
};

xcb_extension_t g_DamageExtension = {"DAMAGE", 0};

struct XcbCalls
{
    decltype(&xcb_connect) m_pfnConnect = nullptr;
    decltype(&xcb_disconnect) m_pfnDisconnect = nullptr;
    decltype(&xcb_connection_has_error) m_pfnHasError = nullptr;
    decltype(&xcb_generate_id) m_pfnGenerateId = nullptr;
    decltype(&xcb_get_extension_data) m_pfnExtensionData = nullptr;
    decltype(&xcb_send_request) m_pfnSendRequest = nullptr;
    decltype(&xcb_wait_for_reply) m_pfnWaitForReply = nullptr;
    decltype(&xcb_poll_for_event) m_pfnPollForEvent = nullptr;
    decltype(&xcb_flush) m_pfnFlush = nullptr;
    decltype(&xcb_get_file_descriptor) m_pfnFileDescriptor = nullptr;
    decltype(&xcb_get_geometry) m_pfnGetGeometry = nullptr;
    decltype(&xcb_get_geometry_reply) m_pfnGetGeometryReply = nullptr;
};

template <class T>
void Load(void* pLibrary, const char* pName, T& pfn)
{
    pfn = reinterpret_cast<T>(dlsym(pLibrary, pName));
}

// Null when the library is not there.
const XcbCalls* Xcb()
{
    static const XcbCalls s_Calls = [] {
        XcbCalls calls;
        if (void* pLibrary = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL))
        {
            Load(pLibrary, "xcb_connect", calls.m_pfnConnect);
            Load(pLibrary, "xcb_disconnect", calls.m_pfnDisconnect);
            Load(pLibrary, "xcb_connection_has_error", calls.m_pfnHasError);
            Load(pLibrary, "xcb_generate_id", calls.m_pfnGenerateId);
            Load(pLibrary, "xcb_get_extension_data", calls.m_pfnExtensionData);
            Load(pLibrary, "xcb_send_request", calls.m_pfnSendRequest);
            Load(pLibrary, "xcb_wait_for_reply", calls.m_pfnWaitForReply);
            Load(pLibrary, "xcb_poll_for_event", calls.m_pfnPollForEvent);
            Load(pLibrary, "xcb_flush", calls.m_pfnFlush);
            Load(pLibrary, "xcb_get_file_descriptor", calls.m_pfnFileDescriptor);
            Load(pLibrary, "xcb_get_geometry", calls.m_pfnGetGeometry);
            Load(pLibrary, "xcb_get_geometry_reply", calls.m_pfnGetGeometryReply);
        }
        return calls;
    }();
    const bool bComplete = s_Calls.m_pfnConnect && s_Calls.m_pfnDisconnect && s_Calls.m_pfnHasError &&
                           s_Calls.m_pfnGenerateId && s_Calls.m_pfnExtensionData && s_Calls.m_pfnSendRequest &&
                           s_Calls.m_pfnWaitForReply && s_Calls.m_pfnPollForEvent && s_Calls.m_pfnFlush &&
                           s_Calls.m_pfnFileDescriptor && s_Calls.m_pfnGetGeometry && s_Calls.m_pfnGetGeometryReply;
    return bComplete ? &s_Calls : nullptr;
}

// The request's sequence number.
template <class TRequest>
unsigned int Send(xcb_connection_t* pConnection, uint8_t u8Request, TRequest& request, bool bReply)
{
    request.m_u8Minor = u8Request;
    iovec parts[4] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(TRequest);
    parts[3].iov_len = (4 - sizeof(TRequest) % 4) % 4;
    const xcb_protocol_request_t protocol = {2, &g_DamageExtension, u8Request, static_cast<uint8_t>(!bReply)};
    return Xcb()->m_pfnSendRequest(pConnection, bReply ? XCB_REQUEST_CHECKED : 0, parts + 2, &protocol);
}

// A request with a reply, which the server answers after all it was asked
// before: false when it refused.
bool QueryVersion(xcb_connection_t* pConnection)
{
    QueryVersionRequest request = {};
    request.m_u32ClientMajor = 1;
    request.m_u32ClientMinor = 1;
    xcb_generic_error_t* pError = nullptr;
    void* pReply = Xcb()->m_pfnWaitForReply(pConnection, Send(pConnection, DAMAGE_QUERY_VERSION, request, true),
                                            &pError);
    std::free(pError);
    const bool bAnswered = pReply != nullptr;
    std::free(pReply);
    return bAnswered;
}

bool WindowExists(xcb_connection_t* pConnection, unsigned long window)
{
    xcb_generic_error_t* pError = nullptr;
    xcb_get_geometry_reply_t* pReply = Xcb()->m_pfnGetGeometryReply(
        pConnection, Xcb()->m_pfnGetGeometry(pConnection, static_cast<xcb_drawable_t>(window)), &pError);
    std::free(pError);
    const bool bExists = pReply != nullptr;
    std::free(pReply);
    return bExists;
}
} // namespace

CFrameCounter::CFrameCounter(const std::string& displayName, unsigned long window) : m_Window(window)
{
    const XcbCalls* pXcb = Xcb();
    if (!pXcb)
    {
        return;
    }
    // Xvfb resets now and then a connection opened right after another
    // client closed its own: another try gets through.
    m_pConnection = ConnectWithRetries([pXcb, &displayName]() -> xcb_connection_t* {
        xcb_connection_t* pConnection = pXcb->m_pfnConnect(displayName.c_str(), nullptr);
        if (!pXcb->m_pfnHasError(pConnection))
        {
            return pConnection;
        }
        pXcb->m_pfnDisconnect(pConnection);
        return nullptr;
    });
    if (!m_pConnection)
    {
        return;
    }
    const xcb_query_extension_reply_t* pExtension = pXcb->m_pfnExtensionData(m_pConnection, &g_DamageExtension);
    // The server takes no other request of the extension before its
    // version was asked.
    if (!pExtension || !pExtension->present || !QueryVersion(m_pConnection))
    {
        return;
    }
    m_u8FirstEvent = pExtension->first_event;
    CreateRequest request = {};
    request.m_u32Damage = pXcb->m_pfnGenerateId(m_pConnection);
    request.m_u32Drawable = static_cast<uint32_t>(window);
    request.m_u8Level = DAMAGE_REPORT_NON_EMPTY;
    Send(m_pConnection, DAMAGE_CREATE, request, false);
    m_u32Damage = request.m_u32Damage;
    Forget();
}

CFrameCounter::~CFrameCounter()
{
    if (!m_pConnection)
    {
        return;
    }
    if (m_u32Damage)
    {
        DestroyRequest request = {};
        request.m_u32Damage = m_u32Damage;
        Send(m_pConnection, DAMAGE_DESTROY, request, false);
        // Everything asked is done before the connection goes, as Xlib's
        // own closing makes sure.
        QueryVersion(m_pConnection);
    }
    Xcb()->m_pfnDisconnect(m_pConnection);
}

void CFrameCounter::Forget()
{
    // A note taken away here, of a frame drawn after the drawing was taken
    // away, leaves the window drawn to with no note to come: the drawing is
    // taken away again until no note came meanwhile.
    bool bNoted = true;
    while (bNoted && !Xcb()->m_pfnHasError(m_pConnection))
    {
        SubtractRequest request = {};
        request.m_u32Damage = m_u32Damage;
        Send(m_pConnection, DAMAGE_SUBTRACT, request, false);
        // Notes sent before the server took the request are ahead of the
        // answer.
        QueryVersion(m_pConnection);
        bNoted = false;
        while (xcb_generic_event_t* pEvent = Xcb()->m_pfnPollForEvent(m_pConnection))
        {
            bNoted = bNoted || IsFrame(pEvent->response_type);
            std::free(pEvent);
        }
    }
}

bool CFrameCounter::IsFrame(unsigned char u8ResponseType) const
{
    // Errors (type 0) are no frames; the top bit marks an event sent by
    // another client.
    return (u8ResponseType & 0x7F) == m_u8FirstEvent + DAMAGE_NOTIFY;
}

bool CFrameCounter::Wait(int nFrames, std::chrono::steady_clock::time_point deadline)
{
    if (!IsReady())
    {
        return false;
    }
    Forget();
    int nCounted = 0;
    while (nCounted < nFrames && std::chrono::steady_clock::now() < deadline &&
           !Xcb()->m_pfnHasError(m_pConnection))
    {
        xcb_generic_event_t* pEvent = Xcb()->m_pfnPollForEvent(m_pConnection);
        if (!pEvent)
        {
            // A window that is gone draws nothing more.
            if (!WindowExists(m_pConnection, m_Window))
            {
                break;
            }
            pollfd entry = {Xcb()->m_pfnFileDescriptor(m_pConnection), POLLIN, 0};
            poll(&entry, 1, 20);
            continue;
        }
        if (IsFrame(pEvent->response_type))
        {
            ++nCounted;
            SubtractRequest request = {};
            request.m_u32Damage = m_u32Damage;
            Send(m_pConnection, DAMAGE_SUBTRACT, request, false);
            Xcb()->m_pfnFlush(m_pConnection);
        }
        std::free(pEvent);
    }
    return nCounted == nFrames;
}

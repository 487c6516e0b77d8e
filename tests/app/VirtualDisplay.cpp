#include "app/VirtualDisplay.h"

#include "app/FrameCounter.h"
#include "platform/win32/private/ConnectRetry.h"

// Xlib is loaded when a test first needs it, so that the tests link against
// nothing more than the game does.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace
{
constexpr auto SERVER_START_TIMEOUT = std::chrono::seconds(20);
// A sanitizer build among tests running in parallel on a busy machine can
// take half a minute and more to show its window.
constexpr auto WINDOW_TIMEOUT = std::chrono::seconds(90);
// A frame of a sanitizer build drawn in software on one busy core can take
// a second and more; a level's loading many.
constexpr auto FRAMES_TIMEOUT = std::chrono::seconds(60);

// Xvfb writes the number of the display it found free to this descriptor.
std::string ReadDisplayNumber(int nFd)
{
    std::string number;
    pollfd entry = {nFd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + SERVER_START_TIMEOUT;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (poll(&entry, 1, 100) <= 0)
        {
            continue;
        }
        char c = 0;
        if (read(nFd, &c, 1) != 1 || c == '\n')
        {
            break;
        }
        number += c;
    }
    return number;
}

// Xvfb resets now and then a connection that a client opens right after
// another client closed its own (a game's close request sent just after
// xdotool gave the window the focus was lost that way): connections are
// tried again, as the game's own are (ConnectWithRetries).
constexpr auto XDOTOOL_TIMEOUT = std::chrono::seconds(20);

struct XlibCalls
{
    ::Display* OpenDisplay(const std::string& name) const
    {
        return ConnectWithRetries([this, &name] { return m_pfnOpenDisplay(name.c_str()); });
    }

    decltype(&XOpenDisplay) m_pfnOpenDisplay = nullptr;
    decltype(&XCloseDisplay) m_pfnCloseDisplay = nullptr;
    decltype(&XInternAtom) m_pfnInternAtom = nullptr;
    decltype(&XSendEvent) m_pfnSendEvent = nullptr;
    decltype(&XSync) m_pfnSync = nullptr;
    decltype(&XGetImage) m_pfnGetImage = nullptr;
    decltype(&XDestroyWindow) m_pfnDestroyWindow = nullptr;
    decltype(&XKeysymToKeycode) m_pfnKeysymToKeycode = nullptr;
    decltype(&XFlush) m_pfnFlush = nullptr;
    decltype(&XQueryTree) m_pfnQueryTree = nullptr;
    decltype(&XGetWindowProperty) m_pfnGetWindowProperty = nullptr;
    decltype(&XGetWindowAttributes) m_pfnGetWindowAttributes = nullptr;
    decltype(&XFree) m_pfnFree = nullptr;
    // From libXtst: the input extension of synthetic devices.
    int (*m_pfnFakeKeyEvent)(::Display*, unsigned int, int, unsigned long) = nullptr;
};

// Xlib's own handler ends the process on any error.
int IgnoreXError(::Display*, XErrorEvent*)
{
    return 0;
}

bool LoadXlib(XlibCalls& calls)
{
    static void* s_pLibrary = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!s_pLibrary)
    {
        return false;
    }
    calls.m_pfnOpenDisplay = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(s_pLibrary, "XOpenDisplay"));
    calls.m_pfnCloseDisplay = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(s_pLibrary, "XCloseDisplay"));
    calls.m_pfnInternAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(s_pLibrary, "XInternAtom"));
    calls.m_pfnSendEvent = reinterpret_cast<decltype(&XSendEvent)>(dlsym(s_pLibrary, "XSendEvent"));
    calls.m_pfnSync = reinterpret_cast<decltype(&XSync)>(dlsym(s_pLibrary, "XSync"));
    calls.m_pfnGetImage = reinterpret_cast<decltype(&XGetImage)>(dlsym(s_pLibrary, "XGetImage"));
    calls.m_pfnDestroyWindow = reinterpret_cast<decltype(&XDestroyWindow)>(dlsym(s_pLibrary, "XDestroyWindow"));
    calls.m_pfnKeysymToKeycode =
        reinterpret_cast<decltype(&XKeysymToKeycode)>(dlsym(s_pLibrary, "XKeysymToKeycode"));
    calls.m_pfnFlush = reinterpret_cast<decltype(&XFlush)>(dlsym(s_pLibrary, "XFlush"));
    calls.m_pfnQueryTree = reinterpret_cast<decltype(&XQueryTree)>(dlsym(s_pLibrary, "XQueryTree"));
    calls.m_pfnGetWindowProperty =
        reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(s_pLibrary, "XGetWindowProperty"));
    calls.m_pfnGetWindowAttributes =
        reinterpret_cast<decltype(&XGetWindowAttributes)>(dlsym(s_pLibrary, "XGetWindowAttributes"));
    calls.m_pfnFree = reinterpret_cast<decltype(&XFree)>(dlsym(s_pLibrary, "XFree"));
    static void* s_pTest = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (s_pTest)
    {
        calls.m_pfnFakeKeyEvent =
            reinterpret_cast<decltype(calls.m_pfnFakeKeyEvent)>(dlsym(s_pTest, "XTestFakeKeyEvent"));
    }
    const auto pfnSetErrorHandler =
        reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(s_pLibrary, "XSetErrorHandler"));
    if (!pfnSetErrorHandler)
    {
        return false;
    }
    pfnSetErrorHandler(IgnoreXError);
    return calls.m_pfnOpenDisplay && calls.m_pfnCloseDisplay && calls.m_pfnInternAtom && calls.m_pfnSendEvent &&
           calls.m_pfnSync && calls.m_pfnGetImage && calls.m_pfnDestroyWindow && calls.m_pfnKeysymToKeycode &&
           calls.m_pfnFlush && calls.m_pfnQueryTree && calls.m_pfnGetWindowProperty &&
           calls.m_pfnGetWindowAttributes && calls.m_pfnFree;
}

CPng GrabWindow(const XlibCalls& x, ::Display* pDisplay, unsigned long window)
{
    CPng picture;
    XWindowAttributes attributes = {};
    if (!x.m_pfnGetWindowAttributes(pDisplay, window, &attributes))
    {
        return picture;
    }
    XImage* pImage =
        x.m_pfnGetImage(pDisplay, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!pImage)
    {
        return picture;
    }
    picture.m_u32Width = static_cast<u32>(attributes.width);
    picture.m_u32Height = static_cast<u32>(attributes.height);
    picture.m_Argb.resize(static_cast<size_t>(picture.m_u32Width) * picture.m_u32Height);
    for (u32 y = 0; y < picture.m_u32Height; ++y)
    {
        for (u32 u32X = 0; u32X < picture.m_u32Width; ++u32X)
        {
            picture.m_Argb[static_cast<size_t>(y) * picture.m_u32Width + u32X] =
                0xFF000000u | static_cast<u32>(XGetPixel(pImage, static_cast<int>(u32X), static_cast<int>(y)));
        }
    }
    XDestroyImage(pImage);
    return picture;
}

// Opens the display, lets the action speak on it, waits until the server
// has handled all of it and closes the display again; false when there was
// no display or the action failed.
template <class TAction>
bool TalkToServer(const std::string& name, TAction action)
{
    XlibCalls x;
    ::Display* pDisplay = LoadXlib(x) ? x.OpenDisplay(name) : nullptr;
    if (!pDisplay)
    {
        std::fprintf(stderr, "The X server %s took no connection\n", name.c_str());
        return false;
    }
    const bool bDone = action(x, pDisplay);
    x.m_pfnSync(pDisplay, False);
    x.m_pfnCloseDisplay(pDisplay);
    return bDone;
}

// A shown top-level window of the process (by the _NET_WM_PID that SDL
// sets), or 0. Without a window manager top-level windows are the root's
// own children.
unsigned long FindShownWindow(const XlibCalls& x, ::Display* pDisplay, pid_t pid)
{
    const Atom pidAtom = x.m_pfnInternAtom(pDisplay, "_NET_WM_PID", False);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* pChildren = nullptr;
    unsigned int u32Count = 0;
    if (!x.m_pfnQueryTree(pDisplay, DefaultRootWindow(pDisplay), &root, &parent, &pChildren, &u32Count))
    {
        return 0;
    }
    unsigned long found = 0;
    for (unsigned int i = 0; i < u32Count && !found; ++i)
    {
        Atom type = 0;
        int nFormat = 0;
        unsigned long u32Items = 0;
        unsigned long u32After = 0;
        unsigned char* pData = nullptr;
        XWindowAttributes attributes = {};
        if (x.m_pfnGetWindowProperty(pDisplay, pChildren[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &nFormat,
                                     &u32Items, &u32After, &pData) == Success &&
            pData && u32Items == 1 && *reinterpret_cast<unsigned long*>(pData) == static_cast<unsigned long>(pid) &&
            x.m_pfnGetWindowAttributes(pDisplay, pChildren[i], &attributes) && attributes.map_state == IsViewable)
        {
            found = pChildren[i];
        }
        if (pData)
        {
            x.m_pfnFree(pData);
        }
    }
    if (pChildren)
    {
        x.m_pfnFree(pChildren);
    }
    return found;
}

// xdotool ends with an error when its connection is reset before it did
// anything: it runs again. A run that does not end in time (a "--sync" for a
// window that never gets there) is not tried again: fifty more such waits
// would hold a failing test for a quarter of an hour.
bool RunXdotoolOnce(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    const std::string xdotool = FindProgram("xdotool");
    if (xdotool.empty())
    {
        return false;
    }
    std::vector<std::string> command = {xdotool};
    command.insert(command.end(), arguments.begin(), arguments.end());
    int nStatus = 0;
    for (int i = 0; i < CONNECT_ATTEMPTS; ++i)
    {
        CChildProcess child;
        if (!child.Start(command, environment, std::string(), std::string(), std::string()))
        {
            std::fprintf(stderr, "xdotool %s: could not be started\n", arguments.front().c_str());
            return false;
        }
        nStatus = child.Wait(XDOTOOL_TIMEOUT);
        if (nStatus == 0)
        {
            return true;
        }
        if (nStatus < 0)
        {
            std::fprintf(stderr, "xdotool %s: did not end in time\n", arguments.front().c_str());
            return false;
        }
        std::this_thread::sleep_for(CONNECT_RETRY_PAUSE);
    }
    std::fprintf(stderr, "xdotool %s: ended with %d on each of %d tries\n", arguments.front().c_str(), nStatus,
                 CONNECT_ATTEMPTS);
    return false;
}

// xdotool waits for the server to have done what it asked, and the server
// writes the events it made to their clients before it reads a request of
// another client: once a request of ours is answered, the game has the
// events in its connection, and a game stopped on the frame clock reads
// them all in its next frame.
bool RunXdotool(const std::string& displayName, const std::vector<std::string>& arguments)
{
    return RunXdotoolOnce(arguments, EnvironmentWith("DISPLAY", displayName)) &&
           TalkToServer(displayName, [](const XlibCalls&, ::Display*) { return true; });
}
} // namespace

std::string FindProgram(const std::string& name)
{
    const char* pPath = std::getenv("PATH");
    std::istringstream folders(pPath ? pPath : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
        {
            return candidate;
        }
    }
    return std::string();
}

CVirtualDisplay::CVirtualDisplay(int nWidth, int nHeight)
{
    const std::string server = FindProgram("Xvfb");
    int fds[2];
    if (server.empty() || pipe2(fds, O_CLOEXEC) != 0)
    {
        return;
    }
    const std::string screen = std::to_string(nWidth) + "x" + std::to_string(nHeight) + "x24";
    const bool bStarted = m_Server.Start({server, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                          "-nolisten", "tcp"},
                                         EnvironmentWith("DISPLAY", ""), std::string(), std::string(), std::string(),
                                         fds[1]);
    close(fds[1]);
    const std::string number = bStarted ? ReadDisplayNumber(fds[0]) : std::string();
    close(fds[0]);
    if (!number.empty())
    {
        m_Name = ":" + number;
    }
}

CVirtualDisplay::~CVirtualDisplay()
{
    m_Server.Kill();
}

unsigned long CVirtualDisplay::WaitForWindow(pid_t pid) const
{
    // One connection for the whole wait: a client that connects and leaves
    // again every few milliseconds, while the game opens its own connection,
    // could have that one reset (see ConnectWithRetries).
    XlibCalls x;
    ::Display* pDisplay = LoadXlib(x) ? x.OpenDisplay(m_Name) : nullptr;
    if (!pDisplay)
    {
        return 0;
    }
    unsigned long window = 0;
    const auto deadline = std::chrono::steady_clock::now() + WINDOW_TIMEOUT;
    while (!window && std::chrono::steady_clock::now() < deadline)
    {
        window = FindShownWindow(x, pDisplay, pid);
        if (!window)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    x.m_pfnCloseDisplay(pDisplay);
    return window;
}

bool CVirtualDisplay::WaitForFrame(unsigned long window, unsigned char r, unsigned char g, unsigned char b) const
{
    XlibCalls x;
    ::Display* pDisplay = LoadXlib(x) ? x.OpenDisplay(m_Name) : nullptr;
    if (!pDisplay)
    {
        return false;
    }
    const unsigned long expected = (static_cast<unsigned long>(r) << 16) | (static_cast<unsigned long>(g) << 8) | b;
    bool bShown = false;
    const auto deadline = std::chrono::steady_clock::now() + WINDOW_TIMEOUT;
    while (!bShown && std::chrono::steady_clock::now() < deadline)
    {
        // A window that is being remapped gives no image (the error is
        // ignored): try again.
        XWindowAttributes attributes = {};
        const bool bKnown = x.m_pfnGetWindowAttributes(pDisplay, window, &attributes);
        const int nColumn = bKnown ? attributes.width / 16 : 0;
        const int nRow = bKnown ? attributes.height * 7 / 8 : 0;
        XImage* pImage = x.m_pfnGetImage(pDisplay, window, nColumn, nRow, 1, 1, AllPlanes, ZPixmap);
        if (pImage)
        {
            bShown = (XGetPixel(pImage, 0, 0) & 0xFFFFFFul) == expected;
            XDestroyImage(pImage);
        }
        if (!bShown)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    x.m_pfnCloseDisplay(pDisplay);
    return bShown && Focus(window);
}

bool CVirtualDisplay::WaitForFrames(unsigned long window, int nFrames) const
{
    CFrameCounter frames(m_Name, window);
    return frames.Wait(nFrames, std::chrono::steady_clock::now() + FRAMES_TIMEOUT);
}

CPng CVirtualDisplay::WaitForPicture(unsigned long window, const std::function<bool(const CPng&)>& awaited) const
{
    CFrameCounter frames(m_Name, window);
    const auto deadline = std::chrono::steady_clock::now() + FRAMES_TIMEOUT;
    return WatchFrames(window, awaited, [&frames, deadline] { return frames.Wait(1, deadline); });
}

CPng CVirtualDisplay::WatchFrames(unsigned long window, const std::function<bool(const CPng&)>& awaited,
                                  const std::function<bool()>& nextFrame) const
{
    // One connection for the whole wait (see WaitForWindow).
    XlibCalls x;
    ::Display* pDisplay = LoadXlib(x) ? x.OpenDisplay(m_Name) : nullptr;
    if (!pDisplay)
    {
        return CPng();
    }
    CPng picture = GrabWindow(x, pDisplay, window);
    while (!awaited(picture) && nextFrame())
    {
        picture = GrabWindow(x, pDisplay, window);
    }
    x.m_pfnCloseDisplay(pDisplay);
    return picture;
}

CPng CVirtualDisplay::Picture(unsigned long window) const
{
    CPng picture;
    TalkToServer(m_Name, [&picture, window](const XlibCalls& x, ::Display* pDisplay) {
        picture = GrabWindow(x, pDisplay, window);
        return true;
    });
    return picture;
}

bool CVirtualDisplay::Focus(unsigned long window) const
{
    return RunXdotool(m_Name, {"windowfocus", "--sync", std::to_string(window)});
}

bool CVirtualDisplay::GetGeometry(unsigned long window, WindowGeometry* pGeometry) const
{
    return TalkToServer(m_Name, [window, pGeometry](const XlibCalls& x, ::Display* pDisplay) {
        XWindowAttributes attributes = {};
        if (!x.m_pfnGetWindowAttributes(pDisplay, window, &attributes))
        {
            return false;
        }
        *pGeometry = {attributes.x, attributes.y, attributes.width, attributes.height,
                      attributes.map_state == IsViewable};
        return true;
    });
}

bool CVirtualDisplay::SendKeys(const std::string& keys) const
{
    return RunXdotool(m_Name, {"key", "--delay", "30", keys});
}

bool CVirtualDisplay::KeyDown(const std::string& keys) const
{
    return RunXdotool(m_Name, {"keydown", keys});
}

bool CVirtualDisplay::KeyUp(const std::string& keys) const
{
    return RunXdotool(m_Name, {"keyup", keys});
}

bool CVirtualDisplay::HoldKeys(unsigned long window, const std::string& keys,
                               std::chrono::milliseconds duration) const
{
    if (!KeyDown(keys))
    {
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + duration;
    const bool bRead = window == 0 || WaitForFrames(window, FRAMES_A_KEY_TAKES);
    std::this_thread::sleep_until(until);
    return KeyUp(keys) && bRead;
}

bool CVirtualDisplay::TurnWheel(unsigned long window, int nNotches) const
{
    // X reports the wheel as buttons 4 (up) and 5 (down). The pointer goes
    // over the window first: the wheel turns what is under it.
    const char* const button = nNotches > 0 ? "4" : "5";
    const int nCount = nNotches > 0 ? nNotches : -nNotches;
    return RunXdotool(m_Name, {"mousemove", "--window", std::to_string(window), "320", "240", "click", "--repeat",
                               std::to_string(nCount), "--delay", "100", button});
}

bool CVirtualDisplay::SendKeyBurst(int nPresses) const
{
    return TalkToServer(m_Name, [nPresses](const XlibCalls& x, ::Display* pDisplay) {
        if (!x.m_pfnFakeKeyEvent)
        {
            return false;
        }
        const unsigned int keys[2] = {x.m_pfnKeysymToKeycode(pDisplay, XK_a),
                                      x.m_pfnKeysymToKeycode(pDisplay, XK_b)};
        for (int i = 0; i < 2 * nPresses; ++i)
        {
            x.m_pfnFakeKeyEvent(pDisplay, keys[(i / 2) % 2], i % 2 == 0, CurrentTime);
            x.m_pfnFlush(pDisplay);
            // Closer together, SDL takes most releases for the key repeating.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    });
}

bool CVirtualDisplay::DestroyWindow(unsigned long window) const
{
    return TalkToServer(m_Name, [window](const XlibCalls& x, ::Display* pDisplay) {
        x.m_pfnDestroyWindow(pDisplay, window);
        return true;
    });
}

bool CVirtualDisplay::RequestClose(unsigned long window) const
{
    return TalkToServer(m_Name, [window](const XlibCalls& x, ::Display* pDisplay) {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = x.m_pfnInternAtom(pDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(x.m_pfnInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        return x.m_pfnSendEvent(pDisplay, window, False, NoEventMask, &event) != 0;
    });
}

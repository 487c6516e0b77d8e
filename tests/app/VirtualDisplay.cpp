#include "app/VirtualDisplay.h"

// Xlib is loaded when a test first needs it, so that the tests link against
// nothing more than the game does.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace
{
constexpr auto SERVER_START_TIMEOUT = std::chrono::seconds(20);
constexpr auto WINDOW_TIMEOUT = std::chrono::seconds(30);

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

struct XlibCalls
{
    decltype(&XOpenDisplay) m_pfnOpenDisplay = nullptr;
    decltype(&XCloseDisplay) m_pfnCloseDisplay = nullptr;
    decltype(&XInternAtom) m_pfnInternAtom = nullptr;
    decltype(&XSendEvent) m_pfnSendEvent = nullptr;
    decltype(&XSync) m_pfnSync = nullptr;
    decltype(&XGetImage) m_pfnGetImage = nullptr;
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
    const auto pfnSetErrorHandler =
        reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(s_pLibrary, "XSetErrorHandler"));
    if (!pfnSetErrorHandler)
    {
        return false;
    }
    pfnSetErrorHandler(IgnoreXError);
    return calls.m_pfnOpenDisplay && calls.m_pfnCloseDisplay && calls.m_pfnInternAtom && calls.m_pfnSendEvent &&
           calls.m_pfnSync && calls.m_pfnGetImage;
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

std::vector<std::string> CVirtualDisplay::Environment() const
{
    return EnvironmentWith("DISPLAY", m_Name);
}

unsigned long CVirtualDisplay::WaitForWindow(pid_t pid) const
{
    const std::string xdotool = FindProgram("xdotool");
    const auto deadline = std::chrono::steady_clock::now() + WINDOW_TIMEOUT;
    while (!xdotool.empty() && std::chrono::steady_clock::now() < deadline)
    {
        const std::string output =
            RunForOutput({xdotool, "search", "--onlyvisible", "--pid", std::to_string(pid)}, Environment());
        if (!output.empty())
        {
            return std::stoul(output);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

bool CVirtualDisplay::WaitForFrame(unsigned long window, unsigned char r, unsigned char g, unsigned char b) const
{
    XlibCalls x;
    ::Display* pDisplay = LoadXlib(x) ? x.m_pfnOpenDisplay(m_Name.c_str()) : nullptr;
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
        XImage* pImage = x.m_pfnGetImage(pDisplay, window, 0, 0, 1, 1, AllPlanes, ZPixmap);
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
    const std::string xdotool = FindProgram("xdotool");
    CChildProcess focus;
    return bShown && !xdotool.empty() &&
           focus.Start({xdotool, "windowfocus", "--sync", std::to_string(window)}, Environment(), std::string(),
                       std::string(), std::string()) &&
           focus.Wait(std::chrono::seconds(20)) == 0;
}

bool CVirtualDisplay::SendKeys(const std::string& keys) const
{
    const std::string xdotool = FindProgram("xdotool");
    CChildProcess child;
    return !xdotool.empty() &&
           child.Start({xdotool, "key", "--delay", "30", keys}, Environment(), std::string(), std::string(),
                       std::string()) &&
           child.Wait(std::chrono::seconds(20)) == 0;
}

bool CVirtualDisplay::RequestClose(unsigned long window) const
{
    XlibCalls x;
    if (!LoadXlib(x))
    {
        return false;
    }
    ::Display* pDisplay = x.m_pfnOpenDisplay(m_Name.c_str());
    if (!pDisplay)
    {
        return false;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.m_pfnInternAtom(pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(x.m_pfnInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = x.m_pfnSendEvent(pDisplay, window, False, NoEventMask, &event);
    x.m_pfnSync(pDisplay, False);
    x.m_pfnCloseDisplay(pDisplay);
    return sent != 0;
}

// Start-up to the first presented frame, then quit, as a player sees it: the
// program is started, its window shows its first frame, and the window
// manager's close request ends it. The game, in a copy of the run folder,
// takes turns with a bare SDL + GL program that opens a window of the same
// size and clears it to the game's colour (anchors/BareWindow.cpp). Each figure is the median of the runs; "ratio"
// sets the game's whole run against the bare program's.

#include "SmokeRun.h"

#include "app/ChildProcess.h"
#include "app/StartedGame.h"
#include "platform/win32/private/ConnectRetry.h"
#include "support/TempDir.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto TIMEOUT = std::chrono::seconds(30);
// What a window shows before anything is drawn in it.
constexpr unsigned long UNDRAWN = 0x000000ul;
const int RUNS = Measured(11, 1);

// Other programs on the display (tests run beside the benchmark) map and
// destroy windows of their own: one may be gone by the time it is asked for
// its process, and Xlib's default handler would end the benchmark for that.
int IgnoreXError(::Display*, XErrorEvent*)
{
    return 0;
}

// Sees the windows that programs map on the X display, as a window manager
// would, and reads their pixels.
class CWindowWatch
{
public:
    // A busy server turns a connection away now and then: it is tried again,
    // as the game's own is.
    CWindowWatch() : m_pDisplay(ConnectWithRetries([] { return XOpenDisplay(nullptr); }))
    {
        if (m_pDisplay)
        {
            XSetErrorHandler(IgnoreXError);
            XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
            m_WmPid = XInternAtom(m_pDisplay, "_NET_WM_PID", False);
            m_WmProtocols = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
            m_WmDeleteWindow = XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False);
        }
    }

    ~CWindowWatch()
    {
        if (m_pDisplay)
        {
            XCloseDisplay(m_pDisplay);
        }
    }

    CWindowWatch(const CWindowWatch&) = delete;
    CWindowWatch& operator=(const CWindowWatch&) = delete;

    bool IsOpen() const { return m_pDisplay != nullptr; }
    ::Display* Display() const { return m_pDisplay; }

    // The first window of the process to be mapped; 0 after the timeout.
    Window WaitForMappedWindow(pid_t pid) const
    {
        const auto deadline = Clock::now() + TIMEOUT;
        while (Clock::now() < deadline)
        {
            if (!XPending(m_pDisplay))
            {
                pollfd entry = {ConnectionNumber(m_pDisplay), POLLIN, 0};
                poll(&entry, 1, 100);
                continue;
            }
            XEvent event;
            XNextEvent(m_pDisplay, &event);
            if (event.type == MapNotify && PidOf(event.xmap.window) == pid)
            {
                return event.xmap.window;
            }
        }
        return 0;
    }

    // Polls the window's top-left pixel until it no longer has the colour.
    // The game's first frame is cleared to its colour, but the main menu
    // drawn over its next one covers that pixel: a poll that comes too late
    // for the first frame sees the second, which is shown as soon. A window
    // that another program maps later (benchmarks run beside this one) may
    // cover the pixel, which then reads as that window shows it: the window
    // is raised first, as a window manager raises the window it gives the
    // focus to, and a program that draws without pause soon draws it again.
    bool WaitForAnotherColour(Window window, unsigned long u32Rgb) const
    {
        const auto deadline = Clock::now() + TIMEOUT;
        while (Clock::now() < deadline)
        {
            XRaiseWindow(m_pDisplay, window);
            XImage* pImage = XGetImage(m_pDisplay, window, 0, 0, 1, 1, AllPlanes, ZPixmap);
            if (pImage)
            {
                const bool bShown = (XGetPixel(pImage, 0, 0) & 0xFFFFFFul) != u32Rgb;
                XDestroyImage(pImage);
                if (bShown)
                {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }

    // What the window manager's close button sends.
    void RequestClose(Window window) const
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = m_WmProtocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(m_WmDeleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_pDisplay, window, False, NoEventMask, &event);
        XFlush(m_pDisplay);
    }

private:
    pid_t PidOf(Window window) const
    {
        Atom type = None;
        int nFormat = 0;
        unsigned long u32Items = 0;
        unsigned long u32After = 0;
        unsigned char* pData = nullptr;
        pid_t pid = -1;
        if (XGetWindowProperty(m_pDisplay, window, m_WmPid, 0, 1, False, XA_CARDINAL, &type, &nFormat, &u32Items,
                               &u32After, &pData) == Success &&
            pData)
        {
            if (type == XA_CARDINAL && nFormat == 32 && u32Items == 1)
            {
                pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(pData));
            }
            XFree(pData);
        }
        return pid;
    }

    ::Display* m_pDisplay;
    Atom m_WmPid = None;
    Atom m_WmProtocols = None;
    Atom m_WmDeleteWindow = None;
};

struct RunTimes
{
    double m_dFirstFrame = 0.0; // seconds from the start to the first frame
    double m_dWhole = 0.0;      // seconds from the start to the end of the process
};

// False when the program showed no frame or did not end.
bool RunOnce(const CWindowWatch& watch, const std::string& program, const std::string& folder, RunTimes* pTimes)
{
    CChildProcess child;
    const auto start = Clock::now();
    if (!child.Start({program}, EnvironmentWith("DISPLAY", DisplayString(watch.Display())), folder, std::string(),
                     std::string()))
    {
        return false;
    }
    const Window window = watch.WaitForMappedWindow(child.Pid());
    if (!window || !watch.WaitForAnotherColour(window, UNDRAWN))
    {
        return false;
    }
    const auto shown = Clock::now();
    watch.RequestClose(window);
    if (child.Wait(std::chrono::duration_cast<std::chrono::milliseconds>(TIMEOUT)) != 0)
    {
        return false;
    }
    const auto end = Clock::now();
    pTimes->m_dFirstFrame = std::chrono::duration<double>(shown - start).count();
    pTimes->m_dWhole = std::chrono::duration<double>(end - start).count();
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_StartUpToFirstFrameThenQuit(benchmark::State& state)
{
    const CWindowWatch watch;
    if (!watch.IsOpen())
    {
        state.SkipWithError("no X display");
        return;
    }
    const CTempDir folder;
    CopyRunFolder(folder.Path());
    std::vector<double> gameFirst, gameWhole, bareFirst, bareWhole;
    for (auto _ : state)
    {
        RunTimes bare;
        RunTimes game;
        if (!RunOnce(watch, BARE_WINDOW_EXECUTABLE, folder.Path(), &bare) ||
            !RunOnce(watch, GAME_EXECUTABLE, folder.Path(), &game))
        {
            state.SkipWithError("a program showed no frame or did not end");
            return;
        }
        bareFirst.push_back(bare.m_dFirstFrame);
        bareWhole.push_back(bare.m_dWhole);
        gameFirst.push_back(game.m_dFirstFrame);
        gameWhole.push_back(game.m_dWhole);
    }
    state.counters["bare_first_frame_s"] = Median(bareFirst);
    state.counters["bare_s"] = Median(bareWhole);
    state.counters["game_first_frame_s"] = Median(gameFirst);
    state.counters["game_s"] = Median(gameWhole);
    state.counters["ratio"] = Median(gameWhole) / Median(bareWhole);
}
BENCHMARK(BM_StartUpToFirstFrameThenQuit)->Unit(benchmark::kMillisecond)->Iterations(RUNS)->UseRealTime();
} // namespace

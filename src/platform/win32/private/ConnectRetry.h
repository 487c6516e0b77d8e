#pragma once
// Layer-private: connecting to a window system that is busy. An X server
// turns away now and then a client that connects while others do (about one
// connection in fifteen when three clients connect at once, and about one in
// ten that comes right after another client closed its own): a short pause
// and another try get through. A server that is not there at all is given up
// on after about a second. The layer connects this way, and so do the tests
// and benchmarks that talk to an X server beside the game.

#include <chrono>
#include <thread>

constexpr int CONNECT_ATTEMPTS = 50;
constexpr std::chrono::milliseconds CONNECT_RETRY_PAUSE(20);

// Calls connect until its result holds something (a connection, or true),
// at most CONNECT_ATTEMPTS times with a pause between two calls; the last
// result.
template <typename Connect>
auto ConnectWithRetries(Connect connect) -> decltype(connect())
{
    for (int nAttempt = 1;; ++nAttempt)
    {
        auto result = connect();
        if (result || nAttempt == CONNECT_ATTEMPTS)
        {
            return result;
        }
        std::this_thread::sleep_for(CONNECT_RETRY_PAUSE);
    }
}

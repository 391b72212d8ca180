#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/message_target.h"

namespace norvane::platform {

// The message queue and socket watch of the command-line tools: a window
// without a window system. Messages and socket readiness reach one handler
// on the thread that runs the loop, one after another. Bursts
// (message_target.h): what a handler posts is handed on in the next round;
// while messages keep coming, the sockets are looked at without waiting
// every half millisecond; with nothing to repaint, there is no delivery
// budget.
class PollLoop : public MessageTarget {
public:
    using Handler = std::function<void(uint32_t message, uintptr_t wParam, intptr_t lParam)>;
    using Clock = std::chrono::steady_clock;

    PollLoop();
    ~PollLoop() override;
    PollLoop(const PollLoop&) = delete;
    PollLoop& operator=(const PollLoop&) = delete;

    // Safe from any thread; wakes a loop that is waiting.
    bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // On the loop's thread only. A waiting datagram queues `message` (wParam
    // the socket, lParam 0) once; the socket is watched again after that
    // message has been handled.
    bool WatchSocket(int fd, uint32_t message) override;
    void UnwatchSocket(int fd) override;

    // Hands queued messages to the handler in order and waits for sockets,
    // until the deadline passes or Quit is called. Returns true when Quit
    // ended it.
    bool RunUntil(Clock::time_point deadline, const Handler& handler);
    // Safe from any thread. Ends the running loop after the current handler;
    // a Quit while no loop runs ends the next run at once.
    void Quit();

private:
    struct Posted {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        uint64_t watch;  // the watch whose readiness this is, or 0
    };
    struct Watch {
        int fd;
        uint32_t message;
        uint64_t id;
        bool queued;  // its readiness message waits to be handled
    };

    void Wake();
    void Deliver(const Handler& handler);
    // Waits up to timeoutMs for a wake or a watched socket; ready sockets go
    // through MarkReady.
    void WaitForSockets(int timeoutMs);
    // Queues the readiness message of watch `id`, or drops a closed one.
    void MarkReady(uint64_t id, bool closed);

    std::mutex mutex;
    std::deque<Posted> queue;
    std::vector<Watch> watches;
    uint64_t nextWatchId = 1;
    std::atomic<bool> quit{false};
    // The thread in RunUntil, if any.
    std::atomic<std::thread::id> runner{};
    int wakeFd = -1;
};

}  // namespace norvane::platform

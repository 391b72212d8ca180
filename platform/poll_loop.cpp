#include "platform/poll_loop.h"

#include <algorithm>
#include <climits>
#include <thread>

namespace norvane::platform {

namespace {

// While messages keep coming, the sockets are looked at this often: a look
// per message would cost a system call per datagram of a burst.
constexpr auto kLookInterval = std::chrono::microseconds(500);

}  // namespace

bool PollLoop::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    {
        std::lock_guard lock(mutex);
        queue.push_back({message, wParam, lParam, 0});
    }
    // The running loop looks at its queue before it waits.
    if (std::this_thread::get_id() != runner.load()) {
        Wake();
    }
    return true;
}

bool PollLoop::WatchSocket(int fd, uint32_t message) {
    if (fd < 0) {
        return false;
    }
    UnwatchSocket(fd);
    watches.push_back({fd, message, nextWatchId++, false});
    return true;
}

void PollLoop::UnwatchSocket(int fd) {
    std::erase_if(watches, [fd](const Watch& w) { return w.fd == fd; });
}

void PollLoop::Quit() {
    quit = true;
    Wake();
}

// Hands on what was queued when delivery began; messages posted by the
// handlers wait for the next round, so sockets are not starved.
void PollLoop::Deliver(const Handler& handler) {
    size_t count = 0;
    {
        std::lock_guard lock(mutex);
        count = queue.size();
    }
    for (; count > 0 && !quit; --count) {
        Posted next{};
        {
            std::lock_guard lock(mutex);
            next = queue.front();
            queue.pop_front();
        }
        if (next.watch != 0) {
            for (Watch& w : watches) {
                if (w.id == next.watch) {
                    w.queued = false;
                }
            }
        }
        handler(next.message, next.wParam, next.lParam);
    }
}

void PollLoop::MarkReady(uint64_t id, bool closed) {
    const auto watch =
        std::find_if(watches.begin(), watches.end(), [id](const Watch& w) { return w.id == id; });
    if (watch == watches.end()) {
        return;
    }
    if (closed) {
        // Closed while watched: it would report itself for ever.
        watches.erase(watch);
        return;
    }
    watch->queued = true;
    std::lock_guard lock(mutex);
    queue.push_back({watch->message, static_cast<uintptr_t>(watch->fd), 0, watch->id});
}

bool PollLoop::RunUntil(Clock::time_point deadline, const Handler& handler) {
    runner = std::this_thread::get_id();
    Clock::time_point lastLook = Clock::now() - kLookInterval;
    for (;;) {
        Deliver(handler);
        if (quit.exchange(false)) {
            runner = std::thread::id();
            return true;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            runner = std::thread::id();
            return false;
        }
        bool idle = false;
        {
            std::lock_guard lock(mutex);
            idle = queue.empty();
        }
        if (idle) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            WaitForSockets(static_cast<int>(std::min<decltype(left)>(left, INT_MAX)));
            lastLook = Clock::now();
        } else if (now - lastLook >= kLookInterval) {
            WaitForSockets(0);
            lastLook = now;
        }
    }
}

}  // namespace norvane::platform

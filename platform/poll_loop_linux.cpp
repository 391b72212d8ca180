#include "platform/poll_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <thread>

namespace norvane::platform {

namespace {

// While messages keep coming, the sockets are looked at this often: a look
// per message would cost a system call per datagram of a burst.
constexpr auto kLookInterval = std::chrono::microseconds(500);

}  // namespace

PollLoop::PollLoop() : wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PollLoop::~PollLoop() {
    if (wakeFd >= 0) {
        close(wakeFd);
    }
}

void PollLoop::Wake() {
    if (wakeFd >= 0) {
        const uint64_t one = 1;
        // A full counter already means "wake"; nothing is lost when this fails.
        [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
    }
}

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

void PollLoop::WaitForSockets(int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<uint64_t> ids;
    fds.push_back({wakeFd, POLLIN, 0});
    ids.push_back(0);
    for (const Watch& w : watches) {
        if (!w.queued) {
            fds.push_back({w.fd, POLLIN, 0});
            ids.push_back(w.id);
        }
    }
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0) {
        return;
    }
    if ((fds[0].revents & POLLIN) != 0) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t drained = read(wakeFd, &count, sizeof count);
    }
    for (size_t i = 1; i < fds.size(); ++i) {
        const short events = fds[i].revents;
        if (events == 0) {
            continue;
        }
        const auto watch = std::find_if(watches.begin(), watches.end(),
                                        [&](const Watch& w) { return w.id == ids[i]; });
        if ((events & POLLNVAL) != 0) {
            // Closed while watched: it would report itself for ever.
            watches.erase(watch);
            continue;
        }
        watch->queued = true;
        std::lock_guard lock(mutex);
        queue.push_back({watch->message, static_cast<uintptr_t>(watch->fd), 0, watch->id});
    }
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

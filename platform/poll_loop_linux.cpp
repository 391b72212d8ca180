/*
 * Lets the loop wait in poll for its watched sockets and for an eventfd, whose counter Wake raises
 * from any thread and the waiting thread resets by reading it.
 */
#include "platform/poll_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <vector>

namespace norvane::platform {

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

void PollLoop::WaitForSockets(int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<uint64_t> ids;
    // The wake entry keeps index 0 even if eventfd failed, since poll skips a negative descriptor.
    fds.push_back({wakeFd, POLLIN, 0});
    ids.push_back(0);
    for (const Watch& w : watches) {
        // poll reports a socket for as long as data waits, so one whose message is still queued
        // would end every wait at once.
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
        if (fds[i].revents != 0) {
            // Passes the id and not a reference, because MarkReady may erase from `watches`.
            MarkReady(ids[i], (fds[i].revents & POLLNVAL) != 0);
        }
    }
}

}  // namespace norvane::platform

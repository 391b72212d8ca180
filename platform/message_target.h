#pragma once

#include <cstdint>

namespace norvane::platform {

// A window as the network code sees it: something messages can be posted to,
// and that can be told when a socket has a datagram waiting.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;

    // Queues the message for the target's thread and returns at once; it is
    // handled after the current handler has returned. Safe from any thread.
    virtual bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

    // From now on, `message` reaches the target whenever a datagram waits on
    // fd (level-triggered: once per waiting datagram that is read). Returns
    // false when the socket cannot be watched.
    virtual bool WatchSocket(int fd, uint32_t message) = 0;
    // Stops watching fd; must be called before the socket is closed.
    virtual void UnwatchSocket(int fd) = 0;
};

}  // namespace norvane::platform

#pragma once

#include <cstdint>

namespace norvane::platform {

// A window as the network code sees it: something messages can be posted to,
// and that can be told when a socket has a datagram waiting.
//
// Bursts. A search may bring thousands of replies within milliseconds, more
// than the system's receive buffer holds. The contract that keeps every one
// of them, shared by the discovery client and every target:
// - The handler of a socket message reads one datagram. Before that, it may
//   read whatever else waits into a backlog of its own (read-ahead), so that
//   the system's buffer is emptied at once.
// - The socket no longer reports what was read ahead, so the handler posts
//   the socket message to itself, once per backlog entry it leaves behind:
//   still one message per datagram.
// - A target hands a socket message that its receiver posted during the
//   handling of a socket message on at once, like the readiness of the
//   socket, for up to a few milliseconds of delivery (the budget); then
//   other events, repaints included, get their turn before it goes on.
//   Without a budget a long burst would starve the window; without handing
//   on, every datagram would wait for a repaint.
// - What else the receiver posts during the handling of a socket message is
//   handled right after that handler, in the order posted, before the next
//   datagram: each change is followed on its own.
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
    // While held, fd's readiness need not be reported; once released, it is
    // reported again if a datagram waits. A target that reports once per
    // receive (rather than while a datagram waits) holds its reports, so
    // that reading ahead does not queue one for every datagram it read.
    virtual void HoldReadiness(int fd, bool hold) {
        (void)fd;
        (void)hold;
    }
};

}  // namespace norvane::platform

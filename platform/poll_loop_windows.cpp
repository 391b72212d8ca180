/*
 * Lets the loop wait in WSAPoll for its watched sockets and for a loopback socket of its own, to
 * which Wake sends one byte from any thread. The constructor starts Winsock and sets wakeFd only
 * when everything worked, so a valid wakeFd also means that a WSACleanup is due. WaitForSockets
 * drains the wake bytes itself and passes the watched sockets to MarkReady.
 */
#include "platform/poll_loop.h"

#include <winsock2.h>

#include <vector>

namespace norvane::platform {

namespace {

// A datagram socket connected to itself on loopback wakes the wait: the
// socket wait cannot watch anything but sockets.
SOCKET OpenWakeSocket() {
    const SOCKET s =
        WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) {
        return s;
    }
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof self;
    u_long on = 1;
    // Port 0 lets the system choose, so getsockname has to fetch the port before the socket can
    // connect to itself. Non-blocking mode lets Wake return at once and lets the drain loop end.
    if (bind(s, reinterpret_cast<const sockaddr*>(&self), sizeof self) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&self), &length) != 0 ||
        connect(s, reinterpret_cast<const sockaddr*>(&self), sizeof self) != 0 ||
        ioctlsocket(s, FIONBIO, &on) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

SOCKET Handle(int fd) {
    return static_cast<SOCKET>(fd);
}

}  // namespace

PollLoop::PollLoop() {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return;
    }
    const SOCKET wake = OpenWakeSocket();
    if (wake == INVALID_SOCKET) {
        // Pairs with the start above now, because the destructor cleans up only when wakeFd is
        // set.
        WSACleanup();
        return;
    }
    // Socket handles are kernel handles, whose values fit 32 bits.
    wakeFd = static_cast<int>(wake);
}

PollLoop::~PollLoop() {
    if (wakeFd >= 0) {
        closesocket(Handle(wakeFd));
        WSACleanup();
    }
}

void PollLoop::Wake() {
    if (wakeFd >= 0) {
        const char one = 1;
        // A full buffer already means "wake"; nothing is lost when this fails.
        send(Handle(wakeFd), &one, 1, 0);
    }
}

void PollLoop::WaitForSockets(int timeoutMs) {
    std::vector<WSAPOLLFD> fds;
    std::vector<uint64_t> ids;
    if (wakeFd >= 0) {
        fds.push_back({Handle(wakeFd), POLLRDNORM, 0});
        ids.push_back(0);
    }
    for (const Watch& w : watches) {
        // A socket whose message is still queued would be reported again at once and keep the wait
        // from waiting.
        if (!w.queued) {
            fds.push_back({Handle(w.fd), POLLRDNORM, 0});
            ids.push_back(w.id);
        }
    }
    // WSAPoll fails at once on an empty set, which would make RunUntil spin until its deadline.
    if (fds.empty()) {
        Sleep(static_cast<DWORD>(timeoutMs));
        return;
    }
    if (WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), timeoutMs) <= 0) {
        return;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) {
            continue;
        }
        // Id 0 is the wake socket, as watch ids start at 1. Several wakes may have piled up, so it
        // is read until empty.
        if (ids[i] == 0) {
            char drained[64];
            while (recv(fds[i].fd, drained, sizeof drained, 0) > 0) {
            }
            continue;
        }
        MarkReady(ids[i], (fds[i].revents & POLLNVAL) != 0);
    }
}

}  // namespace norvane::platform

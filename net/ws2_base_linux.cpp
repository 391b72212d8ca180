#include "net/ws2_base.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace norvane::net {

namespace {

// A null `error` means the caller does not want the number, as in SetReceiveBuffer.
void Store(int* error, int code) {
    if (error != nullptr) {
        *error = code;
    }
}

// Has to follow the failing call directly: another library call in between may overwrite errno.
void StoreErrno(int* error) {
    Store(error, WinsockErrorFromErrno(errno));
}

// A datagram longer than the buffer fails and is gone, as the socket library
// of the original platform has it.
int ReceiveMessage(int fd, void* buffer, int size, sockaddr* address, socklen_t* addressLength,
                   int flags, int* error) {
    iovec part{buffer, static_cast<size_t>(size)};
    msghdr message{};
    message.msg_name = address;
    // recvmsg reads the room for the sender's address from msg_namelen and writes the real length
    // back into it; 0 goes with a null address.
    message.msg_namelen = addressLength != nullptr ? *addressLength : 0;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    const ssize_t received = ::recvmsg(fd, &message, flags);
    if (received < 0) {
        StoreErrno(error);
        return SOCKET_ERROR;
    }
    // recvmsg counts a cut datagram as a success, and only this flag tells: 1500 bytes read into a
    // buffer of 1000 would otherwise pass for a whole datagram of 1000.
    if ((message.msg_flags & MSG_TRUNC) != 0) {
        Store(error, kWsaEmsgsize);
        return SOCKET_ERROR;
    }
    if (addressLength != nullptr) {
        *addressLength = message.msg_namelen;
    }
    return static_cast<int>(received);
}

}  // namespace

CWS2Base::CWS2Base() = default;

// CloseEvent is not needed here, since the flag holds no system resource.
CWS2Base::~CWS2Base() {
    CloseSocket();
}

// Converts errno as it stands now, so it has to be asked on the same thread, before another call
// changes errno.
int CWS2Base::LastError(int* error) const {
    const int code = WinsockErrorFromErrno(errno);
    Store(error, code);
    return code;
}

int CWS2Base::CreateSocket(int type, uint32_t mask, int protocol, int family, int* error) {
    socket = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (socket == INVALID_SOCKET) {
        StoreErrno(error);
        return 0;
    }
    nonBlocking = false;
    eventMask = mask;
    // Nothing here waits on an event object, so selecting one cannot fail.
    eventObject = mask != 0;
    return 1;
}

int CWS2Base::Bind(const sockaddr* address, socklen_t length, int* error) {
    if (::bind(socket, address, length) != 0) {
        StoreErrno(error);
        return 0;
    }
    return 1;
}

int CWS2Base::SetOption(int optionName, const void* value, socklen_t length, int level,
                        int* error) {
    if (setsockopt(socket, level, optionName, value, length) != 0) {
        StoreErrno(error);
        return 0;
    }
    return 1;
}

int CWS2Base::Send(const void* data, int length, int flags, int* error) {
    // Without MSG_NOSIGNAL, sending on a stream whose peer has gone would raise SIGPIPE, which
    // ends the process by default; with it, the call just fails.
    const ssize_t sent = ::send(socket, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL);
    if (sent < 0) {
        StoreErrno(error);
        return SOCKET_ERROR;
    }
    return static_cast<int>(sent);
}

int CWS2Base::Receive(void* buffer, int size, int flags, int* error) {
    return ReceiveMessage(socket, buffer, size, nullptr, nullptr, flags, error);
}

int CWS2Base::SendTo(const void* data, int length, const sockaddr* address, socklen_t addressLength,
                     int flags, int* error) {
    const ssize_t sent = ::sendto(socket, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL,
                                  address, addressLength);
    if (sent < 0) {
        StoreErrno(error);
        return SOCKET_ERROR;
    }
    return static_cast<int>(sent);
}

int CWS2Base::ReceiveFrom(void* buffer, int size, sockaddr* address, socklen_t* addressLength,
                          int flags, int* error) {
    return ReceiveMessage(socket, buffer, size, address, addressLength, flags, error);
}

int CWS2Base::ReceiveBatch(ReceivedDatagram* slots, int count, int* error) {
    constexpr int kMost = 64;
    // The arrays below live on the stack with a fixed size, so one call fills at most 64 slots.
    // With 100 slots the last 36 stay untouched, and a caller that wants more calls again.
    count = count < kMost ? count : kMost;
    iovec parts[kMost];
    sockaddr_in sources[kMost];
    mmsghdr messages[kMost];
    for (int i = 0; i < count; ++i) {
        parts[i] = {slots[i].bytes, static_cast<size_t>(slots[i].capacity)};
        sources[i] = sockaddr_in{};
        messages[i] = mmsghdr{};
        messages[i].msg_hdr.msg_name = &sources[i];
        messages[i].msg_hdr.msg_namelen = sizeof sources[i];
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    // MSG_DONTWAIT makes this call return at once even on a blocking socket. It fails only when
    // not even the first datagram could be had; otherwise it returns how many came.
    const int received =
        ::recvmmsg(socket, messages, static_cast<unsigned>(count), MSG_DONTWAIT, nullptr);
    if (received < 0) {
        StoreErrno(error);
        return SOCKET_ERROR;
    }
    for (int i = 0; i < received; ++i) {
        // A datagram that did not fit still takes its slot. Three datagrams of which the second is
        // too long give the sizes 120, -1 and 80, and the result is 3.
        const bool tooLong = (messages[i].msg_hdr.msg_flags & MSG_TRUNC) != 0;
        slots[i].size = tooLong ? -1 : static_cast<int>(messages[i].msg_len);
        slots[i].sourceAddress = sources[i].sin_addr.s_addr;
    }
    return received;
}

void CWS2Base::CloseSocket() {
    if (socket == INVALID_SOCKET) {
        return;
    }
    // An unconnected datagram socket answers ENOTCONN here; that is expected.
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    socket = INVALID_SOCKET;
    nonBlocking = false;
    // No thread can wait on the event object here, so there is nothing to wake.
    if ((eventMask & FD_CLOSE) == 0) {
        CloseEvent();
    }
}

int CWS2Base::SetReceiveBuffer(int bytes) {
    // The forced option may exceed the system's limit but needs a privilege. When it is refused,
    // the plain option below is cut to the limit without an error, so a result of 1 does not
    // promise the full size.
    if (SetOption(SO_RCVBUFFORCE, &bytes, sizeof bytes, SOL_SOCKET, nullptr) != 0) {
        return 1;
    }
    return SetOption(SO_RCVBUF, &bytes, sizeof bytes, SOL_SOCKET, nullptr);
}

int CWS2Base::SetNonBlocking(int* error) {
    const int fileFlags = fcntl(socket, F_GETFL);
    if (fileFlags < 0 || fcntl(socket, F_SETFL, fileFlags | O_NONBLOCK) < 0) {
        StoreErrno(error);
        return 0;
    }
    nonBlocking = true;
    return 1;
}

bool WaitSocketReadable(int socket, int timeoutMs) {
    pollfd entry{socket, POLLIN, 0};
    // An error or hang-up alone also ends the poll, but without POLLIN it does not count as a
    // waiting datagram.
    return poll(&entry, 1, timeoutMs) == 1 && (entry.revents & POLLIN) != 0;
}

// Returns 1 only if an event was there, so a second call returns 0.
int CWS2Base::CloseEvent() {
    const int result = eventObject ? 1 : 0;
    eventObject = false;
    eventMask = 0;
    return result;
}

}  // namespace norvane::net

#include "net/ws2_base.h"

namespace norvane::net {

namespace {

// The low byte is the major version and the high byte the minor one, so this asks for 2.0.
constexpr WORD kSocketsVersion = 0x0002;

void Store(int* error, int code) {
    if (error != nullptr) {
        *error = code;
    }
}

// The number belongs to the calling thread and has to be read before another Winsock call replaces
// it.
void StoreLastError(int* error) {
    Store(error, WSAGetLastError());
}

// Socket handles are kernel handles, whose values fit 32 bits.
SOCKET Handle(int socket) {
    // INVALID_SOCKET is the header's int -1 here, as the library's macro is undefined; Winsock's
    // own invalid handle has all bits set and is therefore written as ~SOCKET{0}.
    return socket == INVALID_SOCKET ? ~SOCKET{0} : static_cast<SOCKET>(socket);
}

}  // namespace

CWS2Base::CWS2Base() {
    WSADATA data{};
    // Kept for IsStarted: the destructor may call WSACleanup only for a start that succeeded.
    startupResult = WSAStartup(kSocketsVersion, &data);
}

CWS2Base::~CWS2Base() {
    CloseSocket();
    // CloseSocket leaves the event open when the mask holds FD_CLOSE, so its handle is released
    // here.
    CloseEvent();
    if (IsStarted()) {
        WSACleanup();
    }
}

int CWS2Base::LastError(int* error) const {
    const int code = WSAGetLastError();
    Store(error, code);
    return code;
}

int CWS2Base::CreateSocket(int type, uint32_t mask, int protocol, int family, int* error) {
    const SOCKET created =
        ::WSASocketW(family, type, protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (created == ~SOCKET{0}) {
        StoreLastError(error);
        return 0;
    }
    socket = static_cast<int>(created);
    nonBlocking = false;
    eventMask = mask;
    if (mask == 0) {
        return 1;
    }
    event = WSACreateEvent();
    if (event == WSA_INVALID_EVENT) {
        event = nullptr;
        StoreLastError(error);
        return 0;
    }
    eventObject = true;
    if (WSAEventSelect(created, event, static_cast<long>(mask)) != 0) {
        StoreLastError(error);
        return 0;
    }
    return 1;
}

int CWS2Base::Bind(const sockaddr* address, socklen_t length, int* error) {
    if (::bind(Handle(socket), address, length) != 0) {
        StoreLastError(error);
        return 0;
    }
    return 1;
}

int CWS2Base::SetOption(int optionName, const void* value, socklen_t length, int level,
                        int* error) {
    if (setsockopt(Handle(socket), level, optionName, static_cast<const char*>(value), length) !=
        0) {
        StoreLastError(error);
        return 0;
    }
    return 1;
}

int CWS2Base::Send(const void* data, int length, int flags, int* error) {
    const int sent = ::send(Handle(socket), static_cast<const char*>(data), length, flags);
    if (sent == SOCKET_ERROR) {
        StoreLastError(error);
    }
    return sent;
}

int CWS2Base::Receive(void* buffer, int size, int flags, int* error) {
    const int received = ::recv(Handle(socket), static_cast<char*>(buffer), size, flags);
    // Winsock itself fails with 10040 when a datagram is longer than the buffer, so no separate
    // check for a cut one is needed.
    if (received == SOCKET_ERROR) {
        StoreLastError(error);
    }
    return received;
}

int CWS2Base::SendTo(const void* data, int length, const sockaddr* address, socklen_t addressLength,
                     int flags, int* error) {
    const int sent = ::sendto(Handle(socket), static_cast<const char*>(data), length, flags,
                              address, addressLength);
    if (sent == SOCKET_ERROR) {
        StoreLastError(error);
    }
    return sent;
}

int CWS2Base::ReceiveFrom(void* buffer, int size, sockaddr* address, socklen_t* addressLength,
                          int flags, int* error) {
    const int received =
        ::recvfrom(Handle(socket), static_cast<char*>(buffer), size, flags, address, addressLength);
    if (received == SOCKET_ERROR) {
        StoreLastError(error);
    }
    return received;
}

// Winsock has no call that takes several datagrams: one receive per slot.
// A socket that may block is looked at first; a look costs as much as the
// receive itself, so a non-blocking one is just read.
int CWS2Base::ReceiveBatch(ReceivedDatagram* slots, int count, int* error) {
    int filled = 0;
    for (; filled < count; ++filled) {
        if (!nonBlocking && !WaitSocketReadable(socket, 0)) {
            if (filled == 0) {
                Store(error, WSAEWOULDBLOCK);
                return SOCKET_ERROR;
            }
            break;
        }
        sockaddr_in source{};
        int length = sizeof source;
        const int received =
            ::recvfrom(Handle(socket), reinterpret_cast<char*>(slots[filled].bytes),
                       slots[filled].capacity, 0, reinterpret_cast<sockaddr*>(&source), &length);
        if (received == SOCKET_ERROR && WSAGetLastError() != WSAEMSGSIZE) {
            if (filled == 0) {
                StoreLastError(error);
                return SOCKET_ERROR;
            }
            break;
        }
        slots[filled].size = received == SOCKET_ERROR ? -1 : received;
        slots[filled].sourceAddress = source.sin_addr.s_addr;
    }
    return filled;
}

void CWS2Base::CloseSocket() {
    if (socket == INVALID_SOCKET) {
        return;
    }
    // An unconnected datagram socket answers "not connected" here; expected.
    ::shutdown(Handle(socket), SD_BOTH);
    ::closesocket(Handle(socket));
    socket = INVALID_SOCKET;
    nonBlocking = false;
    if (event != nullptr) {
        PulseEvent(event);
    }
    if ((eventMask & FD_CLOSE) == 0) {
        CloseEvent();
    }
}

int CWS2Base::SetReceiveBuffer(int bytes) {
    return SetOption(SO_RCVBUF, &bytes, sizeof bytes, SOL_SOCKET, nullptr);
}

int CWS2Base::SetNonBlocking(int* error) {
    u_long on = 1;
    if (ioctlsocket(Handle(socket), FIONBIO, &on) != 0) {
        StoreLastError(error);
        return 0;
    }
    nonBlocking = true;
    return 1;
}

bool WaitSocketReadable(int socket, int timeoutMs) {
    WSAPOLLFD entry{Handle(socket), POLLRDNORM, 0};
    // A timeout of 0 only looks. An error without the read bit ends the wait but counts as not
    // readable.
    return WSAPoll(&entry, 1, timeoutMs) == 1 && (entry.revents & POLLRDNORM) != 0;
}

int CWS2Base::CloseEvent() {
    int result = 0;
    if (event != nullptr) {
        result = WSACloseEvent(event) ? 1 : 0;
        // Cleared so that a second call returns 0 instead of closing the handle twice.
        event = nullptr;
    }
    eventObject = false;
    eventMask = 0;
    return result;
}

}  // namespace norvane::net

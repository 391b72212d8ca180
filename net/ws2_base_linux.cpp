#include "net/ws2_base.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "net/interface_datagram.h"
#include "net/interfaces.h"

namespace norvane::net {

namespace {

void Store(int* error, int code) {
    if (error != nullptr) {
        *error = code;
    }
}

void StoreErrno(int* error) {
    Store(error, WinsockErrorFromErrno(errno));
}

sockaddr_in Ipv4Address(in_addr_t addressNetworkOrder, uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = addressNetworkOrder;
    address.sin_port = htons(port);
    return address;
}

// A datagram longer than the buffer fails and is gone, as the socket library
// of the original platform has it.
int ReceiveMessage(int fd, void* buffer, int size, sockaddr* address, socklen_t* addressLength,
                   int flags, int* error) {
    iovec part{buffer, static_cast<size_t>(size)};
    msghdr message{};
    message.msg_name = address;
    message.msg_namelen = addressLength != nullptr ? *addressLength : 0;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    const ssize_t received = ::recvmsg(fd, &message, flags);
    if (received < 0) {
        StoreErrno(error);
        return SOCKET_ERROR;
    }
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

CWS2Base::~CWS2Base() {
    CloseSocket();
}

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

int CWS2Base::BindTo(uint16_t port, const char* addressText, int* error) {
    in_addr_t address = htonl(INADDR_ANY);
    if (addressText != nullptr) {
        address = inet_addr(addressText);
        if (address == INADDR_NONE) {
            Store(error, kWsaEinval);
            return 0;
        }
    }
    const sockaddr_in local = Ipv4Address(address, port);
    return Bind(reinterpret_cast<const sockaddr*>(&local), sizeof local, error);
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

int CWS2Base::SendToHost(const void* data, int length, uint16_t port, const char* host, int flags,
                         int* error) {
    if (host == nullptr) {
        // Without a default route a plain limited broadcast goes nowhere, and
        // with one it leaves by that route only; the appliances may sit on
        // any segment, so it goes out through each interface in turn.
        const sockaddr_in to = Ipv4Address(htonl(INADDR_BROADCAST), port);
        const std::vector<unsigned> interfaces = BroadcastInterfaces();
        if (interfaces.empty()) {
            return SendTo(data, length, reinterpret_cast<const sockaddr*>(&to), sizeof to, flags,
                          error);
        }
        int result = SOCKET_ERROR;
        int lastError = 0;
        for (unsigned index : interfaces) {
            const int sent = SendThroughInterface(*this, data, length, INADDR_BROADCAST, port,
                                                  index, 0, flags, &lastError);
            if (sent != SOCKET_ERROR) {
                result = sent;
            }
        }
        if (result == SOCKET_ERROR) {
            Store(error, lastError);
        }
        return result;
    }
    in_addr_t address = inet_addr(host);
    if (address == INADDR_NONE) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
            Store(error, kWsaEinval);
            return SOCKET_ERROR;
        }
        address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        freeaddrinfo(found);
    }
    const sockaddr_in to = Ipv4Address(address, port);
    return SendTo(data, length, reinterpret_cast<const sockaddr*>(&to), sizeof to, flags, error);
}

int CWS2Base::ReceiveFrom(void* buffer, int size, sockaddr* address, socklen_t* addressLength,
                          int flags, int* error) {
    return ReceiveMessage(socket, buffer, size, address, addressLength, flags, error);
}

int CWS2Base::ReceiveFromHost(void* buffer, int size, std::string* sourceText, uint16_t* sourcePort,
                              int flags, int* error) {
    sockaddr_in source{};
    socklen_t length = sizeof source;
    const int received =
        ReceiveFrom(buffer, size, reinterpret_cast<sockaddr*>(&source), &length, flags, error);
    if (received == 0) {
        return 0;
    }
    if (received == SOCKET_ERROR) {
        source = sockaddr_in{};
    }
    if (sourcePort != nullptr) {
        *sourcePort = ntohs(source.sin_port);
    }
    if (sourceText != nullptr) {
        char text[INET_ADDRSTRLEN] = {};
        *sourceText =
            inet_ntop(AF_INET, &source.sin_addr, text, sizeof text) != nullptr ? text : "";
    }
    return received;
}

int CWS2Base::OpenSocket(uint16_t port, int type, uint32_t mask, const char* addressText,
                         int* error) {
    CloseSocket();
    if (CreateSocket(type, mask, 0, AF_INET, error) == 0) {
        return 0;
    }
    if (BindTo(port, addressText, error) == 0) {
        CloseSocket();
        return 0;
    }
    return 1;
}

void CWS2Base::CloseSocket() {
    if (socket == INVALID_SOCKET) {
        return;
    }
    // An unconnected datagram socket answers ENOTCONN here; that is expected.
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    socket = INVALID_SOCKET;
    // No thread can wait on the event object here, so there is nothing to wake.
    if ((eventMask & FD_CLOSE) == 0) {
        CloseEvent();
    }
}

int CWS2Base::SetNonBlocking(int* error) {
    const int fileFlags = fcntl(socket, F_GETFL);
    if (fileFlags < 0 || fcntl(socket, F_SETFL, fileFlags | O_NONBLOCK) < 0) {
        StoreErrno(error);
        return 0;
    }
    return 1;
}

bool CWS2Base::WaitReadable(int timeoutMs) const {
    if (socket == INVALID_SOCKET) {
        return false;
    }
    pollfd entry{socket, POLLIN, 0};
    return poll(&entry, 1, timeoutMs) == 1 && (entry.revents & POLLIN) != 0;
}

int CWS2Base::CloseEvent() {
    const int result = eventObject ? 1 : 0;
    eventObject = false;
    eventMask = 0;
    return result;
}

int CWS2Base::ReleaseEvent(uint32_t) {
    return CloseEvent();
}

}  // namespace norvane::net

/*
 * Adds IPv4 conveniences on top of the socket wrapper's basic calls: opening and binding in one
 * step, sending to a host by name or by broadcast, and receiving with the sender as text. Ports
 * are host order at these methods and are swapped when the sockaddr is built or read. Opening and
 * binding return 1 or 0, while sending and receiving return a byte count or SOCKET_ERROR.
 */
#include "net/ws2_base.h"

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

// The address must already be in network order, while the port is swapped here.
sockaddr_in Ipv4Address(uint32_t addressNetworkOrder, uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = addressNetworkOrder;
    address.sin_port = htons(port);
    return address;
}

}  // namespace

int CWS2Base::BindTo(uint16_t port, const char* addressText, int* error) {
    uint32_t address = htonl(INADDR_ANY);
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

int CWS2Base::SendToHost(const void* data, int length, uint16_t port, const char* host, int flags,
                         int* error) {
    if (host == nullptr) {
        // Without a default route a plain limited broadcast goes nowhere, and
        // with one it leaves by that route only; the appliances may sit on
        // any segment, so it goes out through each interface in turn.
        const sockaddr_in to = Ipv4Address(htonl(INADDR_BROADCAST), port);
        const std::vector<unsigned> interfaces = BroadcastInterfaces();
        // With no interface to name, the broadcast is left to the routes.
        if (interfaces.empty()) {
            return SendTo(data, length, reinterpret_cast<const sockaddr*>(&to), sizeof to, flags,
                          error);
        }
        // One successful send is enough: the result is the last success, and error is written only
        // if every interface failed, with the last code stored.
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
    uint32_t address = inet_addr(host);
    if (address == INADDR_NONE) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
            Store(error, kWsaEinval);
            return SOCKET_ERROR;
        }
        // Only the first result is used, copied before the list is freed.
        address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        freeaddrinfo(found);
    }
    const sockaddr_in to = Ipv4Address(address, port);
    return SendTo(data, length, reinterpret_cast<const sockaddr*>(&to), sizeof to, flags, error);
}

int CWS2Base::ReceiveFromHost(void* buffer, int size, std::string* sourceText, uint16_t* sourcePort,
                              int flags, int* error) {
    sockaddr_in source{};
    socklen_t length = sizeof source;
    const int received =
        ReceiveFrom(buffer, size, reinterpret_cast<sockaddr*>(&source), &length, flags, error);
    // With 0 bytes, sourceText and sourcePort keep their old values.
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
    // Any socket already open is closed first, so a failed open leaves none behind.
    CloseSocket();
    if (CreateSocket(type, mask, 0, AF_INET, error) == 0) {
        return 0;
    }
    if (BindTo(port, addressText, error) == 0) {
        // BindTo has already stored its error; closing here keeps an unbound socket from staying
        // open.
        CloseSocket();
        return 0;
    }
    return 1;
}

int CWS2Base::ReleaseEvent(uint32_t) {
    return CloseEvent();
}

bool CWS2Base::WaitReadable(int timeoutMs) const {
    // Returns at once without waiting out timeoutMs, so a loop polling a closed socket gets no
    // pause from this call.
    if (socket == INVALID_SOCKET) {
        return false;
    }
    return WaitSocketReadable(socket, timeoutMs);
}

}  // namespace norvane::net

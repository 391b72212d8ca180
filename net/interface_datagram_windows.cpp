#include "net/interface_datagram.h"

#include <mswsock.h>

#include <cstring>

namespace norvane::net {

namespace {

int Failed(int* error) {
    if (error != nullptr) {
        *error = WSAGetLastError();
    }
    return SOCKET_ERROR;
}

SOCKET Handle(const CWS2Base& socket) {
    return static_cast<SOCKET>(socket.Socket());
}

// The receive with control data is an extension of the socket library,
// reached through a pointer that the library hands out per socket.
LPFN_WSARECVMSG ReceiveMessageFunction(SOCKET s) {
    GUID id = WSAID_WSARECVMSG;
    LPFN_WSARECVMSG function = nullptr;
    DWORD bytes = 0;
    if (WSAIoctl(s, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &function, sizeof function,
                 &bytes, nullptr, nullptr) != 0) {
        return nullptr;
    }
    return function;
}

}  // namespace

int ReportReceivingInterface(CWS2Base& socket, int* error) {
    const DWORD on = 1;
    return socket.SetOption(IP_PKTINFO, &on, sizeof on, IPPROTO_IP, error);
}

int ReceiveWithInterface(CWS2Base& socket, void* buffer, int size, DatagramOrigin* origin,
                         int flags, int* error) {
    const LPFN_WSARECVMSG receive = ReceiveMessageFunction(Handle(socket));
    if (receive == nullptr) {
        return Failed(error);
    }
    sockaddr_in from{};
    WSABUF part{static_cast<ULONG>(size), static_cast<char*>(buffer)};
    alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
    WSAMSG message{};
    message.name = reinterpret_cast<sockaddr*>(&from);
    message.namelen = sizeof from;
    message.lpBuffers = &part;
    message.dwBufferCount = 1;
    message.Control = WSABUF{sizeof control, control};
    message.dwFlags = static_cast<DWORD>(flags);
    DWORD received = 0;
    if (receive(Handle(socket), &message, &received, nullptr, nullptr) != 0) {
        return Failed(error);
    }
    // Too long for the buffer: failed and gone, as a plain receive has it.
    if ((message.dwFlags & MSG_TRUNC) != 0) {
        if (error != nullptr) {
            *error = kWsaEmsgsize;
        }
        return SOCKET_ERROR;
    }
    *origin = DatagramOrigin{};
    origin->source = ntohl(from.sin_addr.s_addr);
    origin->sourcePort = ntohs(from.sin_port);
    for (WSACMSGHDR* c = WSA_CMSG_FIRSTHDR(&message); c != nullptr;
         c = WSA_CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            IN_PKTINFO info{};
            std::memcpy(&info, WSA_CMSG_DATA(c), sizeof info);
            origin->interfaceIndex = info.ipi_ifindex;
            origin->destination = ntohl(info.ipi_addr.s_addr);
        }
    }
    return static_cast<int>(received);
}

// The interface is chosen per socket, for the one send; a chosen source
// address would need the send with control data, which nothing here uses.
int SendThroughInterface(CWS2Base& socket, const void* data, int length, uint32_t destination,
                         uint16_t port, unsigned interfaceIndex, uint32_t source, int flags,
                         int* error) {
    if (source != 0) {
        if (error != nullptr) {
            *error = kWsaEopnotsupp;
        }
        return SOCKET_ERROR;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(destination);
    to.sin_port = htons(port);
    // The option takes the index in network byte order.
    const DWORD index = htonl(interfaceIndex);
    if (socket.SetOption(IP_UNICAST_IF, &index, sizeof index, IPPROTO_IP, error) == 0) {
        return SOCKET_ERROR;
    }
    const int sent = socket.SendTo(data, length, reinterpret_cast<const sockaddr*>(&to), sizeof to,
                                   flags, error);
    const DWORD anyInterface = 0;
    socket.SetOption(IP_UNICAST_IF, &anyInterface, sizeof anyInterface, IPPROTO_IP, nullptr);
    return sent;
}

}  // namespace norvane::net

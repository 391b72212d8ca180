/*
 * Passes IPv4 datagrams through recvmsg and sendmsg with an IP_PKTINFO control entry beside the
 * payload. On receive the kernel fills that entry, but only after ReportReceivingInterface has
 * switched the option on for the socket; on send the code fills it to pick the interface and
 * source. Both directions build their msghdr with Message, and system call errors leave through
 * Failed as Winsock codes.
 */
#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "net/interface_datagram.h"

namespace norvane::net {

namespace {

// Reads errno, so it must run straight after the failed call, before anything else can change it.
int Failed(int* error) {
    if (error != nullptr) {
        *error = WinsockErrorFromErrno(errno);
    }
    return SOCKET_ERROR;
}

using PacketInfoSpace = char[CMSG_SPACE(sizeof(in_pktinfo))];

// A message of one buffer, its peer and room for one packet-info entry.
msghdr Message(sockaddr_in* peer, iovec* part, PacketInfoSpace& control) {
    // The message holds only pointers, so peer, part and control must outlive it in the caller.
    msghdr message{};
    message.msg_name = peer;
    message.msg_namelen = sizeof *peer;
    message.msg_iov = part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    return message;
}

}  // namespace

int ReportReceivingInterface(CWS2Base& socket, int* error) {
    const int on = 1;
    return socket.SetOption(IP_PKTINFO, &on, sizeof on, IPPROTO_IP, error);
}

int ReceiveWithInterface(CWS2Base& socket, void* buffer, int size, DatagramOrigin* origin,
                         int flags, int* error) {
    sockaddr_in from{};
    iovec part{buffer, static_cast<size_t>(size)};
    alignas(cmsghdr) PacketInfoSpace control = {};
    msghdr message = Message(&from, &part, control);
    const ssize_t received = recvmsg(socket.Socket(), &message, flags);
    if (received < 0) {
        return Failed(error);
    }
    // Too long for the buffer: failed and gone, as the wrapper's receive has it.
    if ((message.msg_flags & MSG_TRUNC) != 0) {
        // recvmsg counts a cut-off datagram as a success and sets no errno, so the code is stored
        // here and not through Failed.
        if (error != nullptr) {
            *error = kWsaEmsgsize;
        }
        return SOCKET_ERROR;
    }
    *origin = DatagramOrigin{};
    origin->source = ntohl(from.sin_addr.s_addr);
    origin->sourcePort = ntohs(from.sin_port);
    // Without a packet-info entry, destination and interfaceIndex stay 0.
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            // Copied out because control data need not be aligned for in_pktinfo.
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            origin->interfaceIndex = static_cast<unsigned>(info.ipi_ifindex);
            origin->destination = ntohl(info.ipi_addr.s_addr);
        }
    }
    return static_cast<int>(received);
}

int SendThroughInterface(CWS2Base& socket, const void* data, int length, uint32_t destination,
                         uint16_t port, unsigned interfaceIndex, uint32_t source, int flags,
                         int* error) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(destination);
    to.sin_port = htons(port);
    iovec part{const_cast<void*>(data), static_cast<size_t>(length)};
    alignas(cmsghdr) PacketInfoSpace control = {};
    msghdr message = Message(&to, &part, control);
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = static_cast<int>(interfaceIndex);
    // On sending, ipi_spec_dst names the source address; ipi_addr plays no part.
    info.ipi_spec_dst.s_addr = htonl(source);
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
    ssize_t sent = 0;
    // An interrupted send is repeated with the same message. MSG_NOSIGNAL turns a would-be SIGPIPE
    // into an ordinary error.
    do {
        sent = sendmsg(socket.Socket(), &message, flags | MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? Failed(error) : static_cast<int>(sent);
}

}  // namespace norvane::net

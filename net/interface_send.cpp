/*
 * Sends one IPv4 datagram with a single sendmsg, attaching an IP_PKTINFO control entry that names
 * the outgoing interface and source address.
 */
#include "net/interface_send.h"

#include <sys/socket.h>

#include <cstring>

namespace norvane::net {

ssize_t SendThroughInterface(int fd, const void* data, size_t length, const sockaddr_in& to,
                             int interfaceIndex, in_addr_t source, int flags) {
    iovec part{const_cast<void*>(data), length};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_in*>(&to);
    message.msg_namelen = sizeof to;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // Needs msg_control and msg_controllen set first: CMSG_FIRSTHDR gives null when the buffer
    // cannot hold a header.
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = interfaceIndex;
    // Already in network order, so it is stored without htonl.
    info.ipi_spec_dst.s_addr = source;
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
    return sendmsg(fd, &message, flags);
}

}  // namespace norvane::net

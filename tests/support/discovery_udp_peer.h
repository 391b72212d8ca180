#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/ws2_base.h"

namespace norvane::testing_support {

// A plain datagram socket on 127.0.0.1 with a system-chosen port: the far
// end for the socket wrapper and the discovery client in tests.
class UdpPeer {
public:
    // Bound to `address` (another loopback address stands for another host).
    explicit UdpPeer(const char* address = "127.0.0.1");
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    uint16_t Port() const;
    // Sends to 127.0.0.1:port; false when the send fails.
    bool SendTo(uint16_t port, const std::vector<uint8_t>& bytes) const;
    // The next datagram, waiting up to a few seconds; empty when none comes.
    std::vector<uint8_t> Receive() const;
    // The first byte of the next datagram, without waiting; -1 when none
    // waits.
    int TakeByte() const;

    // The socket's operations leave it as it is; none is const.
    mutable net::CWS2Base socket;
    int fd = net::INVALID_SOCKET;
};

// The local port and address a socket is bound to.
uint16_t LocalPort(int fd);
std::string LocalAddress(int fd);
// Waits up to a few seconds for a datagram on fd.
bool WaitReadable(int fd);
// Whether fd is an open socket.
bool IsOpenSocket(int fd);
// How many datagrams the system dropped for a full receive buffer of fd;
// 0 where the system does not count them.
uint32_t DroppedDatagrams(int fd);

// A host name that no resolver can put into a query (a label longer than 63
// bytes), so that resolving it fails without any datagram leaving.
const char* UnresolvableHost();

}  // namespace norvane::testing_support

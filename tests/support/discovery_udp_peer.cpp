#include "tests/support/discovery_udp_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace norvane::testing_support {

namespace {

constexpr int kWaitMs = 5000;

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

sockaddr_in BoundAddress(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return address;
}

}  // namespace

UdpPeer::UdpPeer() : fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_in address = Loopback(0);
    bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

UdpPeer::~UdpPeer() {
    close(fd);
}

uint16_t UdpPeer::Port() const {
    return LocalPort(fd);
}

bool UdpPeer::SendTo(uint16_t port, const std::vector<uint8_t>& bytes) const {
    const sockaddr_in to = Loopback(port);
    return sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                  sizeof to) == static_cast<ssize_t>(bytes.size());
}

std::vector<uint8_t> UdpPeer::Receive() const {
    if (!WaitReadable(fd)) {
        return {};
    }
    std::vector<uint8_t> bytes(2048);
    const ssize_t n = recv(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return bytes;
}

uint16_t LocalPort(int fd) {
    return ntohs(BoundAddress(fd).sin_port);
}

std::string LocalAddress(int fd) {
    const sockaddr_in address = BoundAddress(fd);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

bool WaitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, kWaitMs) == 1;
}

const char* UnresolvableHost() {
    static const std::string name = std::string(70, 'n') + ".invalid";
    return name.c_str();
}

}  // namespace norvane::testing_support

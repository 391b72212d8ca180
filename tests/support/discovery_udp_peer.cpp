/*
 * Provides a loopback datagram endpoint for socket tests, plus helpers that query a bare
 * descriptor. UdpPeer opens its socket on port 0, so a test asks Port() for the number the system
 * chose. Receive waits for data first, while TakeByte relies on the non-blocking mode set in the
 * constructor and returns at once.
 */
#include "tests/support/discovery_udp_peer.h"

#include "net/ws2_base.h"

namespace norvane::testing_support {

namespace {

constexpr int kWaitMs = 5000;

// The result of getsockname is not checked: on a bad descriptor the zeroed structure gives port 0
// and address 0.0.0.0.
sockaddr_in BoundAddress(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return address;
}

}  // namespace

UdpPeer::UdpPeer(const char* address) {
    socket.OpenSocket(0, SOCK_DGRAM, 0, address, nullptr);
    socket.SetNonBlocking(nullptr);
    fd = socket.Socket();
}

UdpPeer::~UdpPeer() = default;

uint16_t UdpPeer::Port() const {
    return LocalPort(fd);
}

bool UdpPeer::SendTo(uint16_t port, const std::vector<uint8_t>& bytes) const {
    const int size = static_cast<int>(bytes.size());
    return socket.SendToHost(bytes.data(), size, port, "127.0.0.1", 0, nullptr) == size;
}

std::vector<uint8_t> UdpPeer::Receive() const {
    if (!WaitReadable(fd)) {
        return {};
    }
    std::vector<uint8_t> bytes(2048);
    const int n = socket.Receive(bytes.data(), static_cast<int>(bytes.size()), 0, nullptr);
    // An error becomes an empty vector, the same result as a timeout or a datagram without data.
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return bytes;
}

// Reading one byte uses up the whole datagram, since the system discards the rest. An empty
// datagram also gives -1.
int UdpPeer::TakeByte() const {
    uint8_t byte = 0;
    return socket.Receive(&byte, 1, 0, nullptr) == 1 ? byte : -1;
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
    return net::WaitSocketReadable(fd, kWaitMs);
}

bool IsOpenSocket(int fd) {
    int type = 0;
    socklen_t length = sizeof type;
    // SO_TYPE can be read from a socket in any state, bound or not, so failure means a closed
    // descriptor or one that is no socket.
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) == 0;
}

const char* UnresolvableHost() {
    // Static, so the returned pointer stays valid after the call.
    static const std::string name = std::string(70, 'n') + ".invalid";
    return name.c_str();
}

}  // namespace norvane::testing_support

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "net/echo_probe.h"
#include "net/interface_datagram.h"
#include "net/interfaces.h"
#include "net/ws2_base.h"

namespace norvane::net {
namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// The tests run in a namespace of their own where only loopback is up.
TEST(LocalInterfacesTest, LoopbackIsListedAndOwnButNeverABroadcastInterface) {
    const std::vector<LocalInterface> interfaces = ListInterfaces();
    const auto loopback = std::ranges::find(interfaces, kLoopback, &LocalInterface::address);
    ASSERT_NE(loopback, interfaces.end());
    EXPECT_NE(loopback->index, 0u);
    EXPECT_EQ(loopback->mask, 0xFF000000u);
    EXPECT_TRUE(loopback->up && loopback->loopback);

    EXPECT_TRUE(IsOwnAddress(kLoopback));
    EXPECT_FALSE(IsOwnAddress(0xC0000201));  // 192.0.2.1, documentation only
    const std::vector<unsigned> broadcast = BroadcastInterfaces();
    EXPECT_EQ(std::ranges::count(broadcast, loopback->index), 0);
}

// A datagram sent through loopback by index arrives with its destination and
// the interface it came in by; one longer than the buffer is an error.
TEST(InterfaceDatagramTest, SendsThroughAnInterfaceAndTellsTheOrigin) {
    CWS2Base receiver;
    CWS2Base sender;
    ASSERT_EQ(receiver.OpenSocket(0, SOCK_DGRAM, 0, "127.0.0.1", nullptr), 1);
    ASSERT_EQ(ReportReceivingInterface(receiver, nullptr), 1);
    ASSERT_EQ(sender.OpenSocket(0, SOCK_DGRAM, 0, "127.0.0.1", nullptr), 1);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(receiver.Socket(), reinterpret_cast<sockaddr*>(&bound), &length);
    const std::vector<LocalInterface> interfaces = ListInterfaces();
    const auto loopback = std::ranges::find(interfaces, kLoopback, &LocalInterface::address);
    ASSERT_NE(loopback, interfaces.end());
    const unsigned lo = loopback->index;

    const std::array<uint8_t, 3> bytes = {1, 2, 3};
    for (int size : {3, 2}) {
        EXPECT_EQ(SendThroughInterface(sender, bytes.data(), 3, kLoopback, ntohs(bound.sin_port),
                                       lo, 0, 0, nullptr),
                  3);
        ASSERT_TRUE(receiver.WaitReadable(5000));
        std::array<uint8_t, 3> buffer{};
        DatagramOrigin origin;
        int error = 0;
        const int n = ReceiveWithInterface(receiver, buffer.data(), size, &origin, 0, &error);
        if (size == 3) {
            EXPECT_EQ(n, 3);
            EXPECT_EQ(buffer, bytes);
            EXPECT_EQ(origin.source, kLoopback);
            EXPECT_NE(origin.sourcePort, 0);
            EXPECT_EQ(origin.destination, kLoopback);
            EXPECT_EQ(origin.interfaceIndex, lo);
        } else {
            EXPECT_EQ(n, SOCKET_ERROR);
            EXPECT_EQ(error, kWsaEmsgsize);
        }
    }
    EXPECT_FALSE(receiver.WaitReadable(0));
}

struct EchoErrorCase {
    bool icmp;
    uint8_t type;
    uint8_t code;
    bool fromThisComputer;
    int error;
};

// Only this computer's own host-unreachable (address resolution found
// nobody) counts as silence; everything else must not make an address free.
TEST(EchoErrorCodeTest, OnlyOwnHostUnreachableIsATimeOut) {
    const EchoErrorCase cases[] = {
        {true, 3, 1, true, kWsaEtimedout},
        {true, 3, 1, false, 0},  // another host answers for the address
        {true, 3, 0, true, 0},   // network unreachable
        {true, 3, 3, true, 0},   // port unreachable
        {true, 11, 0, true, 0},  // time exceeded
        {false, 3, 1, true, 0},  // a local error, not an ICMP message
        {false, 0, 0, false, 0},
    };
    for (const EchoErrorCase& c : cases) {
        EXPECT_EQ(EchoErrorCode(c.icmp, c.type, c.code, c.fromThisComputer), c.error)
            << "icmp " << c.icmp << " type " << int{c.type} << " code " << int{c.code} << " own "
            << c.fromThisComputer;
    }
}

}  // namespace
}  // namespace norvane::net

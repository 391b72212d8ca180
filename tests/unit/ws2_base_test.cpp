/*
 * Exercises the CWS2Base socket wrapper over real loopback datagrams, with a UdpPeer at the other
 * end. Tests of traffic open a wrapper on a system-chosen port, let one side send, and then check
 * the return value, the bytes and the reported error. Errors are expected as Winsock numbers.
 * Receiving tests first wait until the socket is readable, since a datagram may take a moment to
 * arrive. The remaining tests cover binding, closing, reopening and the lifetime of the event
 * object.
 */
#include "net/ws2_base.h"

#include "discovery_udp_peer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using norvane::net::CWS2Base;
using norvane::testing_support::LocalAddress;
using norvane::testing_support::LocalPort;
using norvane::testing_support::WaitReadable;
using Peer = norvane::testing_support::UdpPeer;

// The wrapper on 127.0.0.1 with a system-chosen port.
struct OpenWrapper {
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor. A failed open is thus recorded, but the test goes on.
    OpenWrapper() { EXPECT_EQ(base.OpenSocket(0, SOCK_DGRAM, 0, "127.0.0.1", nullptr), 1); }
    // Asked from the socket itself, since port 0 was requested and the system made the choice.
    uint16_t Port() const { return LocalPort(base.Socket()); }
    CWS2Base base;
};

// One address text and what binding to it must give. A null bound means that the bind has to fail.
struct BindCase {
    const char* text;
    int result;
    int error;  // -1: left as it was
    const char* bound;
};

TEST(Ws2BaseTest, BindToParsesDottedTextOnly) {
    const BindCase cases[] = {
        {nullptr, 1, -1, "0.0.0.0"},
        {"0.0.0.0", 1, -1, "0.0.0.0"},
        {"127.0.0.1", 1, -1, "127.0.0.1"},
        {"localhost", 0, 10022, nullptr},
        {"255.255.255.255", 0, 10022, nullptr},
        {"", 0, 10022, nullptr},
    };
    for (const BindCase& c : cases) {
        // The null case needs its own label, as a null char pointer cannot be printed as text.
        SCOPED_TRACE(c.text != nullptr ? c.text : "(none)");
        CWS2Base base;
        ASSERT_EQ(base.CreateSocket(SOCK_DGRAM, 0, 0, AF_INET, nullptr), 1);
        // Starts at a value that no error has, so that a successful bind can be seen to leave it
        // alone.
        int error = -1;
        EXPECT_EQ(base.BindTo(0, c.text, &error), c.result);
        EXPECT_EQ(error, c.error);
        if (c.bound != nullptr) {
            EXPECT_EQ(LocalAddress(base.Socket()), c.bound);
            // Port 0 asks the system to choose, so a bound socket reports some other port; an
            // unbound one reports 0.
            EXPECT_NE(LocalPort(base.Socket()), 0);
        } else {
            // Nothing was bound: the socket can still be bound.
            EXPECT_EQ(LocalPort(base.Socket()), 0);
            EXPECT_EQ(base.BindTo(0, nullptr, nullptr), 1);
        }
    }
}

TEST(Ws2BaseTest, BindToTakenPortReportsAddressInUse) {
    OpenWrapper first;
    CWS2Base second;
    int error = 0;
    EXPECT_EQ(second.OpenSocket(first.Port(), SOCK_DGRAM, 0, "127.0.0.1", &error), 0);
    EXPECT_EQ(error, 10048);
    // A failed open leaves no half-made socket behind.
    EXPECT_EQ(second.Socket(), norvane::net::INVALID_SOCKET);
}

TEST(Ws2BaseTest, SendToHostByDottedAddressAndByName) {
    Peer peer;
    OpenWrapper wrapper;
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(wrapper.base.SendToHost(bytes, 3, peer.Port(), "127.0.0.1", 0, nullptr), 3);
    EXPECT_EQ(peer.Receive(), std::vector<uint8_t>({1, 2, 3}));

    std::ifstream hosts("/etc/hosts");
    const std::string table((std::istreambuf_iterator<char>(hosts)), {});
    // If the file cannot be read, the table is empty and this part is skipped as well. The dotted
    // address has already been checked by then.
    if (table.find("localhost") == std::string::npos) {
        GTEST_SKIP() << "localhost is not in /etc/hosts; a name lookup would ask the network";
    }
    EXPECT_EQ(wrapper.base.SendToHost(bytes, 2, peer.Port(), "localhost", 0, nullptr), 2);
    EXPECT_EQ(peer.Receive(), std::vector<uint8_t>({1, 2}));
}

TEST(Ws2BaseTest, SendToHostWithUnresolvableNameSendsNothing) {
    Peer peer;
    OpenWrapper wrapper;
    const uint8_t lost[] = {9};
    int error = 0;
    EXPECT_EQ(wrapper.base.SendToHost(lost, 1, peer.Port(),
                                      norvane::testing_support::UnresolvableHost(), 0, &error),
              -1);
    EXPECT_EQ(error, 10022);
    // The first datagram to arrive is the one sent after the failure.
    const uint8_t marker[] = {7};
    ASSERT_EQ(wrapper.base.SendToHost(marker, 1, peer.Port(), "127.0.0.1", 0, nullptr), 1);
    EXPECT_EQ(peer.Receive(), std::vector<uint8_t>({7}));
}

TEST(Ws2BaseTest, ReceiveFromHostReportsTheSource) {
    Peer peer;
    OpenWrapper wrapper;
    ASSERT_TRUE(peer.SendTo(wrapper.Port(), {5, 6}));
    ASSERT_TRUE(WaitReadable(wrapper.base.Socket()));
    uint8_t buffer[16];
    std::string text;
    uint16_t port = 0;
    EXPECT_EQ(wrapper.base.ReceiveFromHost(buffer, sizeof buffer, &text, &port, 0, nullptr), 2);
    EXPECT_EQ(text, "127.0.0.1");
    EXPECT_EQ(port, peer.Port());
}

TEST(Ws2BaseTest, ReceiveFromHostOfEmptyDatagramLeavesOutputs) {
    Peer peer;
    OpenWrapper wrapper;
    ASSERT_TRUE(peer.SendTo(wrapper.Port(), {}));
    ASSERT_TRUE(WaitReadable(wrapper.base.Socket()));
    uint8_t buffer[16];
    // These starting values show that a datagram of length 0 returns 0 without filling in the
    // sender or the error.
    std::string text = "unchanged";
    uint16_t port = 4321;
    int error = -1;
    EXPECT_EQ(wrapper.base.ReceiveFromHost(buffer, sizeof buffer, &text, &port, 0, &error), 0);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(port, 4321);
    EXPECT_EQ(error, -1);
}

TEST(Ws2BaseTest, DatagramLongerThanBufferFailsAndIsDropped) {
    Peer peer;
    OpenWrapper wrapper;
    // One byte more than the buffer holds, followed by one that fits exactly.
    ASSERT_TRUE(peer.SendTo(wrapper.Port(), std::vector<uint8_t>(1025, 0xAA)));
    ASSERT_TRUE(peer.SendTo(wrapper.Port(), std::vector<uint8_t>(1024, 0xBB)));
    ASSERT_TRUE(WaitReadable(wrapper.base.Socket()));
    std::vector<uint8_t> buffer(1024);
    std::string text = "unchanged";
    uint16_t port = 4321;
    int error = 0;
    EXPECT_EQ(wrapper.base.ReceiveFromHost(buffer.data(), 1024, &text, &port, 0, &error), -1);
    EXPECT_EQ(error, 10040);
    // Unlike with an empty datagram, the failure overwrites both outputs: the sender is reset, not
    // left as it was.
    EXPECT_EQ(text, "0.0.0.0");
    EXPECT_EQ(port, 0);
    ASSERT_TRUE(WaitReadable(wrapper.base.Socket()));
    EXPECT_EQ(wrapper.base.ReceiveFromHost(buffer.data(), 1024, &text, &port, 0, &error), 1024);
    // The second datagram's byte: the over-long one was used up by the failed call and does not
    // block the queue.
    EXPECT_EQ(buffer[0], 0xBB);
}

TEST(Ws2BaseTest, ReceiveBatchTakesWhatWaitsWithoutWaiting) {
    for (const bool nonBlocking : {false, true}) {
        SCOPED_TRACE(nonBlocking ? "non-blocking" : "blocking");
        Peer peer;
        OpenWrapper wrapper;
        if (nonBlocking) {
            ASSERT_EQ(wrapper.base.SetNonBlocking(nullptr), 1);
        }
        ASSERT_TRUE(peer.SendTo(wrapper.Port(), {1, 2}));
        ASSERT_TRUE(peer.SendTo(wrapper.Port(), std::vector<uint8_t>(1025, 0xAA)));
        ASSERT_TRUE(peer.SendTo(wrapper.Port(), {3}));
        // Four slots for three datagrams, so that the batch has room to spare and would have
        // reason to wait for a fourth. The slots point into these buffers, which must therefore
        // stay in place until the checks are done.
        std::vector<std::vector<uint8_t>> buffers(4, std::vector<uint8_t>(1024));
        std::vector<norvane::net::ReceivedDatagram> slots;
        for (auto& buffer : buffers) {
            slots.push_back({buffer.data(), 1024, 0, 0});
        }
        ASSERT_TRUE(WaitReadable(wrapper.base.Socket()));
        int filled = 0;
        // A batch may return before all three have arrived, so later rounds continue behind the
        // filled slots: after 2, the next call gets slots 2 and 3. A result of -1 adds nothing,
        // and the limit of 50 rounds ends the loop if a datagram is lost.
        for (int round = 0; round < 50 && filled < 3; ++round) {
            if (round > 0) {
                WaitReadable(wrapper.base.Socket());
            }
            const int n = wrapper.base.ReceiveBatch(slots.data() + filled, 4 - filled, nullptr);
            filled += n > 0 ? n : 0;
        }
        ASSERT_EQ(filled, 3);
        EXPECT_EQ(slots[0].size, 2);
        EXPECT_EQ(buffers[0][1], 2);
        // An over-long datagram still takes its slot and counts as filled, so the order of arrival
        // is kept.
        EXPECT_EQ(slots[1].size, -1);  // over-long: gone
        EXPECT_EQ(slots[2].size, 1);
        EXPECT_EQ(buffers[2][0], 3);
        for (int i = 0; i < 3; ++i) {
            // Network byte order, hence htonl. The over-long datagram in slot 1 has its sender
            // recorded too.
            EXPECT_EQ(slots[i].sourceAddress, htonl(INADDR_LOOPBACK));
        }
        // Blocking or not, the batch does not wait for more.
        int error = 0;
        EXPECT_EQ(wrapper.base.ReceiveBatch(slots.data(), 4, &error), -1);
        EXPECT_EQ(error, 10035);
    }
}

TEST(Ws2BaseTest, ReceiveWithoutDatagramWouldBlock) {
    OpenWrapper wrapper;
    // Nothing is ever sent to this socket, so a receive that blocks would have nothing to end it.
    ASSERT_EQ(wrapper.base.SetNonBlocking(nullptr), 1);
    uint8_t buffer[4];
    int error = 0;
    EXPECT_EQ(wrapper.base.Receive(buffer, sizeof buffer, 0, &error), -1);
    EXPECT_EQ(error, 10035);
}

TEST(Ws2BaseTest, CloseSocketTwiceAndUseAfterClose) {
    OpenWrapper wrapper;
    wrapper.base.CloseSocket();
    EXPECT_EQ(wrapper.base.Socket(), norvane::net::INVALID_SOCKET);
    // Closing again must do no harm and leave the socket invalid.
    wrapper.base.CloseSocket();
    EXPECT_EQ(wrapper.base.Socket(), norvane::net::INVALID_SOCKET);
    const uint8_t bytes[] = {1};
    int error = 0;
    EXPECT_EQ(wrapper.base.SendToHost(bytes, 1, 9, "127.0.0.1", 0, &error), -1);
    EXPECT_EQ(error, 10038);
}

TEST(Ws2BaseTest, OpenSocketReplacesAnOpenSocket) {
    OpenWrapper wrapper;
    const uint16_t port = wrapper.Port();
    // The same fixed port binds again only when the old socket is gone.
    int error = 0;
    // Success also leaves error at 0.
    EXPECT_EQ(wrapper.base.OpenSocket(port, SOCK_DGRAM, 0, "127.0.0.1", &error), 1);
    EXPECT_EQ(wrapper.Port(), port);
    EXPECT_EQ(error, 0);
}

TEST(Ws2BaseTest, EventBookkeepingFollowsTheMask) {
    CWS2Base base;
    ASSERT_EQ(base.OpenSocket(0, SOCK_DGRAM, 0, "127.0.0.1", nullptr), 1);
    EXPECT_EQ(base.CloseEvent(), 0);  // mask 0: no event object

    ASSERT_EQ(base.OpenSocket(0, SOCK_DGRAM, norvane::net::FD_READ, "127.0.0.1", nullptr), 1);
    base.CloseSocket();
    EXPECT_EQ(base.CloseEvent(), 0);  // closed with the socket

    // With FD_CLOSE in the mask the event outlives CloseSocket, whereas with FD_READ alone it went
    // with the socket. It then has to be released separately, which works once: the second
    // ReleaseEvent finds nothing and returns 0.
    ASSERT_EQ(base.OpenSocket(0, SOCK_DGRAM, norvane::net::FD_READ | norvane::net::FD_CLOSE,
                              "127.0.0.1", nullptr),
              1);
    base.CloseSocket();
    EXPECT_EQ(base.ReleaseEvent(0), 1);  // survived the close for a waiter
    EXPECT_EQ(base.ReleaseEvent(0), 0);
}

}  // namespace

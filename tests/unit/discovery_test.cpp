#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "discovery_udp_peer.h"
#include "platform/poll_loop.h"
#include "protocol/discovery_client.h"
#include "protocol/host_conf_packet.h"

namespace {

using norvane::platform::MessageTarget;
using norvane::protocol::Block;
using norvane::protocol::CHostConf_Client;
using norvane::protocol::DeviceRecord;
using norvane::protocol::kQuintorIdentifier;
using norvane::protocol::kTorvexIdentifier;
using norvane::protocol::ListRowRef;
using norvane::protocol::MacAddress;
using norvane::testing_support::LocalPort;
using norvane::testing_support::UdpPeer;
using norvane::testing_support::WaitReadable;

// The message number handed to Open; the client posts it for each record it stores. The socket has
// its own message, 1125.
constexpr uint32_t kDevicesChanged = 1124;

// A window that only records what the client asks of it.
class FakeWindow : public MessageTarget {
public:
    struct Posted {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };

    bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        posted.push_back({message, wParam, lParam});
        return true;
    }
    bool WatchSocket(int fd, uint32_t message) override {
        watched.push_back({fd, message});
        return watchResult;
    }
    void HoldReadiness(int fd, bool hold) override { holds.push_back({fd, hold}); }
    void UnwatchSocket(int fd) override {
        unwatched.push_back(fd);
        // The socket must still be open when it stops being watched.
        unwatchedOpen.push_back(norvane::testing_support::IsOpenSocket(fd));
    }

    std::vector<Posted> posted;
    std::vector<std::pair<int, uint32_t>> watched;
    std::vector<int> unwatched;
    std::vector<bool> unwatchedOpen;
    std::vector<std::pair<int, bool>> holds;
    // Set to false, this lets a test make Open fail at its watching step.
    bool watchResult = true;
};

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Low byte first: 25 becomes 19 00 00 00.
void AppendU32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// A packet is the identifier's length, the identifier without a closing zero, the command and the
// payload. Commands used here are 1 for search, 2 for a reply, 3 for setting an address and 5 for
// a call.
std::vector<uint8_t> Packet(std::string_view identifier, uint32_t command,
                            const std::vector<uint8_t>& payload = {}) {
    std::vector<uint8_t> bytes;
    AppendU32(bytes, static_cast<uint32_t>(identifier.size()));
    bytes.insert(bytes.end(), identifier.begin(), identifier.end());
    AppendU32(bytes, command);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// A record with the two hardware addresses that serve as table keys and
// the layout byte 198.
DeviceRecord Record(uint8_t primaryMac, uint8_t adapterMac, uint8_t byte198 = 0,
                    std::string_view name = "") {
    DeviceRecord record;
    norvane::protocol::AddressBlock primary;
    // This address is the table key for kinds 1 and 3, the one in Adapter0 below the key for kind
    // 2. The fifth bytes are 0 in both and the fourth differ, so the two never match even with
    // equal numbers.
    primary.macAddress = MacAddress{0, 0x90, 0xFE, 0, 0, primaryMac};
    record.SetBlock(Block::Primary, primary);
    norvane::protocol::AddressBlock adapter;
    adapter.macAddress = MacAddress{0, 0x90, 0xFE, 1, 0, adapterMac};
    record.SetBlock(Block::Adapter0, adapter);
    // Written as a raw byte so that tests can also set bits around the lowest one, which tells
    // kind 2 from kind 3.
    record.MutableImage()[198] = byte198;
    record.SetRawText(norvane::protocol::kHostName, name);
    return record;
}

std::vector<uint8_t> Image(const DeviceRecord& record) {
    return {record.Image().begin(), record.Image().end()};
}

std::vector<uint8_t> Reply(std::string_view identifier, const DeviceRecord& record) {
    return Packet(identifier, 2, Image(record));
}

// A client opened on the fake window, with its trace going to a file.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace = std::tmpfile();
        ASSERT_NE(trace, nullptr);
        // Set before Open, so that the trace covers the client's whole time with an open socket.
        client.SetTraceStream(trace);
        ASSERT_EQ(client.Open(&window, kDevicesChanged, 0, nullptr), 1);
    }
    void TearDown() override {
        // The client goes first because it still holds the trace stream that is closed next.
        client.Close();
        std::fclose(trace);
    }

    uint16_t ClientPort() const { return LocalPort(client.Socket()); }

    // Sends one datagram to the client and runs its receive step once.
    void Deliver(const std::vector<uint8_t>& datagram) {
        ASSERT_TRUE(peer.SendTo(ClientPort(), datagram));
        // A datagram may not be readable the moment it is sent. Waiting makes sure that ReceiveOne
        // finds it.
        ASSERT_TRUE(WaitReadable(client.Socket()));
        client.ReceiveOne();
    }

    // Counts from the start of the file, so the result grows over a test. Reading up to the end of
    // the file also lets the client go on writing there afterwards.
    int TraceLines() const {
        std::fflush(trace);
        std::rewind(trace);
        std::string text;
        for (int c = std::fgetc(trace); c != EOF; c = std::fgetc(trace)) {
            text.push_back(static_cast<char>(c));
        }
        int lines = 0;
        for (size_t at = text.find("OnReceive get tergetpacket\n"); at != std::string::npos;
             at = text.find("OnReceive get tergetpacket\n", at + 1)) {
            ++lines;
        }
        // The text must consist of these lines and nothing else.
        EXPECT_EQ(text.size(), lines * std::string_view("OnReceive get tergetpacket\n").size());
        return lines;
    }

    size_t Stored() const {
        return client.Table(1).size() + client.Table(2).size() + client.Table(3).size();
    }

    // Declared before the client, so it is destroyed after it; the client holds a pointer to it.
    FakeWindow window;
    CHostConf_Client client;
    UdpPeer peer;
    std::FILE* trace = nullptr;
};

TEST_F(ClientTest, SearchSendsQuintorThenTorvexRequest) {
    ASSERT_EQ(client.Search(peer.Port(), "127.0.0.1", nullptr), 1);
    // Spelled out byte by byte instead of using Packet, so a mistake in that helper cannot hide
    // one in the client. 0x19 is 25, the length of the identifier, and 4 + 25 + 4 gives 33 bytes;
    // the other family has one character less and gives 32.
    std::vector<uint8_t> quintor = {0x19, 0, 0, 0};
    const std::vector<uint8_t> quintorId = Bytes("Quintor Default Packet ID");
    quintor.insert(quintor.end(), quintorId.begin(), quintorId.end());
    quintor.insert(quintor.end(), {1, 0, 0, 0});
    std::vector<uint8_t> torvex = {0x18, 0, 0, 0};
    const std::vector<uint8_t> torvexId = Bytes("TORVEX Default Packet ID");
    torvex.insert(torvex.end(), torvexId.begin(), torvexId.end());
    torvex.insert(torvex.end(), {1, 0, 0, 0});
    EXPECT_EQ(peer.Receive(), quintor);
    EXPECT_EQ(peer.Receive(), torvex);
    EXPECT_EQ(quintor.size(), 33u);
    EXPECT_EQ(torvex.size(), 32u);
}

TEST_F(ClientTest, SearchToUnresolvableHostSendsNothing) {
    int error = 0;
    EXPECT_EQ(client.Search(peer.Port(), norvane::testing_support::UnresolvableHost(), &error), 0);
    EXPECT_EQ(error, 10022);
    // That nothing was sent cannot be shown by waiting. Instead a call is sent now, and it must be
    // the first datagram to reach the peer.
    ASSERT_EQ(client.SendCall(peer.Port(), 1, "127.0.0.1", nullptr), 1);
    EXPECT_EQ(peer.Receive(), Packet(kQuintorIdentifier, 5));
}

struct CallCase {
    uint32_t packetIdKind;
    int result;
    size_t size;
};

TEST_F(ClientTest, CallRequestByFamily) {
    // Only the identifier kinds 1 and 2 exist. Others return 0.
    const CallCase cases[] = {{1, 1, 33}, {2, 1, 32}, {3, 0, 0}, {0, 0, 0}};
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.packetIdKind);
        EXPECT_EQ(client.SendCall(peer.Port(), c.packetIdKind, "127.0.0.1", nullptr), c.result);
        if (c.result == 1) {
            const std::vector<uint8_t> got = peer.Receive();
            EXPECT_EQ(got.size(), c.size);
            EXPECT_EQ(got, Packet(c.packetIdKind == 1 ? kQuintorIdentifier : kTorvexIdentifier, 5));
        }
    }
    // Nothing came from the failing ones: the next datagram is this one.
    ASSERT_EQ(client.SendCall(peer.Port(), 2, "127.0.0.1", nullptr), 1);
    EXPECT_EQ(peer.Receive().size(), 32u);
}

struct SetAddressCase {
    ListRowRef ref;
    int result;
    size_t size;
};

TEST_F(ClientTest, SetAddressRequestCarriesTheWholeRecord) {
    const DeviceRecord record = Record(1, 2, 0x01, "NAS-1");
    // The size is 4 + 25 + 4 + 620 = 653 bytes, or 652 with the shorter identifier. Identifier
    // kind 3 and record kinds 0 and 4 are refused. The index 5 in the second case does not matter,
    // since the record is passed in directly.
    const SetAddressCase cases[] = {
        {{1, 1, 0}, 1, 653}, {{2, 2, 5}, 1, 652}, {{2, 3, 0}, 1, 652},
        {{3, 1, 0}, 0, 0},   {{1, 0, 0}, 0, 0},   {{2, 4, 0}, 0, 0},
    };
    for (const SetAddressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ref.packetIdKind << "/" << c.ref.recordKind);
        EXPECT_EQ(client.SendSetAddress(peer.Port(), &c.ref, record, "127.0.0.1", nullptr),
                  c.result);
        if (c.result == 1) {
            const std::vector<uint8_t> got = peer.Receive();
            EXPECT_EQ(got.size(), c.size);
            EXPECT_EQ(got, Packet(c.ref.packetIdKind == 1 ? kQuintorIdentifier : kTorvexIdentifier,
                                  3, Image(record)));
        }
    }
    // Without a row reference there is no identifier to choose.
    EXPECT_EQ(client.SendSetAddress(peer.Port(), nullptr, record, "127.0.0.1", nullptr), 0);
    // The first datagram after the refused requests has to be this call.
    ASSERT_EQ(client.SendCall(peer.Port(), 1, "127.0.0.1", nullptr), 1);
    EXPECT_EQ(peer.Receive().size(), 33u);
}

TEST_F(ClientTest, PacketsAboveOneKilobyteAreRefused) {
    const std::vector<uint8_t> payload(1024, 0x5A);
    // 8 + 25 + 991 = 1024 bytes: the largest packet.
    EXPECT_EQ(client.SendPacket("127.0.0.1", peer.Port(), 3, kQuintorIdentifier, payload.data(),
                                991, nullptr),
              1);
    EXPECT_EQ(peer.Receive().size(), 1024u);
    // Starts at 77 so that the 0 below proves that the client wrote it: the refusal reports no
    // socket error.
    int error = 77;
    EXPECT_EQ(client.SendPacket("127.0.0.1", peer.Port(), 3, kQuintorIdentifier, payload.data(),
                                992, &error),
              0);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(client.SendCall(peer.Port(), 2, "127.0.0.1", nullptr), 1);
    EXPECT_EQ(peer.Receive().size(), 32u);
}

// The third record has the key of the first one. It is not updated in place: the old entry goes
// and the new one is appended, which leaves the other device at index 0.
TEST_F(ClientTest, SameDeviceAgainReplacesAndMovesToTheEnd) {
    const DeviceRecord first = Record(1, 0, 0, "OLD");
    const DeviceRecord other = Record(2, 0);
    const DeviceRecord again = Record(1, 0, 0, "NEW");
    client.StoreRecord(first.Image().data(), 1, 1);
    client.StoreRecord(other.Image().data(), 1, 1);
    client.StoreRecord(again.Image().data(), 1, 1);
    ASSERT_EQ(client.Table(1).size(), 2u);
    EXPECT_EQ(client.Table(1)[0], other);
    EXPECT_EQ(client.Table(1)[1], again);
    // Replacing an entry is announced just like adding one.
    ASSERT_EQ(window.posted.size(), 3u);
    for (const FakeWindow::Posted& p : window.posted) {
        EXPECT_EQ(p.message, kDevicesChanged);
        EXPECT_EQ(p.wParam, 1u);
        EXPECT_EQ(p.lParam, 0);
    }
}

struct KeyCase {
    uint32_t kind;
    DeviceRecord first;
    DeviceRecord second;
    size_t entries;
};

TEST_F(ClientTest, EachTableComparesItsOwnKey) {
    const KeyCase cases[] = {
        // kind 2 is keyed by bytes 252-257 only
        {2, Record(1, 7), Record(1, 8), 2},
        {2, Record(1, 7), Record(2, 7), 1},
        // kinds 1 and 3 by bytes 32-37
        {3, Record(1, 7), Record(1, 8), 1},
        {3, Record(1, 7), Record(2, 7), 2},
        {1, Record(1, 7), Record(1, 8), 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Opening again empties the tables, so each case starts without entries.
        ASSERT_EQ(client.Open(&window, kDevicesChanged, 0, nullptr), 1);
        client.StoreRecord(c.first.Image().data(), 2, c.kind);
        client.StoreRecord(c.second.Image().data(), 2, c.kind);
        EXPECT_EQ(client.Table(c.kind).size(), c.entries);
        // Whether added or replacing, the second record ends up last; only the size tells the two
        // apart.
        EXPECT_EQ(client.Table(c.kind).back(), c.second);
    }
}

// Both kinds come with identifier kind 2, but each has its own table, so the equal primary address
// does not make one replace the other.
TEST_F(ClientTest, KindTwoAndThreeWithEqualPrimaryBothStay) {
    client.StoreRecord(Record(1, 7, 1).Image().data(), 2, 2);
    client.StoreRecord(Record(1, 8, 0).Image().data(), 2, 3);
    EXPECT_EQ(client.Table(2).size(), 1u);
    EXPECT_EQ(client.Table(3).size(), 1u);
}

// A record keyed by a number: bytes 32-37 for kinds 1 and 3, 252-257 for 2.
DeviceRecord Numbered(uint32_t kind, uint32_t number) {
    DeviceRecord record;
    norvane::protocol::AddressBlock block;
    // The number fills the last four bytes, high byte first: 5 ends in 00 00 00 05. Numbers beyond
    // 255 thus still give different keys.
    block.macAddress = MacAddress{0x02,
                                  0,
                                  static_cast<uint8_t>(number >> 24),
                                  static_cast<uint8_t>(number >> 16),
                                  static_cast<uint8_t>(number >> 8),
                                  static_cast<uint8_t>(number)};
    // The number has to go where the kind's table looks for its key.
    record.SetBlock(kind == 2 ? Block::Adapter0 : Block::Primary, block);
    return record;
}

TEST_F(ClientTest, ATableAtItsBoundDropsANewApplianceAndKeepsTheRest) {
    constexpr size_t kBound = norvane::protocol::DeviceTable::kLimit;
    for (uint32_t kind : {1u, 2u}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(client.Open(&window, kDevicesChanged, 0, nullptr), 1);
        // Fills the table to its limit with the numbers 0 to kBound - 1.
        for (uint32_t i = 0; i < kBound; ++i) {
            client.StoreRecord(Numbered(kind, i).Image().data(), 2, kind);
        }
        ASSERT_EQ(client.Table(kind).size(), kBound);
        // Filling posted one message per record. Clearing them makes the counts below cover just
        // the steps that follow.
        window.posted.clear();

        client.StoreRecord(Numbered(kind, kBound).Image().data(), 2, kind);
        EXPECT_EQ(client.Table(kind).size(), kBound);
        // The newcomer is dropped, not an older entry: the last one is still kBound - 1, and the
        // window hears nothing.
        EXPECT_EQ(client.Table(kind).back(), Numbered(kind, kBound - 1));
        EXPECT_TRUE(window.posted.empty());

        // A known appliance still answers: it moves to the end.
        client.StoreRecord(Numbered(kind, 5).Image().data(), 2, kind);
        ASSERT_EQ(client.Table(kind).size(), kBound);
        // Entry 5 was taken out, so the later ones moved up by one and 6 now stands at index 5.
        EXPECT_EQ(client.Table(kind)[5], Numbered(kind, 6));
        EXPECT_EQ(client.Table(kind).back(), Numbered(kind, 5));
        EXPECT_EQ(window.posted.size(), 1u);

        // Other tables have bounds of their own.
        const uint32_t other = kind == 1 ? 3 : 1;
        client.StoreRecord(Numbered(other, kBound).Image().data(), 2, other);
        EXPECT_EQ(client.Table(other).size(), 1u);
    }
}

// A null image and the record kinds 0 and 4, just outside the range 1 to 3, leave the tables and
// the window alone.
TEST_F(ClientTest, NothingToStoreMeansNoNotification) {
    const DeviceRecord record = Record(1, 1);
    client.StoreRecord(nullptr, 1, 1);
    client.StoreRecord(record.Image().data(), 1, 0);
    client.StoreRecord(record.Image().data(), 1, 4);
    EXPECT_EQ(Stored(), 0u);
    EXPECT_TRUE(window.posted.empty());
}

TEST_F(ClientTest, NotifyNeedsWindowAndMessage) {
    // Message number 0 turns the notification off, but the record is still stored.
    ASSERT_EQ(client.Open(&window, 0, 0, nullptr), 1);
    client.StoreRecord(Record(1, 1).Image().data(), 1, 1);
    EXPECT_EQ(client.Table(1).size(), 1u);
    EXPECT_TRUE(window.posted.empty());

    // Opening without a window also makes the client let go of the earlier one.
    ASSERT_EQ(client.Open(nullptr, kDevicesChanged, 0, nullptr), 1);
    client.Notify(1, 0);
    EXPECT_TRUE(window.posted.empty());
}

TEST_F(ClientTest, OpenWatchesTheSocketAndAgainStartsAfresh) {
    ASSERT_EQ(window.watched.size(), 1u);
    const int firstSocket = client.Socket();
    const uint16_t firstPort = ClientPort();
    EXPECT_EQ(window.watched[0], std::make_pair(firstSocket, 1125u));
    // One record in each table, so the check after reopening covers all three.
    client.StoreRecord(Record(1, 1, 1).Image().data(), 2, 2);
    client.StoreRecord(Record(1, 1).Image().data(), 2, 3);
    client.StoreRecord(Record(1, 1).Image().data(), 1, 1);

    ASSERT_EQ(client.Open(&window, kDevicesChanged, 0, nullptr), 1);
    EXPECT_EQ(Stored(), 0u);
    // The old socket must be given back to the window before it is closed: once closed, its number
    // could be reused and the window would be watching something else.
    EXPECT_EQ(window.unwatched, std::vector<int>{firstSocket});
    EXPECT_EQ(window.unwatchedOpen, std::vector<bool>{true});
    ASSERT_EQ(window.watched.size(), 2u);
    EXPECT_EQ(window.watched[1], std::make_pair(client.Socket(), 1125u));
    // The old socket is closed: its port is free again (or was chosen again).
    if (ClientPort() != firstPort) {
        // Binding the old port works only if the client has released it.
        norvane::net::CWS2Base probe;
        EXPECT_EQ(probe.OpenSocket(firstPort, SOCK_DGRAM, 0, nullptr, nullptr), 1);
    }
}

TEST_F(ClientTest, CloseStopsWatchingFirstAndForgetsTheWindow) {
    const int socket = client.Socket();
    client.Close();
    EXPECT_EQ(window.unwatched, std::vector<int>{socket});
    EXPECT_EQ(window.unwatchedOpen, std::vector<bool>{true});
    EXPECT_EQ(client.Socket(), norvane::net::INVALID_SOCKET);
    // A record can still be stored after Close, but there is no window left to tell.
    client.StoreRecord(Record(1, 1).Image().data(), 1, 1);
    EXPECT_TRUE(window.posted.empty());
    // A second Close does nothing: the window is not asked again to stop watching. TearDown relies
    // on this too, as it closes once more.
    client.Close();
    EXPECT_EQ(window.unwatched.size(), 1u);
}

TEST(DiscoveryOpenTest, OpenAsksForALargeReceiveBuffer) {
    // Above the system default (212992) and within what any process may ask
    // for (twice net.core.rmem_max), so the ask shows whoever runs the test.
    constexpr int kRequest = 400000;
    CHostConf_Client client;
    // Has to come before Open, which creates the socket and asks for the buffer.
    client.SetReceiveBufferRequest(kRequest);
    ASSERT_EQ(client.Open(nullptr, kDevicesChanged, 0, nullptr), 1);
    int bytes = 0;
    socklen_t length = sizeof bytes;
    ASSERT_EQ(getsockopt(client.Socket(), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&bytes),
                         &length),
              0);
    // At least, not equal: Linux reports twice the size that was asked for.
    EXPECT_GE(bytes, kRequest);
}

TEST_F(ClientTest, OpenFailsWhenTheSocketCannotBeWatched) {
    // SetUp has already opened the client, so this is a reopening whose watch request is turned
    // down.
    window.watchResult = false;
    int error = 0;
    EXPECT_EQ(client.Open(&window, kDevicesChanged, 0, &error), 0);
    EXPECT_EQ(error, 10022);
}

TEST_F(ClientTest, RepliesGoToTheTableOfTheirKind) {
    // With this identifier the record goes to table 1 whatever byte 198 holds. With the other one
    // its lowest bit decides: 0xFF has it set and goes to table 2, 0xFE does not and goes to table
    // 3.
    Deliver(Reply(kQuintorIdentifier, Record(1, 1, 0x01)));
    Deliver(Reply(kTorvexIdentifier, Record(2, 2, 0xFF)));
    Deliver(Reply(kTorvexIdentifier, Record(3, 3, 0xFE)));
    // A reply may carry more than the record; the record is its first 620 bytes.
    std::vector<uint8_t> longer = Reply(kQuintorIdentifier, Record(4, 4));
    // 1024 bytes is the largest datagram that is still taken.
    longer.resize(1024, 0xEE);
    Deliver(longer);
    ASSERT_EQ(client.Table(1).size(), 2u);
    EXPECT_EQ(client.Table(1)[0], Record(1, 1, 0x01));
    EXPECT_EQ(client.Table(1)[1], Record(4, 4));
    ASSERT_EQ(client.Table(2).size(), 1u);
    EXPECT_EQ(client.Table(2)[0], Record(2, 2, 0xFF));
    ASSERT_EQ(client.Table(3).size(), 1u);
    EXPECT_EQ(client.Table(3)[0], Record(3, 3, 0xFE));
    EXPECT_EQ(window.posted.size(), 4u);
    EXPECT_EQ(TraceLines(), 4);
}

TEST_F(ClientTest, TwoRepliesFromOneApplianceLeaveOneEntry) {
    Deliver(Reply(kTorvexIdentifier, Record(1, 9, 1, "A")));
    // The primary addresses differ, but kind 2 goes by the adapter address, 9 in both. The later
    // reply therefore replaces the earlier one, and both are announced.
    Deliver(Reply(kTorvexIdentifier, Record(2, 9, 1, "B")));
    ASSERT_EQ(client.Table(2).size(), 1u);
    EXPECT_EQ(client.Table(2)[0], Record(2, 9, 1, "B"));
    EXPECT_EQ(window.posted.size(), 2u);
}

struct DropCase {
    const char* what;
    std::vector<uint8_t> datagram;
    // Lines counted since the start of the test, not for this datagram alone.
    int traceLines;
};

TEST_F(ClientTest, ForeignAndUselessDatagramsAreDropped) {
    const std::vector<uint8_t> record = Image(Record(1, 1));
    // The length field matches this shorter identifier, so the packet is well formed and fails on
    // the identifier alone.
    std::vector<uint8_t> foreign = Packet("Quintor Default Packet", 2, record);
    std::vector<uint8_t> tooShort = Packet(kQuintorIdentifier, 2, record);
    // One byte less than a whole record.
    tooShort.resize(tooShort.size() - 1);
    std::vector<uint8_t> oversized = Reply(kQuintorIdentifier, Record(1, 1));
    // Starts as a valid reply and is padded to one byte above the limit, so size is the only
    // reason to drop it.
    oversized.resize(1025);
    // The first three leave no trace line. The others carry a known identifier, which is traced
    // before command and size rule them out, so the count goes up by one each time.
    const DropCase cases[] = {
        {"three bytes", {0x19, 0, 0}, 0},
        {"empty", {}, 0},
        {"other identifier", foreign, 0},
        {"search request", Packet(kQuintorIdentifier, 1), 1},
        {"set-address request", Packet(kTorvexIdentifier, 3, record), 2},
        {"call request", Packet(kQuintorIdentifier, 5), 3},
        {"619-byte record", tooShort, 4},
        {"reply without payload", Packet(kTorvexIdentifier, 2), 5},
        {"over 1024 bytes", oversized, 5},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        Deliver(c.datagram);
        EXPECT_EQ(Stored(), 0u);
        EXPECT_TRUE(window.posted.empty());
        EXPECT_EQ(TraceLines(), c.traceLines);
    }
}

// Whether what `peer` sends arrives from `address` (where a compatibility
// layer binds every datagram socket to any address, it does not).
bool SendsFrom(const UdpPeer& peer, const std::string& address) {
    // The probe receives one byte from the peer and compares the sender address that the system
    // reports.
    UdpPeer probe;
    std::string source;
    uint8_t byte = 0;
    return peer.SendTo(probe.Port(), {1}) && WaitReadable(probe.fd) &&
           probe.socket.ReceiveFromHost(&byte, 1, &source, nullptr, 0, nullptr) == 1 &&
           source == address;
}

struct ShareCase {
    const char* what;
    size_t backlogLimit;
    std::vector<int> sent;  // by host 127.0.0.1, .2, ...
    std::vector<int> stored;
};

// All of it waits before the client looks; one look reads what the backlog
// takes.
TEST_F(ClientTest, OneSenderHoldsAtMostHalfOfTheReadAheadBacklog) {
    // A limit of 32 gives each sender at most 16 places: of 40 datagrams from the first host 16
    // are kept, and the 3 of the second fit. With a limit of 8, twelve datagrams from three hosts
    // fill the backlog, but none has more than its half of 4. The remaining 4 wait in the socket
    // and are read later, so all twelve arrive.
    const ShareCase cases[] = {
        {"a flooding host keeps half, the others still get in", 32, {40, 3}, {16, 3}},
        {"a full backlog leaves the rest to the system", 8, {4, 4, 4}, {4, 4, 4}},
    };
    client.SetTraceStream(nullptr);
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.what);
        client.SetBacklogLimit(c.backlogLimit);
        ASSERT_EQ(client.Open(&window, kDevicesChanged, 0, nullptr), 1);
        for (size_t host = 0; host < c.sent.size(); ++host) {
            const std::string address = "127.0.0." + std::to_string(host + 1);
            UdpPeer sender(address.c_str());
            if (!SendsFrom(sender, address)) {
                GTEST_SKIP() << "datagrams do not go out from " << address << " here";
            }
            for (int i = 0; i < c.sent[host]; ++i) {
                DeviceRecord record = Record(static_cast<uint8_t>(i), 0);
                norvane::protocol::AddressBlock primary = record.GetBlock(Block::Primary);
                // The sender goes into the fifth byte of the key and the running number into the
                // sixth. Each record is then a device of its own, and its sender can be counted
                // below.
                primary.macAddress[4] = static_cast<uint8_t>(host);
                record.SetBlock(Block::Primary, primary);
                ASSERT_TRUE(sender.SendTo(ClientPort(), Reply(kQuintorIdentifier, record)));
            }
        }
        ASSERT_TRUE(WaitReadable(client.Socket()));
        // More calls than the 43 datagrams of the larger case; a call with nothing left to read
        // just returns.
        for (int i = 0; i < 100; ++i) {
            client.ReceiveOne();
        }
        std::vector<int> stored(c.sent.size(), 0);
        for (const DeviceRecord& entry : client.Table(1)) {
            ++stored.at(entry.GetBlock(Block::Primary).macAddress[4]);
        }
        EXPECT_EQ(stored, c.stored);
    }
}

// Reading ahead takes what a target reporting once per receive would
// report again: its reports are held while the socket is drained, and always
// released.
TEST_F(ClientTest, ReadingAheadHoldsTheSocketsReportsUntilItIsDrained) {
    struct Case {
        int waiting;
        bool held;
    };
    client.SetTraceStream(nullptr);
    for (const Case c : {Case{1, false}, Case{2, true}, Case{5, true}}) {
        SCOPED_TRACE(c.waiting);
        ASSERT_EQ(client.Open(&window, kDevicesChanged, 0, nullptr), 1);
        window.holds.clear();
        for (int i = 0; i < c.waiting; ++i) {
            ASSERT_TRUE(peer.SendTo(ClientPort(),
                                    Reply(kQuintorIdentifier, Record(static_cast<uint8_t>(i), 0))));
        }
        ASSERT_TRUE(WaitReadable(client.Socket()));
        client.ReceiveOne();
        using Holds = std::vector<std::pair<int, bool>>;
        const Holds expected =
            c.held ? Holds{{client.Socket(), true}, {client.Socket(), false}} : Holds{};
        EXPECT_EQ(window.holds, expected);
        for (int i = 1; i < c.waiting; ++i) {
            client.ReceiveOne();
        }
        EXPECT_EQ(client.Table(1).size(), static_cast<size_t>(c.waiting));
    }
}

// The datagram is already waiting when the client closes. A receive message still on its way may
// call ReceiveOne afterwards, which must then do nothing.
TEST_F(ClientTest, ReceiveAfterCloseStoresAndPostsNothing) {
    ASSERT_TRUE(peer.SendTo(ClientPort(), Reply(kQuintorIdentifier, Record(1, 1))));
    ASSERT_TRUE(WaitReadable(client.Socket()));
    client.Close();
    client.ReceiveOne();
    EXPECT_EQ(Stored(), 0u);
    EXPECT_TRUE(window.posted.empty());
    EXPECT_EQ(TraceLines(), 0);
}

TEST_F(ClientTest, ReceiveWithNothingWaitingReturns) {
    // The call must return at once; a blocking read would hang the test here.
    client.ReceiveOne();
    EXPECT_EQ(Stored(), 0u);
}

TEST(DiscoveryLoopTest, EachWaitingReplyIsReadAndNotifiedAfterItsHandler) {
    // Declared before the client, which keeps a pointer to it, so the loop is destroyed last.
    norvane::platform::PollLoop loop;
    CHostConf_Client client;
    client.SetTraceStream(nullptr);
    ASSERT_EQ(client.Open(&loop, kDevicesChanged, 0, nullptr), 1);
    UdpPeer peer;
    const uint16_t port = LocalPort(client.Socket());
    ASSERT_TRUE(peer.SendTo(port, Reply(kQuintorIdentifier, Record(1, 1))));
    ASSERT_TRUE(peer.SendTo(port, Reply(kTorvexIdentifier, Record(2, 2, 1))));
    ASSERT_TRUE(peer.SendTo(port, Reply(kTorvexIdentifier, Record(3, 3, 0))));

    std::vector<std::string> seen;
    bool inReceive = false;
    // RunUntil returns true when Quit was called. The 20 seconds are an upper limit; a normal run
    // ends at the third notification.
    const bool quit =
        loop.RunUntil(norvane::platform::PollLoop::Clock::now() + std::chrono::seconds(20),
                      [&](uint32_t message, uintptr_t, intptr_t) {
                          if (message == CHostConf_Client::kSocketMessage) {
                              inReceive = true;
                              client.ReceiveOne();
                              inReceive = false;
                              seen.push_back("receive");
                          } else if (message == kDevicesChanged) {
                              // A posted message has to wait until the handler is done; being
                              // called from inside ReceiveOne would mean that posting runs the
                              // handler directly.
                              EXPECT_FALSE(inReceive);
                              seen.push_back("changed");
                              if (std::count(seen.begin(), seen.end(), "changed") == 3) {
                                  loop.Quit();
                              }
                          }
                      });
    ASSERT_TRUE(quit);
    // Each stored reply is announced before the next one is read, although all three were waiting
    // from the start.
    const std::vector<std::string> expected = {"receive", "changed", "receive",
                                               "changed", "receive", "changed"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(client.Table(1).size(), 1u);
    EXPECT_EQ(client.Table(2).size(), 1u);
    EXPECT_EQ(client.Table(3).size(), 1u);
}

// Replies that land while the search pauses between its two packets, far
// more than a stock-sized receive buffer holds, are all kept. They come in
// small bursts, as from many appliances, each of which fits the buffer.
TEST(DiscoveryBurstTest, ABurstDuringTheSearchPauseIsKept) {
    constexpr int kReplies = 2000;
    norvane::platform::PollLoop loop;
    CHostConf_Client client;
    client.SetTraceStream(nullptr);
    // The stock size, so that the buffer alone cannot hold the burst.
    client.SetReceiveBufferRequest(212992);
    ASSERT_EQ(client.Open(&loop, kDevicesChanged, 0, nullptr), 1);
    const uint16_t clientPort = LocalPort(client.Socket());

    UdpPeer appliances;
    std::thread answer([&] {
        // Waits for the first search packet, the 33-byte one; the client then pauses before its
        // second packet, and the replies fall into that pause.
        if (appliances.Receive().size() != 33) {
            return;
        }
        for (int i = 0; i < kReplies; ++i) {
            DeviceRecord record = Record(static_cast<uint8_t>(i), 0);
            norvane::protocol::AddressBlock primary = record.GetBlock(Block::Primary);
            // The key holds the number in two bytes: 1999 is 7 * 256 + 207 and ends in 07 CF. With
            // the low byte alone, replies would replace each other after 256.
            primary.macAddress[4] = static_cast<uint8_t>(i >> 8);
            record.SetBlock(Block::Primary, primary);
            appliances.SendTo(clientPort, Reply(kQuintorIdentifier, record));
            // A short rest after each 20 replies gives the reader a chance to empty the socket.
            if (i % 20 == 19) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    // A loaded machine may keep the reader from running until the socket
    // overflows; what the system dropped is counted, nothing else may go.
    const auto dropped = [&] {
        // Where the socket library has no such count this is 0, and every reply has to be stored.
        return static_cast<size_t>(norvane::testing_support::DroppedDatagrams(client.Socket()));
    };
    ASSERT_EQ(client.Search(appliances.Port(), "127.0.0.1", nullptr), 1);
    const auto end = norvane::platform::PollLoop::Clock::now() + std::chrono::seconds(20);
    // Ends once each reply is either stored or counted as dropped, or after 20 seconds.
    while (client.Table(1).size() + dropped() < kReplies &&
           norvane::platform::PollLoop::Clock::now() < end) {
        // Runs in slices of 50 ms, so that the condition above is looked at again even when no
        // message arrives.
        loop.RunUntil(norvane::platform::PollLoop::Clock::now() + std::chrono::milliseconds(50),
                      [&](uint32_t message, uintptr_t, intptr_t) {
                          if (message == CHostConf_Client::kSocketMessage) {
                              client.ReceiveOne();
                          }
                      });
    }
    answer.join();
    // A reply missing from both numbers would have been lost by the client itself.
    EXPECT_EQ(client.Table(1).size() + dropped(), static_cast<size_t>(kReplies));
    // Without reading ahead during the pause most of the burst would drop.
    EXPECT_LT(dropped(), static_cast<size_t>(kReplies / 4));
}

}  // namespace

/*
 * Checks the packet format in both directions: packets are built into byte buffers and compared
 * with hand-assembled bytes, then recognised again from received datagrams. A packet is a
 * little-endian 32-bit identifier length, the identifier, a 32-bit command and an optional
 * payload. Build has to come first, because the identifier's length fixes where the command and
 * payload go. A recognised record is a pointer into the datagram, so the buffer must outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "protocol/device_record.h"
#include "protocol/host_conf_packet.h"
#include "protocol/little_endian.h"

namespace norvane::protocol {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds step by step, each step expected to succeed.
Bytes CheckedPacket(std::string_view id, uint32_t command, const Bytes& payload = {}) {
    // The 8 covers the length field and the command, four bytes each.
    Bytes buffer(8 + id.size() + payload.size(), 0);
    // The packet object writes straight into this buffer, so returning the buffer returns the
    // finished packet.
    CHostConfPacket packet(buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(packet.Build(id.data(), static_cast<uint32_t>(id.size())), 1);
    EXPECT_EQ(packet.SetCommand(command), 1);
    // Search and call requests have no payload, and data() of an empty vector may be null, so the
    // step is left out for them.
    if (!payload.empty()) {
        EXPECT_EQ(packet.SetPayload(payload.data(), static_cast<uint32_t>(payload.size())), 1);
    }
    return buffer;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}
// Uses the little-endian writer of the code under test, so the byte checks at the end of
// RequestsHaveTheirExactBytes pin the order independently.
Bytes U32(uint32_t v) {
    Bytes b(4);
    WriteU32(b.data(), v);
    return b;
}

// The identifiers are 25 and 24 bytes long, which gives 4 + 25 + 4 = 33 and 32 bytes without a
// payload, and 653 and 652 with 620 bytes of it.
TEST(PacketBuild, RequestsHaveTheirExactBytes) {
    struct Case {
        std::string_view id;
        uint32_t command;
        size_t payloadSize;
        size_t expectedSize;
    };
    const Case cases[] = {
        {kQuintorIdentifier, kCommandSearch, 0, 33},
        {kTorvexIdentifier, kCommandSearch, 0, 32},
        {kQuintorIdentifier, kCommandCall, 0, 33},
        {kTorvexIdentifier, kCommandCall, 0, 32},
        {kQuintorIdentifier, kCommandSetAddress, 620, 653},
        {kTorvexIdentifier, kCommandSetAddress, 620, 652},
    };
    for (const Case& c : cases) {
        Bytes payload(c.payloadSize);
        for (size_t i = 0; i < payload.size(); ++i) {
            // Since 7 is odd, the pattern runs through all 256 byte values before repeating, so a
            // payload shifted by a few bytes cannot compare equal.
            payload[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        const Bytes packet = CheckedPacket(c.id, c.command, payload);
        EXPECT_EQ(packet.size(), c.expectedSize) << c.id;
        EXPECT_EQ(packet, Concat({U32(static_cast<uint32_t>(c.id.size())), Text(c.id),
                                  U32(c.command), payload}))
            << c.id << " command " << c.command;
    }
    const Bytes search1 = CheckedPacket(kQuintorIdentifier, kCommandSearch);
    // 0x19 is 25, the identifier length, with its low byte first. The command begins at 4 + 25 =
    // 29.
    EXPECT_EQ(search1[0], 0x19);
    EXPECT_EQ(search1[29], 0x01);
}

TEST(PacketBuild, WholePacketsInOneCall) {
    const Bytes payload(619, 0x5A);
    // Building takes any identifier and any payload length; 619 bytes is one short of a record.
    // Those limits matter only when a packet is recognised.
    EXPECT_EQ(BuildPacket("Other ID", kCommandReply, payload.data(), 619),
              CheckedPacket("Other ID", kCommandReply, payload));
    EXPECT_EQ(BuildPacket(kTorvexIdentifier, kCommandCall),
              CheckedPacket(kTorvexIdentifier, kCommandCall));

    DeviceRecord record;
    record.SetRawText(kHostName, "NAS");
    for (uint32_t idKind : {1u, 2u}) {
        Bytes reply = BuildReply(idKind, record);
        const ReceivedPacket received =
            RecognisePacket(reply.data(), static_cast<uint32_t>(reply.size()));
        EXPECT_EQ(received.packetIdKind, idKind);
        EXPECT_EQ(received.command, kCommandReply);
        ASSERT_NE(received.record, nullptr) << idKind;
        // The received pointer carries no length, so the record's own image sets how many bytes
        // are compared.
        EXPECT_TRUE(std::equal(record.Image().begin(), record.Image().end(), received.record));
    }
}

// With the 24-byte identifier, Build needs 28 bytes of capacity and SetCommand needs 32. A call
// that does not fit returns 0.
TEST(PacketBuild, SmallCapacities) {
    const std::string_view id = kTorvexIdentifier;
    const uint32_t L = static_cast<uint32_t>(id.size());
    uint8_t buffer[64] = {};
    // Below L + 4 nothing is written.
    CHostConfPacket tooSmall(buffer, L + 3);
    EXPECT_EQ(tooSmall.Build(id.data(), L), 0);
    EXPECT_EQ(buffer[0], 0);
    // From L + 4 to L + 7 the identifier fits but the four command bytes do not, so Build succeeds
    // and the command still reads as 0.
    for (uint32_t cap = L + 4; cap <= L + 7; ++cap) {
        CHostConfPacket packet(buffer, cap);
        EXPECT_EQ(packet.Build(id.data(), L), 1) << cap;
        EXPECT_EQ(packet.SetCommand(1), 0) << cap;
        EXPECT_EQ(packet.GetCommand(), 0u);
    }
    CHostConfPacket exact(buffer, L + 8);
    EXPECT_EQ(exact.Build(id.data(), L), 1);
    EXPECT_EQ(exact.SetCommand(5), 1);
    const uint8_t one = 1;
    EXPECT_EQ(exact.SetPayload(&one, 1), 0);

    // Two bytes remain for the payload. Three are refused as a whole, not cut short, and the
    // packet still accepts two afterwards.
    CHostConfPacket withPayload(buffer, L + 10);
    EXPECT_EQ(withPayload.Build(id.data(), L), 1);
    const uint8_t three[3] = {1, 2, 3};
    EXPECT_EQ(withPayload.SetPayload(three, 3), 0);
    EXPECT_EQ(withPayload.SetPayload(three, 2), 1);
}

struct ParseCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    Bytes datagram;
    uint32_t packetIdKind;  // 0: not recognised
    uint32_t command;
};

class PacketRecognition : public testing::TestWithParam<ParseCase> {};

TEST_P(PacketRecognition, Recognises) {
    Bytes datagram = GetParam().datagram;
    const ReceivedPacket received =
        RecognisePacket(datagram.data(), static_cast<uint32_t>(datagram.size()));
    EXPECT_EQ(received.packetIdKind, GetParam().packetIdKind);
    EXPECT_EQ(received.command, GetParam().command);
    if (received.packetIdKind == 0) {
        EXPECT_EQ(received.record, nullptr);
    }
}

Bytes Padded(Bytes b, size_t size) {
    b.resize(size, 0);
    return b;
}

// With declared length 28, the identifier matches as a prefix and the command is read at 4 + 28 =
// 32, giving 7. Length 24 cuts off the last letter and matches nothing. Length 1020 in 1024 bytes
// leaves no room for a command. 0xFFFFFFFC + 8 wraps to 4 in 32 bits, so a bounds check on the
// plain sum would let it through.
INSTANTIATE_TEST_SUITE_P(
    Limits, PacketRecognition,
    testing::Values(
        ParseCase{"search1", CheckedPacket(kQuintorIdentifier, 1), 1, 1},
        ParseCase{"search2", CheckedPacket(kTorvexIdentifier, 1), 2, 1},
        ParseCase{"declaredShorter", Concat({U32(24), Text(kQuintorIdentifier), U32(2)}), 0, 0},
        ParseCase{"declaredLonger",
                  Concat({U32(28), Text(kQuintorIdentifier), Text("abc"), U32(7)}), 1, 7},
        ParseCase{"commandBeyondEnd", Padded(Concat({U32(1020), Text(kQuintorIdentifier)}), 1024),
                  0, 0},
        ParseCase{"wrappingLength", Padded(Concat({U32(0xFFFFFFFC), Text(kQuintorIdentifier)}), 40),
                  0, 0},
        ParseCase{"wrappingLengthTiny", U32(0xFFFFFFFC), 0, 0},
        ParseCase{"foreign", Concat({U32(10), Text("Other IDxx"), U32(2)}), 0, 0},
        ParseCase{"empty", {}, 0, 0}, ParseCase{"threeBytes", {0x19, 0, 0}, 0, 0},
        ParseCase{"sevenBytes", {0x00, 0, 0, 0, 1, 0, 0}, 0, 0},
        ParseCase{"zeroLengthId", Concat({U32(0), U32(2)}), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PacketRecognition, ShortDatagramsAreNeverRecognised) {
    for (size_t n = 0; n < 8; ++n) {
        // Lengths that would match if bytes beyond the datagram were read.
        Bytes full = CheckedPacket(kTorvexIdentifier, 2);
        // A separate vector of exactly n bytes puts anything past the datagram outside the
        // allocation, where a memory checker can notice a read.
        std::vector<uint8_t> datagram(full.begin(), full.begin() + n);
        EXPECT_EQ(RecognisePacket(datagram.data(), static_cast<uint32_t>(n)).packetIdKind, 0u) << n;
    }
}

// A record needs 620 payload bytes; extra bytes are ignored. Under the second identifier, bit 0 of
// payload byte 198 decides: 0x01 and 0xFF give kind 2, 0x00 and 0xFE kind 3. Under the first, the
// kind is 1 whatever that byte holds. With 100 bytes the deciding byte is absent and the kind
// stays 0.
TEST(PacketRecord, RecordKindsAndPayloadLengths) {
    struct Case {
        std::string_view id;
        uint32_t idKind;
        uint8_t byte198;
        size_t payload;
        uint32_t recordKind;
        bool record;
    };
    const Case cases[] = {
        {kQuintorIdentifier, 1, 0x00, 620, 1, true},  {kQuintorIdentifier, 1, 0xFF, 620, 1, true},
        {kQuintorIdentifier, 1, 0x01, 619, 1, false}, {kQuintorIdentifier, 1, 0, 700, 1, true},
        {kTorvexIdentifier, 2, 0x01, 620, 2, true},   {kTorvexIdentifier, 2, 0xFF, 620, 2, true},
        {kTorvexIdentifier, 2, 0x00, 620, 3, true},   {kTorvexIdentifier, 2, 0xFE, 620, 3, true},
        {kTorvexIdentifier, 2, 0x01, 100, 0, false},
    };
    for (const Case& c : cases) {
        Bytes payload(c.payload, 0xAA);
        // The 100-byte row has no byte 198 to set.
        if (payload.size() > 198) {
            payload[198] = c.byte198;
        }
        Bytes datagram = CheckedPacket(c.id, kCommandReply, payload);
        const ReceivedPacket received =
            RecognisePacket(datagram.data(), static_cast<uint32_t>(datagram.size()));
        EXPECT_EQ(received.packetIdKind, c.idKind);
        EXPECT_EQ(received.recordKind, c.recordKind) << c.id << " " << int{c.byte198};
        EXPECT_EQ(received.record != nullptr, c.record) << c.payload;
        if (c.record) {
            // The record is not copied: it points just past the length, identifier and command
            // inside the datagram.
            EXPECT_EQ(received.record, datagram.data() + 8 + c.id.size());
        }
    }
}

TEST(PacketRecord, NoPayloadNoRecordAndOtherCommandsIgnored) {
    Bytes bare = CheckedPacket(kQuintorIdentifier, kCommandReply);
    EXPECT_EQ(RecognisePacket(bare.data(), 33).record, nullptr);

    // Even with a full 620-byte payload, only a reply yields a record; the command itself is still
    // reported.
    for (uint32_t command : {1u, 3u, 5u}) {
        Bytes datagram = CheckedPacket(kQuintorIdentifier, command, Bytes(620));
        const ReceivedPacket received =
            RecognisePacket(datagram.data(), static_cast<uint32_t>(datagram.size()));
        EXPECT_EQ(received.command, command);
        EXPECT_EQ(received.record, nullptr);
    }

    // The buffer holds a valid packet, but an object that has neither built nor recognised
    // anything must not read it.
    CHostConfPacket fresh(bare.data(), 33);
    // 99 is a marker no real kind uses. It shows that a failed GetRecord leaves the output
    // argument alone.
    uint32_t kind = 99;
    EXPECT_EQ(fresh.GetRecord(1, &kind), nullptr);
    EXPECT_EQ(kind, 99u);
    EXPECT_EQ(fresh.GetCommand(), 0u);
    EXPECT_EQ(fresh.GetRecordKind(1), 0u);
}

TEST(PacketIdentifiers, KindsAndOthers) {
    EXPECT_EQ(IdentifierOf(1), "Quintor Default Packet ID");
    EXPECT_EQ(IdentifierOf(2), "TORVEX Default Packet ID");
    // Kind 0, which stands for an unrecognised packet, and numbers past 2 give an empty
    // identifier.
    EXPECT_TRUE(IdentifierOf(0).empty());
    EXPECT_TRUE(IdentifierOf(3).empty());
}

}  // namespace
}  // namespace norvane::protocol

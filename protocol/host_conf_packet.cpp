/*
 * Builds and dissects packets laid out as a 4-byte little-endian identifier length, the
 * identifier, a 4-byte command and the payload. Build and Parse each check the buffer against that
 * layout and note where command and payload start; the setters and getters work through those
 * offsets, so one of the two must succeed first. RecognisePacket tries both identifiers on
 * received bytes, while BuildPacket and BuildReply make a whole packet in a vector of exactly the
 * needed size.
 */
#include "protocol/host_conf_packet.h"

#include <cstring>

#include "protocol/device_record.h"
#include "protocol/little_endian.h"

namespace norvane::protocol {

std::string_view IdentifierOf(uint32_t packetIdKind) {
    switch (packetIdKind) {
        case kPacketIdQuintor:
            return kQuintorIdentifier;
        case kPacketIdTorvex:
            return kTorvexIdentifier;
        default:
            return {};
    }
}

void CHostConfPacket::Forget() {
    commandAt.reset();
    payloadAt.reset();
    payloadLength = 0;
}

int CHostConfPacket::Build(const char* identifier, uint32_t length) {
    Forget();
    // 64-bit sums: an identifier length near 2^32 must not wrap.
    const uint64_t cap = capacity;
    const uint64_t len = length;
    if (cap < len + 4) {
        return 0;
    }
    WriteU32(buffer, length);
    std::memcpy(buffer + 4, identifier, length);
    // Room for the identifier but not for the command still counts as built. With length 25 that
    // is a capacity of 29 to 32, and SetCommand then answers 0.
    if (cap < len + 8) {
        return 1;
    }
    commandAt = 4 + length;
    WriteU32(buffer + *commandAt, 0);
    if (cap > len + 8) {
        payloadAt = 8 + length;
        payloadLength = capacity - (length + 8);
    }
    return 1;
}

int CHostConfPacket::SetCommand(uint32_t command) {
    if (!commandAt) {
        return 0;
    }
    WriteU32(buffer + *commandAt, command);
    return 1;
}

int CHostConfPacket::SetPayload(const uint8_t* bytes, uint32_t n) {
    if (!payloadAt || n > payloadLength) {
        return 0;
    }
    std::memcpy(buffer + *payloadAt, bytes, n);
    return 1;
}

int CHostConfPacket::Parse(const char* identifier, uint32_t length) {
    Forget();
    if (capacity < 4) {
        return 0;
    }
    const uint64_t declared = ReadU32(buffer);
    // Without wrap-around: a declared length near 2^32 is simply too long.
    if (uint64_t{capacity} < declared + 8 || declared < length) {
        return 0;
    }
    // Only the first length bytes are compared, so a longer declared identifier that starts with
    // the known one passes too. The offsets below follow the declared length.
    if (std::memcmp(buffer + 4, identifier, length) != 0) {
        return 0;
    }
    const auto d = static_cast<uint32_t>(declared);
    commandAt = 4 + d;
    if (capacity > d + 8) {
        payloadAt = 8 + d;
        payloadLength = capacity - (d + 8);
    }
    return 1;
}

uint32_t CHostConfPacket::GetCommand() const {
    return commandAt ? ReadU32(buffer + *commandAt) : 0;
}

uint32_t CHostConfPacket::GetRecordKind(uint32_t packetIdKind) const {
    if (!payloadAt) {
        return 0;
    }
    switch (packetIdKind) {
        case kPacketIdQuintor:
            return kRecordQuintor;
        case kPacketIdTorvex:
            // Byte 198 lies within the payload only when it is that long.
            if (payloadLength <= 198) {
                return 0;
            }
            return (buffer[*payloadAt + 198] & 1) != 0 ? kRecordTorvexDisks : kRecordTorvexArrays;
        default:
            return 0;
    }
}

const uint8_t* CHostConfPacket::GetRecord(uint32_t packetIdKind, uint32_t* recordKind) const {
    if (!payloadAt) {
        return nullptr;
    }
    const uint32_t kind = GetRecordKind(packetIdKind);
    // The kind is reported even when the payload is too short for a record, so a caller must test
    // the returned pointer and not the kind.
    if (recordKind != nullptr) {
        *recordKind = kind;
    }
    if (!IsRecordKind(kind) || payloadLength < kRecordSize) {
        return nullptr;
    }
    return buffer + *payloadAt;
}

ReceivedPacket RecognisePacket(uint8_t* bytes, uint32_t n) {
    ReceivedPacket result;
    CHostConfPacket packet(bytes, n);
    for (uint32_t kind : {kPacketIdQuintor, kPacketIdTorvex}) {
        const std::string_view id = IdentifierOf(kind);
        if (packet.Parse(id.data(), static_cast<uint32_t>(id.size())) != 0) {
            result.packetIdKind = kind;
            break;
        }
    }
    if (result.packetIdKind == 0) {
        return result;
    }
    result.command = packet.GetCommand();
    if (result.command == kCommandReply) {
        // The record points into bytes, so it is valid only as long as the caller's buffer.
        result.record = packet.GetRecord(result.packetIdKind, &result.recordKind);
    }
    return result;
}

std::vector<uint8_t> BuildPacket(std::string_view identifier, uint32_t command,
                                 const uint8_t* payload, uint32_t n) {
    // The 8 bytes are the length field and the command. A Quintor reply takes 8 + 25 + 620 = 653
    // bytes, with the record starting at byte 33.
    std::vector<uint8_t> bytes(8 + identifier.size() + n);
    CHostConfPacket packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    packet.Build(identifier.data(), static_cast<uint32_t>(identifier.size()));
    packet.SetCommand(command);
    // Without payload bytes the buffer ends after the command, so SetPayload would only answer 0.
    if (n > 0) {
        packet.SetPayload(payload, n);
    }
    return bytes;
}

std::vector<uint8_t> BuildReply(uint32_t packetIdKind, const DeviceRecord& record) {
    return BuildPacket(IdentifierOf(packetIdKind), kCommandReply, record.Image().data(),
                       kRecordSize);
}

}  // namespace norvane::protocol

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace norvane::protocol {

class DeviceRecord;

// Which appliance family a packet belongs to, told by its identifier.
enum PacketIdKind : uint32_t { kPacketIdQuintor = 1, kPacketIdTorvex = 2 };

inline constexpr std::string_view kQuintorIdentifier = "Quintor Default Packet ID";
inline constexpr std::string_view kTorvexIdentifier = "TORVEX Default Packet ID";

// The identifier of a PacketIdKind, empty for any other value.
std::string_view IdentifierOf(uint32_t packetIdKind);

enum Command : uint32_t {
    kCommandSearch = 1,
    kCommandReply = 2,
    kCommandSetAddress = 3,
    kCommandCall = 5,
};

inline constexpr uint16_t kAppliancePort = 2010;
inline constexpr uint32_t kMaxPacketSize = 1024;
inline constexpr uint32_t kRecordSize = 620;

// Writes a packet into, or dissects one in, a buffer owned by the caller.
// Allocates nothing and never touches a byte outside the capacity.
class CHostConfPacket {
public:
    CHostConfPacket(uint8_t* buffer, uint32_t capacity) : buffer(buffer), capacity(capacity) {}
    virtual ~CHostConfPacket() = default;

    int Build(const char* identifier, uint32_t length);
    int SetCommand(uint32_t command);
    int SetPayload(const uint8_t* bytes, uint32_t n);
    int Parse(const char* identifier, uint32_t length);

    uint32_t GetCommand() const;
    uint32_t GetRecordKind(uint32_t packetIdKind) const;
    // The 620 record bytes inside the buffer, or nullptr.
    const uint8_t* GetRecord(uint32_t packetIdKind, uint32_t* recordKind) const;

private:
    void Forget();

    uint8_t* buffer;
    uint32_t capacity;
    std::optional<uint32_t> commandAt;
    std::optional<uint32_t> payloadAt;
    uint32_t payloadLength = 0;
};

// The receive side in one step: which family, which command, and the record
// of a reply. packetIdKind 0 when neither identifier is recognised.
struct ReceivedPacket {
    uint32_t packetIdKind = 0;
    uint32_t command = 0;
    uint32_t recordKind = 0;
    const uint8_t* record = nullptr;
};
ReceivedPacket RecognisePacket(uint8_t* bytes, uint32_t n);

// The bytes of one packet: the identifier, the command, then n payload bytes.
std::vector<uint8_t> BuildPacket(std::string_view identifier, uint32_t command,
                                 const uint8_t* payload = nullptr, uint32_t n = 0);
// A reply of the family packetIdKind carrying `record`.
std::vector<uint8_t> BuildReply(uint32_t packetIdKind, const DeviceRecord& record);

}  // namespace norvane::protocol

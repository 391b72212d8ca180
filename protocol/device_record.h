#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace norvane::protocol {

using MacAddress = std::array<uint8_t, 6>;

// The layout of a record and the device table that holds it: the Quintor
// family's, or the TORVEX family's with disks (bit 0 of byte 198 set) or
// with disk arrays.
enum RecordKind : uint32_t {
    kRecordQuintor = 1,
    kRecordTorvexDisks = 2,
    kRecordTorvexArrays = 3,
};

inline constexpr bool IsRecordKind(uint32_t kind) {
    return kind >= kRecordQuintor && kind <= kRecordTorvexArrays;
}

// One 22-byte address entry of a record.
struct AddressBlock {
    uint32_t address = 0;
    uint32_t subnetMask = 0;
    uint32_t gateway = 0;
    int32_t dhcpCheck = 0;
    MacAddress macAddress{};
};

// The five address entries: primary and adapters[0] to adapters[3].
enum class Block { Primary, Adapter0, Adapter1, Adapter2, Adapter3 };

enum RecordFlag : uint32_t {
    FlagPrimaryDhcp = 0x1,
    FlagRemoteDesktop = 0x2,
    FlagExtendedStatus = 0x4,
    FlagDeviceCall = 0x8,
    FlagAdapters12 = 0x10,
    FlagAdapter1Dhcp = 0x20,
    FlagAdapter2Dhcp = 0x40,
    FlagAdapters34 = 0x100,
    FlagAdapter3Dhcp = 0x200,
    FlagAdapter4Dhcp = 0x400,
    FlagKind2Layout = 0x10000,
};

// The text fields, each with its offset and size.
struct TextField {
    uint32_t offset;
    uint32_t size;
};
inline constexpr TextField kHostName{0, 16};
inline constexpr TextField kWorkgroup{38, 158};
inline constexpr TextField kVersionText{224, 12};
inline constexpr TextField kWebUiPath{282, 158};
inline constexpr TextField kRavarOdorUrlTail{490, 64};
inline constexpr TextField kDuvaviUrlTail{554, 64};

struct VolumeEntry {
    uint8_t driveLetter;
    uint8_t freePercent;
};
struct DiskEntry {
    uint8_t state;
    uint8_t progress;
};
struct ArrayEntry {
    uint8_t state;
    uint16_t failedDisks;
};

// The 620-byte little-endian description of one appliance, held by value.
// Fields are read and written byte-wise; bytes it does not interpret keep
// the values they came with.
class DeviceRecord {
public:
    static constexpr uint32_t kSize = 620;
    using Bytes = std::array<uint8_t, kSize>;

    DeviceRecord() : bytes{} {}
    explicit DeviceRecord(const uint8_t* image);

    const Bytes& Image() const { return bytes; }
    Bytes& MutableImage() { return bytes; }

    AddressBlock GetBlock(Block block) const;
    void SetBlock(Block block, const AddressBlock& value);

    uint32_t flags() const;
    void SetFlags(uint32_t value);
    uint32_t osCode() const;
    void SetOsCode(uint32_t value);
    int32_t webUiPort() const;
    void SetWebUiPort(int32_t value);

    VolumeEntry Volume(int i) const;  // i = 0..3
    DiskEntry Disk(int j) const;      // i = 0..3, record kinds 1 and 2
    ArrayEntry Array(int i) const;    // 0: offset 208, 1: offset 211; kind 3

    // Raw code page 932 bytes of a field, ending at its first zero byte.
    std::string_view RawText(TextField field) const;
    // Writes a field whole: the text, then zero bytes to its end (truncated
    // to the field's size).
    void SetRawText(TextField field, std::string_view cp932);
    // The field decoded to UTF-8.
    std::string Text(TextField field) const;

    MacAddress TableKey(uint32_t recordKind) const;
    bool IsAddressUsable(uint32_t recordKind, Block block) const;
    std::string AddressText(uint32_t recordKind, Block block) const;
    std::string MacText(Block block) const;
    std::string FreeSpaceText() const;
    std::string RaidText(uint32_t recordKind) const;
    std::string OsText(uint32_t recordKind) const;
    std::string WebUiMark(uint32_t recordKind) const;

    bool operator==(const DeviceRecord&) const = default;

private:
    std::span<const uint8_t> Field(TextField field) const;

    Bytes bytes;
};

// "%d.%d.%d.%d", most significant byte first.
std::string DottedAddress(uint32_t value);

}  // namespace norvane::protocol

#include "protocol/device_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "protocol/cp932_text.h"
#include "protocol/little_endian.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::protocol {
namespace {

// Indexed by Block, so the order must match its enumerators. Each entry takes 22 bytes: the
// primary one fills 16 to 37, and Adapter0 ends at 257 while Adapter1 starts at 260, leaving two
// bytes outside both.
constexpr uint32_t kBlockOffsets[] = {16, 236, 260, 444, 468};
constexpr uint32_t kFlagsOffset = 196;
constexpr uint32_t kVolumesOffset = 200;
// Disk splits these 12 bytes into four entries of three, and the OS code follows at 208 + 4 * 3 =
// 220.
constexpr uint32_t kDisksOffset = 208;
constexpr uint32_t kOsCodeOffset = 220;
constexpr uint32_t kWebUiPortOffset = 440;

constexpr std::string_view kNonsupport = "nonsupport";
constexpr std::string_view kNoInformation = "情報なし";

uint32_t BlockOffset(Block block) {
    return kBlockOffsets[static_cast<int>(block)];
}

// The DHCP bit of each block, and the presence bit it needs (0: none).
struct BlockBits {
    uint32_t dhcp;
    uint32_t presence;
};
// Indexed by Block like kBlockOffsets. Block counts adapters from 0 but the flags count from 1, so
// Adapter0 goes with FlagAdapter1Dhcp. One presence bit covers two adapters.
constexpr BlockBits kBlockBits[] = {
    {FlagPrimaryDhcp, 0},
    {FlagAdapter1Dhcp, FlagAdapters12},
    {FlagAdapter2Dhcp, FlagAdapters12},
    {FlagAdapter3Dhcp, FlagAdapters34},
    {FlagAdapter4Dhcp, FlagAdapters34},
};

enum class DiskMark { None, Error, Rebuilding, Waiting, Attention };

struct OsEntry {
    uint32_t recordKind;
    uint32_t code;
    std::string_view text;
    bool webUi;
};
constexpr OsEntry kOsTable[] = {
    {kRecordQuintor, 2, "WSS2003", false},
    {kRecordQuintor, 4, "WSS2003R2", false},
    {kRecordQuintor, 8, "WSS2008", false},
    {kRecordQuintor, 16, "WSS2008R2", false},
    {kRecordQuintor, 18, "WSS2012", false},
    {kRecordQuintor, 20, "WSS2012R2", false},
    {kRecordQuintor, 146, "WSS2012", true},
    {kRecordQuintor, 148, "WSS2012R2", true},
    {kRecordTorvexArrays, 20, "WSS2012R2", false},
    {kRecordTorvexArrays, 148, "WSS2012R2", true},
    {kRecordTorvexDisks, 257, "KTR-2 シリーズ", false},
    {kRecordTorvexDisks, 513, "KTR-4 シリーズ", false},
    {kRecordTorvexDisks, 769, "KTR-6 シリーズ", false},
};

const OsEntry* FindOs(uint32_t recordKind, uint32_t code) {
    const auto* it = std::ranges::find_if(
        kOsTable, [&](const OsEntry& e) { return e.recordKind == recordKind && e.code == code; });
    return it == std::end(kOsTable) ? nullptr : it;
}

std::string_view OsTableText(uint32_t recordKind, uint32_t code) {
    const OsEntry* entry = FindOs(recordKind, code);
    return entry != nullptr ? res::Translate("DeviceList", entry->text) : "unknown os";
}

// snprintf returns the length the whole text would need, or a negative number on error. The clamp
// turns that into the bytes really in the buffer: at most 63, and 0 after an error. Arguments must
// match the format exactly.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, format, args...);
    return std::string(text, static_cast<size_t>(std::clamp(n, 0, int{sizeof text} - 1)));
}

// The array text of one array entry, with its failed disks for state 2.
std::string ArrayText(const ArrayEntry& entry) {
    switch (entry.state) {
        case 1:
            return std::string(res::Translate("DeviceList", "正常"));
        case 2: {
            std::string text(res::Translate("DeviceList", "エラー"));
            // Bit i stands for disk i: failedDisks 5, binary 101, appends "HDD0:x HDD2:x ". Bits
            // 12 to 15 are ignored.
            for (int i = 0; i < 12; ++i) {
                if ((entry.failedDisks >> i & 1) != 0) {
                    text += Format("HDD%d:x ", i);
                }
            }
            return text;
        }
        case 4:
            return std::string(res::Translate("DeviceList", "修復中"));
        case 8:
            return std::string(res::Translate("DeviceList", "修復待ち"));
        default:
            return std::string(res::Translate("DeviceList", kNoInformation));
    }
}

}  // namespace

std::string DottedAddress(uint32_t value) {
    return Format("%d.%d.%d.%d", static_cast<int>(value >> 24), static_cast<int>(value >> 16 & 255),
                  static_cast<int>(value >> 8 & 255), static_cast<int>(value & 255));
}

DeviceRecord::DeviceRecord(const uint8_t* image) {
    std::memcpy(bytes.data(), image, kSize);
}

// Numbers are little-endian, while the hardware address keeps its stored byte order. dhcpCheck
// turns signed here, so four FF bytes read as the -1 that IsAddressUsable tests for.
AddressBlock DeviceRecord::GetBlock(Block block) const {
    const uint8_t* p = bytes.data() + BlockOffset(block);
    AddressBlock value;
    value.address = ReadU32(p);
    value.subnetMask = ReadU32(p + 4);
    value.gateway = ReadU32(p + 8);
    value.dhcpCheck = static_cast<int32_t>(ReadU32(p + 12));
    std::memcpy(value.macAddress.data(), p + 16, 6);
    return value;
}

// Writes exactly the 22 bytes GetBlock reads. On the block TableKey picks, this can change the
// record's key, which must not happen to an entry inside a DeviceTable.
void DeviceRecord::SetBlock(Block block, const AddressBlock& value) {
    uint8_t* p = bytes.data() + BlockOffset(block);
    WriteU32(p, value.address);
    WriteU32(p + 4, value.subnetMask);
    WriteU32(p + 8, value.gateway);
    WriteU32(p + 12, static_cast<uint32_t>(value.dhcpCheck));
    std::memcpy(p + 16, value.macAddress.data(), 6);
}

uint32_t DeviceRecord::flags() const {
    return ReadU32(bytes.data() + kFlagsOffset);
}
void DeviceRecord::SetFlags(uint32_t value) {
    WriteU32(bytes.data() + kFlagsOffset, value);
}
uint32_t DeviceRecord::osCode() const {
    return ReadU32(bytes.data() + kOsCodeOffset);
}
void DeviceRecord::SetOsCode(uint32_t value) {
    WriteU32(bytes.data() + kOsCodeOffset, value);
}
int32_t DeviceRecord::webUiPort() const {
    return static_cast<int32_t>(ReadU32(bytes.data() + kWebUiPortOffset));
}
void DeviceRecord::SetWebUiPort(int32_t value) {
    WriteU32(bytes.data() + kWebUiPortOffset, static_cast<uint32_t>(value));
}

VolumeEntry DeviceRecord::Volume(int i) const {
    const uint8_t* p = bytes.data() + kVolumesOffset + 2 * i;
    return {p[0], p[1]};
}

// The middle byte of the three is not reported. The index is unchecked: 4 would already read the
// OS code.
DiskEntry DeviceRecord::Disk(int j) const {
    const uint8_t* p = bytes.data() + kDisksOffset + 3 * j;
    return {p[0], p[2]};
}

// Reads the same bytes as Disk, as a state and a 16-bit mask, so the record kind must be known
// first.
ArrayEntry DeviceRecord::Array(int i) const {
    const uint8_t* p = bytes.data() + kDisksOffset + 3 * i;
    return {p[0], ReadU16(p + 1)};
}

std::span<const uint8_t> DeviceRecord::Field(TextField field) const {
    return std::span<const uint8_t>(bytes).subspan(field.offset, field.size);
}

std::string_view DeviceRecord::RawText(TextField field) const {
    return FieldText(Field(field));
}

void DeviceRecord::SetRawText(TextField field, std::string_view cp932) {
    uint8_t* p = bytes.data() + field.offset;
    const size_t n = std::min<size_t>(cp932.size(), field.size);
    // Clearing first keeps the tail of a longer old text from surviving. It also means cp932 must
    // not point into this field, since it would be wiped before the copy.
    std::memset(p, 0, field.size);
    std::memcpy(p, cp932.data(), n);
}

std::string DeviceRecord::Text(TextField field) const {
    return Cp932ToUtf8(RawText(field));
}

// DeviceTable files a record under this address: kind 2 goes by Adapter0, any other value by the
// primary block.
MacAddress DeviceRecord::TableKey(uint32_t recordKind) const {
    return GetBlock(recordKind == kRecordTorvexDisks ? Block::Adapter0 : Block::Primary).macAddress;
}

// For a block with its DHCP bit set, dhcpCheck has the last word: -1 is refused for every kind, 0
// only for kinds 1 and 3. So 0 is usable in kind 2 but not in kind 1. With the bit clear,
// dhcpCheck is ignored.
bool DeviceRecord::IsAddressUsable(uint32_t recordKind, Block block) const {
    const BlockBits bits = kBlockBits[static_cast<int>(block)];
    const uint32_t f = flags();
    // The primary block has presence 0 and skips this test. Clearing FlagAdapters12 rules out
    // Adapter0 and Adapter1 together.
    if (bits.presence != 0 && (f & bits.presence) == 0) {
        return false;
    }
    const AddressBlock value = GetBlock(block);
    if (value.address == 0) {
        return false;
    }
    if ((f & bits.dhcp) == 0) {
        return true;
    }
    if (value.dhcpCheck == -1) {
        return false;
    }
    return !(value.dhcpCheck == 0 &&
             (recordKind == kRecordQuintor || recordKind == kRecordTorvexArrays));
}

std::string DeviceRecord::AddressText(uint32_t recordKind, Block block) const {
    if (!IsAddressUsable(recordKind, block)) {
        return std::string(res::LoadString(res::kNoValueText));
    }
    const bool dhcp = (flags() & kBlockBits[static_cast<int>(block)].dhcp) != 0;
    return DottedAddress(GetBlock(block).address) + " (" +
           std::string(res::LoadString(dhcp ? 124 : 125)) + ")";
}

std::string DeviceRecord::MacText(Block block) const {
    const MacAddress mac = GetBlock(block).macAddress;
    if (std::ranges::all_of(mac, [](uint8_t b) { return b == 0; })) {
        return std::string(res::LoadString(res::kNoValueText));
    }
    return Format("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

// Letter 67 with 42 percent adds "C:42% ", trailing space included. If the flag is set but all
// four letters are zero, the result is an empty string, not kNonsupport.
std::string DeviceRecord::FreeSpaceText() const {
    if ((flags() & FlagExtendedStatus) == 0) {
        return std::string(kNonsupport);
    }
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const VolumeEntry v = Volume(i);
        if (v.driveLetter != 0) {
            // The letter is a code page 932 byte like every other text.
            const char letter = static_cast<char>(v.driveLetter);
            text += Cp932ToUtf8(std::string_view(&letter, 1)) +
                    Format(":%u%% ", unsigned{v.freePercent});
        }
    }
    return text;
}

std::string DeviceRecord::RaidText(uint32_t recordKind) const {
    if ((flags() & FlagExtendedStatus) == 0) {
        return std::string(kNonsupport);
    }
    // Entry 1 takes precedence, and entry 0 is used only when entry 1 yields the no-information
    // text. The comparison uses the translated text because that is what ArrayText returns.
    if (recordKind == kRecordTorvexArrays) {
        std::string text = ArrayText(Array(1));
        if (text == res::Translate("DeviceList", kNoInformation)) {
            text = ArrayText(Array(0));
        }
        return text;
    }
    std::string disks;
    bool error = false, rebuilding = false, waiting = false, attention = false;
    for (int j = 0; j < 4; ++j) {
        const DiskEntry d = Disk(j);
        // A state not listed here leaves its slot out of `disks` and sets no flag. Only state 64
        // uses the progress byte.
        switch (d.state) {
            case 1:
            case 16:
                disks += Format("%i:o ", j);
                break;
            case 2:
            case 32:
                disks += Format("%i:x ", j);
                error = true;
                break;
            case 4:
                disks += Format("%i:R ", j);
                rebuilding = true;
                break;
            case 64:
                disks += Format("%i:R%d%% ", j, int{d.progress});
                rebuilding = true;
                break;
            case 8:
            case 128:
                disks += Format("%i:W ", j);
                waiting = true;
                break;
            case 9:
            case 144:
                disks += Format("%i:! ", j);
                attention = true;
                break;
            default:
                break;
        }
    }
    // Must come before the flag tests: with no known state every flag is false, and the result
    // would read as 正常.
    if (disks.empty()) {
        return std::string(res::Translate("DeviceList", kNoInformation));
    }
    // The first condition that holds wins, whichever disk it came from, and only an error shows
    // the list. States 1, 2, 4, 0 give the error word and "0:o 1:x 2:R ", while 1, 4, 0, 0 give
    // just the word for 修復中.
    if (error) {
        return std::string(res::Translate("DeviceList", "エラー")) + " " + disks;
    }
    if (rebuilding) {
        return std::string(res::Translate("DeviceList", "修復中"));
    }
    if (waiting) {
        return std::string(res::Translate("DeviceList", "修復待ち"));
    }
    if (attention) {
        return std::string(res::Translate("DeviceList", "要確認"));
    }
    return std::string(res::Translate("DeviceList", "正常"));
}

std::string DeviceRecord::OsText(uint32_t recordKind) const {
    const uint32_t code = osCode();
    if ((flags() & FlagExtendedStatus) != 0) {
        return std::string(OsTableText(recordKind, code));
    }
    // Without extended status only kind 2 still gets a text: code 513 with version "1.0" gives the
    // KTR-4 name followed by " 1.0".
    if (recordKind != kRecordTorvexDisks) {
        return std::string(kNonsupport);
    }
    std::string text(OsTableText(kRecordTorvexDisks, code));
    const std::string version = Text(kVersionText);
    if (!version.empty()) {
        text += " " + version;
    }
    return text;
}

std::string DeviceRecord::WebUiMark(uint32_t recordKind) const {
    if ((flags() & FlagExtendedStatus) == 0) {
        return {};
    }
    const OsEntry* entry = FindOs(recordKind, osCode());
    return entry != nullptr && entry->webUi ? "●" : "";
}

}  // namespace norvane::protocol

/*
 * Turns a JSON text into simulated devices, each holding a binary record filled field by field
 * from one JSON object. LoadDevices parses through ParseChecked, which refuses repeated keys and
 * deep nesting, then hands the list entries one by one to ReadDevice. The helpers beneath it check
 * a value and throw BadDescription naming the key at fault; LoadDevices adds the device's place
 * and returns the text as its error. Nothing partial comes out: one bad device fails the whole
 * load. Within a device the order counts, since later writes such as nameHex and the patches
 * replace earlier ones.
 */
#include "tools/nas_sim/sim_device.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <unordered_set>

#include "protocol/cp932_text.h"
#include "protocol/little_endian.h"

namespace norvane::nas_sim {

using nlohmann::json;
using protocol::AddressBlock;
using protocol::Block;
using protocol::DeviceRecord;

namespace {

// Thrown inside this file only; LoadDevices turns it into its error text.
struct BadDescription : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr std::array<std::pair<std::string_view, uint32_t>, 11> kFlagNames = {{
    {"PrimaryDhcp", protocol::FlagPrimaryDhcp},
    {"RemoteDesktop", protocol::FlagRemoteDesktop},
    {"ExtendedStatus", protocol::FlagExtendedStatus},
    {"DeviceCall", protocol::FlagDeviceCall},
    {"Adapters12", protocol::FlagAdapters12},
    {"Adapter1Dhcp", protocol::FlagAdapter1Dhcp},
    {"Adapter2Dhcp", protocol::FlagAdapter2Dhcp},
    {"Adapters34", protocol::FlagAdapters34},
    {"Adapter3Dhcp", protocol::FlagAdapter3Dhcp},
    {"Adapter4Dhcp", protocol::FlagAdapter4Dhcp},
    {"Kind2Layout", protocol::FlagKind2Layout},
}};

using Keys = std::span<const std::string_view>;

// A key must stand here as well as be read in ReadDevice, or CheckKeys refuses it as unknown. Keep
// the count exact: spare elements would be empty strings, and CheckKeys would then accept an empty
// key.
constexpr std::array<std::string_view, 22> kDeviceKeys = {
    "kind",          "name",      "nameHex",   "address",   "mask",
    "gateway",       "dhcpCheck", "mac",       "primary",   "adapters",
    "flags",         "volumes",   "disks",     "arrays",    "osCode",
    "version",       "webUiPort", "webUiPath", "workgroup", "ravarOdorUrlTail",
    "duvaviUrlTail", "patch"};
constexpr std::array<std::string_view, 5> kBlockKeys = {"address", "mask", "gateway", "dhcpCheck",
                                                        "mac"};
constexpr std::array<std::string_view, 2> kVolumeKeys = {"drive", "free"};
constexpr std::array<std::string_view, 2> kDiskKeys = {"state", "progress"};
constexpr std::array<std::string_view, 2> kArrayKeys = {"state", "failedDisks"};
constexpr std::array<std::string_view, 2> kPatchKeys = {"offset", "hex"};

// Deeper than any description needs: file, devices, device, adapters, block.
constexpr int kMaxDepth = 16;

// The start of a text for a message, cut between UTF-8 characters.
std::string Shortened(std::string text, size_t most) {
    if (text.size() > most) {
        size_t cut = most;
        // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to that
        // character's first byte. With `most` = 4 and "abcé", whose last letter fills bytes 3 and
        // 4, the cut goes from 4 to 3 and gives "abc...". The dots come on top of `most`.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text = text.substr(0, cut) + "...";
    }
    return text;
}

std::string Quoted(const json& value) {
    return Shortened(value.dump(-1, ' ', false, json::error_handler_t::replace), 80);
}

// `where` names the object ("" for the device itself, "volumes[1]" ...).
std::string KeyPath(std::string_view where, std::string_view key) {
    return where.empty() ? std::string(key) : std::string(where) + "." + std::string(key);
}

// Has to run before an object's keys are read: contains() is false on a value that is not an
// object, so a device written as 5 would otherwise pass with defaults throughout. Refusing unknown
// keys makes a misspelt one an error instead of a silent default.
void CheckKeys(const json& object, std::string_view where, Keys keys) {
    if (!object.is_object()) {
        throw BadDescription((where.empty() ? std::string("a device") : std::string(where)) +
                             " must be an object, not " + Quoted(object));
    }
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            throw BadDescription("unknown key \"" + KeyPath(where, key) + "\"");
        }
    }
}

// A whole number within [low, high], or `fallback` when the key is absent.
int64_t WholeNumber(const json& object, std::string_view where, const char* key, int64_t low,
                    int64_t high, int64_t fallback) {
    // The fallback is returned without a range check. Only an absent key gets it; a key present
    // with null goes on to the error below.
    if (!object.contains(key)) {
        return fallback;
    }
    const json& value = object[key];
    int64_t number = 0;
    bool inRange = false;
    // The parser stores non-negative integers as unsigned, and is_number_integer() is true for
    // them too, so this test comes first. Comparing `u` with `high` catches values that wrap in
    // the cast: 18446744073709551615 becomes -1, which would pass where `low` is INT32_MIN. That
    // needs `high` to be zero or more. A fraction, even 5.0, matches neither branch and is
    // refused.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        number = static_cast<int64_t>(u);
        inRange = u <= static_cast<uint64_t>(high) && number >= low;
    } else if (value.is_number_integer()) {
        number = value.get<int64_t>();
        inRange = number >= low && number <= high;
    }
    if (!inRange) {
        throw BadDescription(KeyPath(where, key) + " must be a whole number from " +
                             std::to_string(low) + " to " + std::to_string(high) + ", not " +
                             Quoted(value));
    }
    return number;
}

std::string Text(const json& value, const std::string& what) {
    if (!value.is_string()) {
        throw BadDescription(what + " must be a text, not " + Quoted(value));
    }
    return value.get<std::string>();
}

uint32_t Address(const json& value, const std::string& what) {
    const std::string text = Text(value, what);
    const std::optional<uint32_t> parsed = ParseDotted(text);
    if (!parsed) {
        throw BadDescription(what + " is not an IPv4 address: " + text);
    }
    return *parsed;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Hex digit pairs; spaces, ':' and '-' between pairs are allowed.
std::string HexBytes(const json& value, const std::string& what) {
    const std::string text = Text(value, what);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text[i] == ':' || text[i] == '-') {
            ++i;
            continue;
        }
        // Both digits of a pair must be adjacent, so "0A-1f 22" gives three bytes while "A:1"
        // fails, as does a lone last digit, for which `lo` is -1. An empty text gives no bytes and
        // no error.
        const int hi = HexDigit(text[i]);
        const int lo = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        if (hi < 0 || lo < 0) {
            throw BadDescription(what + " has bad hex bytes: " + text);
        }
        out.push_back(static_cast<char>(hi << 4 | lo));
        i += 2;
    }
    return out;
}

protocol::MacAddress Mac(const json& value, const std::string& what) {
    const std::string bytes = HexBytes(value, what);
    if (bytes.size() != 6) {
        throw BadDescription(what + " must have 6 bytes: " + Quoted(value));
    }
    protocol::MacAddress mac;
    for (size_t i = 0; i < 6; ++i) {
        mac[i] = static_cast<uint8_t>(bytes[i]);
    }
    return mac;
}

// A locally administered address from the IPv4 address, or from the
// device's position when it has none, so that every device has its own key.
protocol::MacAddress DefaultMac(uint32_t address, size_t index) {
    const uint32_t v = address != 0 ? address : static_cast<uint32_t>(index + 1);
    return {0x02,
            static_cast<uint8_t>(address != 0 ? 0x00 : 0x01),
            static_cast<uint8_t>(v >> 24),
            static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

AddressBlock ReadBlock(const json& object, std::string_view where, size_t index) {
    CheckKeys(object, where, kBlockKeys);
    const auto address = [&](const char* key, uint32_t fallback) {
        return object.contains(key) ? Address(object[key], KeyPath(where, key)) : fallback;
    };
    AddressBlock block;
    block.address = address("address", 0);
    block.subnetMask = address("mask", 0xFFFFFF00u);
    block.gateway = address("gateway", 0);
    block.dhcpCheck =
        static_cast<int32_t>(WholeNumber(object, where, "dhcpCheck", INT32_MIN, INT32_MAX, 0));
    // Needs block.address already set, as the default is derived from it.
    block.macAddress = object.contains("mac") ? Mac(object["mac"], KeyPath(where, "mac"))
                                              : DefaultMac(block.address, index);
    return block;
}

// Call this with "flags" present: operator[] on a const object does not handle a missing key. An
// empty list gives 0, which differs from leaving the key out, where DefaultFlags applies.
uint32_t ReadFlags(const json& device) {
    const json& value = device["flags"];
    if (value.is_number()) {
        return static_cast<uint32_t>(WholeNumber(device, "", "flags", 0, UINT32_MAX, 0));
    }
    if (!value.is_array()) {
        throw BadDescription("flags must be a number or a list of flag names, not " +
                             Quoted(value));
    }
    uint32_t flags = 0;
    for (const json& name : value) {
        std::string text = Text(name, "a flag name");
        const std::string_view bare =
            std::string_view(text).substr(text.starts_with("Flag") ? 4 : 0);
        const auto found = std::find_if(kFlagNames.begin(), kFlagNames.end(),
                                        [&](const auto& flag) { return flag.first == bare; });
        if (found == kFlagNames.end()) {
            throw BadDescription("unknown flag: " + text);
        }
        flags |= found->second;
    }
    return flags;
}

uint32_t DefaultFlags(uint32_t kind) {
    uint32_t flags = protocol::FlagExtendedStatus | protocol::FlagDeviceCall;
    if (kind == protocol::kRecordTorvexArrays) {
        flags |= protocol::FlagAdapters12;
    }
    return flags;
}

uint32_t DefaultOsCode(uint32_t kind) {
    return kind == protocol::kRecordTorvexDisks ? 513 : 20;
}

// Refuses bytes that do not fit instead of cutting them; exactly field.size bytes still fit. The
// count is of bytes as stored, so SetText converts first: three full-width katakana take 9 bytes
// in UTF-8 but 6 in CP932.
void SetRaw(DeviceRecord& record, protocol::TextField field, const std::string& bytes,
            const char* key) {
    if (bytes.size() > field.size) {
        throw BadDescription(std::string(key) + " takes " + std::to_string(bytes.size()) +
                             " bytes, more than the " + std::to_string(field.size) +
                             " of its field");
    }
    record.SetRawText(field, bytes);
}

void SetText(DeviceRecord& record, protocol::TextField field, const json& device, const char* key,
             std::string_view fallback) {
    const std::string utf8 = device.contains(key) ? Text(device[key], key) : std::string(fallback);
    SetRaw(record, field, protocol::Utf8ToCp932(utf8), key);
}

// Entries of `size` bytes from `offset`, each an object of small numbers.
void SetEntries(DeviceRecord& record, const json& device, const char* key, const json& fallback,
                uint32_t offset, uint32_t size, size_t maxEntries, Keys keys,
                void (*write)(uint8_t*, const json&, std::string_view)) {
    const json& list = device.contains(key) ? device[key] : fallback;
    if (!list.is_array() || list.size() > maxEntries) {
        throw BadDescription(std::string(key) + " must be a list of at most " +
                             std::to_string(maxEntries) + " entries, not " + Quoted(list));
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        CheckKeys(list[i], where, keys);
        // The address is computed unchecked, so `maxEntries` is what keeps these writes inside
        // their area. With offset 200 and size 2, the fourth volume fills bytes 206 and 207, just
        // below the disk or array entries that start at 208.
        write(record.MutableImage().data() + offset + size * i, list[i], where);
    }
}

uint8_t Byte(const json& entry, std::string_view where, const char* key) {
    return static_cast<uint8_t>(WholeNumber(entry, where, key, 0, 255, 0));
}

void WriteVolume(uint8_t* p, const json& v, std::string_view where) {
    const std::string drive =
        v.contains("drive") ? Text(v["drive"], KeyPath(where, "drive")) : std::string();
    // size() counts bytes, so a single non-ASCII letter, two or more bytes in UTF-8, is refused
    // too. An absent or empty drive is written as 0.
    if (drive.size() > 1) {
        throw BadDescription(KeyPath(where, "drive") + " must be one letter, not " + drive);
    }
    p[0] = drive.empty() ? 0 : static_cast<uint8_t>(drive[0]);
    p[1] = Byte(v, where, "free");
}

void WriteDisk(uint8_t* p, const json& v, std::string_view where) {
    p[0] = Byte(v, where, "state");
    p[2] = Byte(v, where, "progress");
}

void WriteArray(uint8_t* p, const json& v, std::string_view where) {
    p[0] = Byte(v, where, "state");
    // The 16-bit value goes in low byte first: 258 (0x0102) gives p[1] = 2 and p[2] = 1.
    const auto failed = static_cast<uint16_t>(WholeNumber(v, where, "failedDisks", 0, 65535, 0));
    p[1] = static_cast<uint8_t>(failed);
    p[2] = static_cast<uint8_t>(failed >> 8);
}

// Patches apply in list order, so a later one wins where two overlap. They write straight to the
// record image, past the range and length checks of the other setters, and can alter flags or text
// already set.
void ApplyPatches(DeviceRecord& record, const json& device) {
    const json& patches = device.value("patch", json::array());
    if (!patches.is_array()) {
        throw BadDescription("patch must be a list, not " + Quoted(patches));
    }
    for (size_t i = 0; i < patches.size(); ++i) {
        const std::string where = "patch[" + std::to_string(i) + "]";
        CheckKeys(patches[i], where, kPatchKeys);
        // Without an offset the fallback is the record's end, where just an empty patch fits, so a
        // patch that has bytes must name its offset.
        const auto offset = static_cast<uint32_t>(
            WholeNumber(patches[i], where, "offset", 0, DeviceRecord::kSize, DeviceRecord::kSize));
        const std::string bytes =
            patches[i].contains("hex") ? HexBytes(patches[i]["hex"], KeyPath(where, "hex")) : "";
        // The subtraction cannot wrap, because `offset` was limited to kSize. A patch ending
        // exactly at the record's last byte passes.
        if (bytes.size() > DeviceRecord::kSize - offset) {
            throw BadDescription(where + " reaches beyond the record");
        }
        std::copy(bytes.begin(), bytes.end(), record.MutableImage().begin() + offset);
    }
}

SimDevice ReadDevice(const json& device, size_t index) {
    CheckKeys(device, "", kDeviceKeys);
    SimDevice sim;
    sim.kind = static_cast<uint32_t>(WholeNumber(device, "", "kind", 1, 3, 1));
    DeviceRecord& record = sim.record;

    // A copy, because keys given directly on the device are merged into it and win: "address" on
    // the device replaces the one inside "primary". Messages about either then say
    // "primary.address".
    json primary = device.contains("primary") ? device["primary"] : json::object();
    // Must precede the merge: assigning by key would quietly turn a null "primary" into an object.
    CheckKeys(primary, "primary", kBlockKeys);
    for (const char* key : {"address", "mask", "gateway", "dhcpCheck", "mac"}) {
        if (device.contains(key)) {
            primary[key] = device[key];
        }
    }
    const AddressBlock primaryBlock = ReadBlock(primary, "primary", index);
    record.SetBlock(Block::Primary, primaryBlock);

    // Giving "adapters", even as an empty list, turns off the copy of the primary block into
    // Adapter0.
    if (device.contains("adapters")) {
        const json& adapters = device["adapters"];
        if (!adapters.is_array() || adapters.size() > 4) {
            throw BadDescription("adapters must be a list of at most 4 blocks, not " +
                                 Quoted(adapters));
        }
        for (size_t i = 0; i < adapters.size(); ++i) {
            // The cast relies on Block numbering the adapters 1 to 4; the size test above keeps
            // `i` at 3 or less.
            record.SetBlock(static_cast<Block>(1 + i),
                            ReadBlock(adapters[i], "adapters[" + std::to_string(i) + "]", index));
        }
    } else if (sim.kind != protocol::kRecordQuintor) {
        // Kinds 2 and 3 are keyed or shown by their first adapter.
        record.SetBlock(Block::Adapter0, primaryBlock);
    }

    uint32_t flags = device.contains("flags") ? ReadFlags(device) : DefaultFlags(sim.kind);
    // For these two kinds the layout flag follows `kind` whatever "flags" says, which keeps it in
    // step with the disk or array entries written below. The remaining kind keeps the bit as
    // given. A patch can still change it.
    if (sim.kind == protocol::kRecordTorvexDisks) {
        flags |= protocol::FlagKind2Layout;
    } else if (sim.kind == protocol::kRecordTorvexArrays) {
        flags &= ~uint32_t{protocol::FlagKind2Layout};
    }
    record.SetFlags(flags);
    record.SetOsCode(static_cast<uint32_t>(
        WholeNumber(device, "", "osCode", 0, UINT32_MAX, DefaultOsCode(sim.kind))));
    record.SetWebUiPort(
        static_cast<int32_t>(WholeNumber(device, "", "webUiPort", INT32_MIN, INT32_MAX, -1)));

    SetText(record, protocol::kHostName, device, "name", "NAS-" + std::to_string(index + 1));
    // Comes after "name" so that it replaces it; the name is still checked, and DeviceLabel still
    // shows it. These bytes skip the CP932 conversion, so the field can hold bytes that no text
    // would convert to.
    if (device.contains("nameHex")) {
        SetRaw(record, protocol::kHostName, HexBytes(device["nameHex"], "nameHex"), "nameHex");
    }
    SetText(record, protocol::kWorkgroup, device, "workgroup", "WORKGROUP");
    SetText(record, protocol::kVersionText, device, "version", "");
    SetText(record, protocol::kWebUiPath, device, "webUiPath", "");
    SetText(record, protocol::kRavarOdorUrlTail, device, "ravarOdorUrlTail", "");
    SetText(record, protocol::kDuvaviUrlTail, device, "duvaviUrlTail", "");

    SetEntries(record, device, "volumes", json::parse(R"([{"drive":"C","free":50}])"), 200, 2, 4,
               kVolumeKeys, WriteVolume);
    const json twoHealthy = json::parse(R"([{"state":1},{"state":1}])");
    // Disks and arrays share the bytes from 208 on, so the kind decides which list is written.
    // Four disks of 3 bytes reach byte 219, two arrays reach 213.
    if (sim.kind == protocol::kRecordTorvexArrays) {
        SetEntries(record, device, "arrays", twoHealthy, 208, 3, 2, kArrayKeys, WriteArray);
    } else {
        SetEntries(record, device, "disks", twoHealthy, 208, 3, 4, kDiskKeys, WriteDisk);
    }

    // Raw bytes last, so that tests can put anything anywhere.
    ApplyPatches(record, device);
    return sim;
}

// The parser itself keeps the last of two equal keys and nests as deep as
// the text does; a description is a few levels deep and names each key once.
json ParseChecked(std::string_view text) {
    // Arrays add no set of their own, so back() belongs to the innermost open object when a key
    // arrives. The same key in two sibling objects therefore passes.
    std::vector<std::unordered_set<std::string>> objectKeys;  // of each open object
    const json::parser_callback_t check = [&](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // The outermost value has depth 0, so 16 levels pass and a seventeenth throws.
                // Refusing at the start event ends the parse before the deeper levels are built.
                if (depth >= kMaxDepth) {
                    throw BadDescription("nested more than " + std::to_string(kMaxDepth) +
                                         " levels deep");
                }
                if (event == json::parse_event_t::object_start) {
                    objectKeys.emplace_back();
                }
                break;
            case json::parse_event_t::object_end:
                objectKeys.pop_back();
                break;
            case json::parse_event_t::key: {
                const std::string& key = parsed.get_ref<const std::string&>();
                if (!objectKeys.back().insert(key).second) {
                    throw BadDescription("the key \"" + Shortened(key, 80) +
                                         "\" appears twice in one object");
                }
                break;
            }
            default:
                break;
        }
        return true;
    };
    return json::parse(text, check);
}

// "device 2 "KTR"" for messages: its place in the file, counted from 1,
// and its name when it has one.
std::string DeviceLabel(const json& device, size_t index) {
    std::string label = "device " + std::to_string(index + 1);
    if (device.is_object() && device.contains("name") && device["name"].is_string()) {
        label += " \"" + device["name"].get<std::string>() + "\"";
    }
    return label;
}

}  // namespace

std::vector<AddressBlock> SimDevice::Blocks() const {
    std::vector<AddressBlock> blocks;
    for (Block b :
         {Block::Primary, Block::Adapter0, Block::Adapter1, Block::Adapter2, Block::Adapter3}) {
        const AddressBlock block = record.GetBlock(b);
        // A block with just a hardware address is kept, so callers must expect address 0. Where
        // Adapter0 is a copy of the primary block, both appear.
        if (block.address != 0 || block.macAddress != protocol::MacAddress{}) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

std::optional<uint32_t> ParseDotted(std::string_view text) {
    in_addr parsed{};
    // inet_pton needs a terminating zero, which a string_view does not promise. It wants all four
    // decimal parts, so "10.1" is refused.
    const std::string copy(text);
    if (inet_pton(AF_INET, copy.c_str(), &parsed) != 1) {
        return std::nullopt;
    }
    return ntohl(parsed.s_addr);
}

std::optional<std::vector<SimDevice>> LoadDevices(std::string_view text, std::string* error) {
    try {
        const json file = ParseChecked(text);
        if (!file.is_array() && !(file.is_object() && file.contains("devices"))) {
            throw BadDescription("the file must hold {\"devices\": [...]} or a list of devices");
        }
        if (file.is_object() && file.size() > 1) {
            for (const auto& [key, value] : file.items()) {
                if (key != "devices") {
                    throw BadDescription("unknown key \"" + key + "\" beside \"devices\"");
                }
            }
        }
        const json& list = file.is_array() ? file : file["devices"];
        if (!list.is_array()) {
            throw BadDescription("\"devices\" must be a list, not " + Quoted(list));
        }
        std::vector<SimDevice> devices;
        devices.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // The inner try adds the label, as in: device 2 "KTR": primary.mask is not an IPv4
            // address: 1.2.3. Catching std::exception covers errors from the JSON library as well
            // as BadDescription.
            try {
                devices.push_back(ReadDevice(list[i], i));
            } catch (const std::exception& e) {
                throw BadDescription(DeviceLabel(list[i], i) + ": " + e.what());
            }
        }
        // An empty list gives an empty vector, not nullopt, and `error` is left untouched on
        // success.
        return devices;
    } catch (const std::exception& e) {
        // The parser's own messages quote the token at fault whole.
        if (error != nullptr) {
            *error = Shortened(e.what(), 300);
        }
        return std::nullopt;
    }
}

}  // namespace norvane::nas_sim

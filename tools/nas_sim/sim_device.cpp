#include "tools/nas_sim/sim_device.h"

#include <arpa/inet.h>

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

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

constexpr std::array<std::string_view, 22> kDeviceKeys = {
    "kind",          "name",      "nameHex",   "address",   "mask",
    "gateway",       "dhcpCheck", "mac",       "primary",   "adapters",
    "flags",         "volumes",   "disks",     "arrays",    "osCode",
    "version",       "webUiPort", "webUiPath", "workgroup", "ravarOdorUrlTail",
    "duvaviUrlTail", "patch"};
constexpr std::array<std::string_view, 5> kBlockKeys = {"address", "mask", "gateway", "dhcpCheck",
                                                        "mac"};

template <size_t N>
bool Contains(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (std::string_view k : keys) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

void CheckKeys(const json& object, std::string_view what, bool block) {
    if (!object.is_object()) {
        throw BadDescription(std::string(what) + " must be an object");
    }
    for (const auto& [key, value] : object.items()) {
        const bool known = block ? Contains(kBlockKeys, key) : Contains(kDeviceKeys, key);
        if (!known) {
            throw BadDescription(std::string(what) + ": unknown key \"" + key + "\"");
        }
    }
}

uint32_t Address(const json& value, std::string_view what) {
    const std::optional<uint32_t> parsed = ParseDotted(value.get<std::string>());
    if (!parsed) {
        throw BadDescription(std::string(what) +
                             ": not an IPv4 address: " + value.get<std::string>());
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
std::string HexBytes(std::string_view text, std::string_view what) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text[i] == ':' || text[i] == '-') {
            ++i;
            continue;
        }
        const int hi = HexDigit(text[i]);
        const int lo = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        if (hi < 0 || lo < 0) {
            throw BadDescription(std::string(what) + ": bad hex bytes: " + std::string(text));
        }
        out.push_back(static_cast<char>(hi << 4 | lo));
        i += 2;
    }
    return out;
}

protocol::MacAddress Mac(const json& value) {
    const std::string bytes = HexBytes(value.get<std::string>(), "mac");
    if (bytes.size() != 6) {
        throw BadDescription("mac must have 6 bytes: " + value.get<std::string>());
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

AddressBlock ReadBlock(const json& object, std::string_view what, size_t index) {
    CheckKeys(object, what, true);
    AddressBlock block;
    if (object.contains("address")) {
        block.address = Address(object["address"], what);
    }
    block.subnetMask = object.contains("mask") ? Address(object["mask"], what) : 0xFFFFFF00u;
    if (object.contains("gateway")) {
        block.gateway = Address(object["gateway"], what);
    }
    block.dhcpCheck = object.value("dhcpCheck", 0);
    block.macAddress =
        object.contains("mac") ? Mac(object["mac"]) : DefaultMac(block.address, index);
    return block;
}

uint32_t ReadFlags(const json& value) {
    if (value.is_number_unsigned()) {
        return value.get<uint32_t>();
    }
    if (!value.is_array()) {
        throw BadDescription("flags must be a number or a list of flag names");
    }
    uint32_t flags = 0;
    for (const json& name : value) {
        std::string_view text = name.get_ref<const std::string&>();
        if (text.starts_with("Flag")) {
            text.remove_prefix(4);
        }
        bool found = false;
        for (const auto& [flagName, bit] : kFlagNames) {
            if (flagName == text) {
                flags |= bit;
                found = true;
            }
        }
        if (!found) {
            throw BadDescription("unknown flag: " + name.get<std::string>());
        }
    }
    return flags;
}

uint32_t DefaultFlags(uint32_t kind) {
    uint32_t flags = protocol::FlagExtendedStatus | protocol::FlagDeviceCall;
    if (kind == 3) {
        flags |= protocol::FlagAdapters12;
    }
    return flags;
}

uint32_t DefaultOsCode(uint32_t kind) {
    return kind == 2 ? 513 : 20;
}

void SetText(DeviceRecord& record, protocol::TextField field, const json& device, const char* key,
             std::string_view fallback) {
    const std::string utf8 =
        device.contains(key) ? device[key].get<std::string>() : std::string(fallback);
    record.SetRawText(field, protocol::Utf8ToCp932(utf8));
}

// Entries of `size` bytes from `offset`: each a list of byte-sized fields.
void SetEntries(DeviceRecord& record, const json& list, uint32_t offset, uint32_t size,
                size_t maxEntries, std::string_view what, void (*write)(uint8_t*, const json&)) {
    if (!list.is_array() || list.size() > maxEntries) {
        throw BadDescription(std::string(what) + " must be a list of at most " +
                             std::to_string(maxEntries) + " entries");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        write(record.MutableImage().data() + offset + size * i, list[i]);
    }
}

void WriteVolume(uint8_t* p, const json& v) {
    const std::string drive = v.value("drive", std::string());
    p[0] = drive.empty() ? 0 : static_cast<uint8_t>(drive[0]);
    p[1] = v.value<uint8_t>("free", 0);
}

void WriteDisk(uint8_t* p, const json& v) {
    p[0] = v.value<uint8_t>("state", 0);
    p[2] = v.value<uint8_t>("progress", 0);
}

void WriteArray(uint8_t* p, const json& v) {
    p[0] = v.value<uint8_t>("state", 0);
    const uint16_t failed = v.value<uint16_t>("failedDisks", 0);
    p[1] = static_cast<uint8_t>(failed);
    p[2] = static_cast<uint8_t>(failed >> 8);
}

SimDevice ReadDevice(const json& device, size_t index) {
    CheckKeys(device, "device " + std::to_string(index), false);
    SimDevice sim;
    sim.kind = device.value("kind", 1u);
    if (sim.kind < 1 || sim.kind > 3) {
        throw BadDescription("device " + std::to_string(index) + ": kind must be 1, 2 or 3");
    }
    DeviceRecord& record = sim.record;

    json primary = device.value("primary", json::object());
    for (const char* key : {"address", "mask", "gateway", "dhcpCheck", "mac"}) {
        if (device.contains(key)) {
            primary[key] = device[key];
        }
    }
    const AddressBlock primaryBlock = ReadBlock(primary, "primary", index);
    record.SetBlock(Block::Primary, primaryBlock);

    if (device.contains("adapters")) {
        const json& adapters = device["adapters"];
        if (!adapters.is_array() || adapters.size() > 4) {
            throw BadDescription("adapters must be a list of at most 4 blocks");
        }
        for (size_t i = 0; i < adapters.size(); ++i) {
            record.SetBlock(static_cast<Block>(1 + i), ReadBlock(adapters[i], "adapter", index));
        }
    } else if (sim.kind != 1) {
        // Kinds 2 and 3 are keyed or shown by their first adapter.
        record.SetBlock(Block::Adapter0, primaryBlock);
    }

    uint32_t flags = device.contains("flags") ? ReadFlags(device["flags"]) : DefaultFlags(sim.kind);
    if (sim.kind == 2) {
        flags |= protocol::FlagKind2Layout;
    } else if (sim.kind == 3) {
        flags &= ~uint32_t{protocol::FlagKind2Layout};
    }
    record.SetFlags(flags);
    record.SetOsCode(device.value("osCode", DefaultOsCode(sim.kind)));
    record.SetWebUiPort(device.value("webUiPort", -1));

    SetText(record, protocol::kHostName, device, "name", "NAS-" + std::to_string(index + 1));
    if (device.contains("nameHex")) {
        record.SetRawText(protocol::kHostName,
                          HexBytes(device["nameHex"].get<std::string>(), "nameHex"));
    }
    SetText(record, protocol::kWorkgroup, device, "workgroup", "WORKGROUP");
    SetText(record, protocol::kVersionText, device, "version", "");
    SetText(record, protocol::kWebUiPath, device, "webUiPath", "");
    SetText(record, protocol::kRavarOdorUrlTail, device, "ravarOdorUrlTail", "");
    SetText(record, protocol::kDuvaviUrlTail, device, "duvaviUrlTail", "");

    SetEntries(record, device.value("volumes", json::parse(R"([{"drive":"C","free":50}])")), 200, 2,
               4, "volumes", WriteVolume);
    if (sim.kind == 3) {
        SetEntries(record, device.value("arrays", json::parse(R"([{"state":1},{"state":1}])")), 208,
                   3, 2, "arrays", WriteArray);
    } else {
        SetEntries(record, device.value("disks", json::parse(R"([{"state":1},{"state":1}])")), 208,
                   3, 4, "disks", WriteDisk);
    }

    // Raw bytes last, so that tests can put anything anywhere.
    for (const json& patch : device.value("patch", json::array())) {
        const uint32_t offset = patch.at("offset").get<uint32_t>();
        const std::string bytes = HexBytes(patch.at("hex").get<std::string>(), "patch");
        if (offset > DeviceRecord::kSize || bytes.size() > DeviceRecord::kSize - offset) {
            throw BadDescription("patch beyond the record");
        }
        for (size_t i = 0; i < bytes.size(); ++i) {
            record.MutableImage()[offset + i] = static_cast<uint8_t>(bytes[i]);
        }
    }
    return sim;
}

}  // namespace

std::vector<AddressBlock> SimDevice::Blocks() const {
    std::vector<AddressBlock> blocks;
    for (Block b :
         {Block::Primary, Block::Adapter0, Block::Adapter1, Block::Adapter2, Block::Adapter3}) {
        const AddressBlock block = record.GetBlock(b);
        if (block.address != 0 || block.macAddress != protocol::MacAddress{}) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

std::optional<uint32_t> ParseDotted(std::string_view text) {
    in_addr parsed{};
    const std::string copy(text);
    if (inet_pton(AF_INET, copy.c_str(), &parsed) != 1) {
        return std::nullopt;
    }
    return ntohl(parsed.s_addr);
}

std::optional<std::vector<SimDevice>> LoadDevices(std::string_view text, std::string* error) {
    try {
        const json file = json::parse(text);
        const json& list = file.is_array() ? file : file.at("devices");
        if (!list.is_array()) {
            throw BadDescription("\"devices\" must be a list");
        }
        std::vector<SimDevice> devices;
        devices.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            devices.push_back(ReadDevice(list[i], i));
        }
        return devices;
    } catch (const std::exception& e) {
        if (error != nullptr) {
            *error = e.what();
        }
        return std::nullopt;
    }
}

}  // namespace norvane::nas_sim

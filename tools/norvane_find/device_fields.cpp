#include "tools/norvane_find/device_fields.h"

#include <cstdio>
#include <string>

#include "address/device_address_choice.h"
#include "app/device_rows.h"
#include "app/management_urls.h"

namespace norvane::find {

namespace {

using nlohmann::ordered_json;
using protocol::Block;
using protocol::DeviceRecord;

// Indexed by DeviceFields: packet kind 1 takes the first name, any other kind the second.
constexpr const char* kPacketFamilies[] = {"Quintor Default Packet ID", "TORVEX Default Packet ID"};

struct BlockSpec {
    Block block;
    const char* name;
    uint32_t presenceFlag;  // 0: always present
    uint32_t dhcpFlag;
    bool maskRead;
    bool gatewayRead;
};
// The row order is the order of the output. Names count from 1 while the enum counts from 0, so
// Adapter0 appears as "adapter1". Where maskRead or gatewayRead is false, the field is null
// whatever the record holds.
constexpr BlockSpec kBlocks[] = {
    {Block::Primary, "primary", 0, protocol::FlagPrimaryDhcp, true, true},
    {Block::Adapter0, "adapter1", protocol::FlagAdapters12, protocol::FlagAdapter1Dhcp, true,
     false},
    {Block::Adapter1, "adapter2", protocol::FlagAdapters12, protocol::FlagAdapter2Dhcp, true,
     false},
    {Block::Adapter2, "adapter3", protocol::FlagAdapters34, protocol::FlagAdapter3Dhcp, false,
     false},
    {Block::Adapter3, "adapter4", protocol::FlagAdapters34, protocol::FlagAdapter4Dhcp, false,
     false},
};

ordered_json AddressOrNull(uint32_t value) {
    return value == 0 ? ordered_json() : ordered_json(protocol::DottedAddress(value));
}

ordered_json AddressBlockFields(const DeviceRecord& record, uint32_t recordKind,
                                const BlockSpec& spec) {
    const protocol::AddressBlock block = record.GetBlock(spec.block);
    const uint32_t flags = record.flags();
    const bool zeroMac = block.macAddress == protocol::MacAddress{};
    // A braced list of pairs that each start with a string becomes a JSON object. "present" only
    // reports the flag, so a block can be present and still have a null address.
    return {
        {"block", spec.name},
        {"present", spec.presenceFlag == 0 || (flags & spec.presenceFlag) != 0},
        {"address", AddressOrNull(block.address)},
        {"mask", spec.maskRead ? AddressOrNull(block.subnetMask) : ordered_json()},
        {"gateway", spec.gatewayRead ? AddressOrNull(block.gateway) : ordered_json()},
        {"dhcp", (flags & spec.dhcpFlag) != 0},
        {"usable", record.IsAddressUsable(recordKind, spec.block)},
        {"hardwareAddress", zeroMac ? ordered_json() : ordered_json(record.MacText(spec.block))},
    };
}

// The blocks the row shows: primary alone, or the four adapters.
ordered_json AddressBlocks(const DeviceRecord& record, uint32_t recordKind) {
    const bool adapterLayout = recordKind == protocol::kRecordTorvexArrays ||
                               (record.flags() & protocol::FlagAdapters12) != 0;
    ordered_json blocks = ordered_json::array();
    for (const BlockSpec& spec : kBlocks) {
        if ((spec.block == Block::Primary) != adapterLayout) {
            blocks.push_back(AddressBlockFields(record, recordKind, spec));
        }
    }
    return blocks;
}

// Each status has two codes, the second 16 times the first: 1 and 16, 4 and 64, 9 and 144. The
// byte is compared as a whole, so a mix such as 3 is unknown.
const char* DiskStatus(uint8_t state) {
    switch (state) {
        case 1:
        case 16:
            return "ok";
        case 2:
        case 32:
            return "error";
        case 4:
        case 64:
            return "rebuilding";
        case 8:
        case 128:
            return "waiting";
        case 9:
        case 144:
            return "attention";
        default:
            return "unknown";
    }
}

// Arrays use only the low codes; 9 or 16, known for a disk, are unknown here.
const char* ArrayStatus(uint8_t state) {
    switch (state) {
        case 1:
            return "ok";
        case 2:
            return "error";
        case 4:
            return "rebuilding";
        case 8:
            return "waiting";
        default:
            return "unknown";
    }
}

// Disks with a state (kinds 1 and 2).
ordered_json Disks(const DeviceRecord& record) {
    ordered_json disks = ordered_json::array();
    for (int j = 0; j < 4; ++j) {
        const protocol::DiskEntry disk = record.Disk(j);
        // Skipped slots leave gaps in the numbering: with states 1, 0, 1, 0 the entries are disks
        // 0 and 2.
        if (disk.state == 0) {
            continue;
        }
        ordered_json entry = {
            {"disk", j}, {"state", disk.state}, {"status", DiskStatus(disk.state)}};
        // Progress is given for state 64 only; state 4 also reads "rebuilding" but carries no
        // progress.
        if (disk.state == 64) {
            entry["progress"] = disk.progress;
        }
        disks.push_back(entry);
    }
    return disks;
}

// The two arrays of kind 3, with the numbers of their failed disks.
ordered_json Arrays(const DeviceRecord& record) {
    ordered_json arrays = ordered_json::array();
    for (int i = 0; i < 2; ++i) {
        const protocol::ArrayEntry array = record.Array(i);
        ordered_json failed = ordered_json::array();
        for (int bit = 0; bit < 12; ++bit) {
            // Bit n stands for disk n, so a failedDisks of 5 gives [0, 2]. Bits from 12 up are
            // ignored.
            if (array.failedDisks & (1u << bit)) {
                failed.push_back(bit);
            }
        }
        arrays.push_back({{"array", i},
                          {"state", array.state},
                          {"status", ArrayStatus(array.state)},
                          {"failedDisks", failed}});
    }
    return arrays;
}

ordered_json Volumes(const DeviceRecord& record) {
    ordered_json volumes = ordered_json::array();
    for (int i = 0; i < 4; ++i) {
        const protocol::VolumeEntry volume = record.Volume(i);
        // A zero letter marks an unused slot; it would otherwise become a string holding a NUL
        // character.
        if (volume.driveLetter != 0) {
            volumes.push_back({{"drive", std::string(1, static_cast<char>(volume.driveLetter))},
                               {"freePercent", volume.freePercent}});
        }
    }
    return volumes;
}

// 00-90-FE-0A-1B-2C, also when all zero.
std::string HardwareAddressText(const protocol::MacAddress& mac) {
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return text;
}

ordered_json UrlOrNull(const std::optional<std::string>& url) {
    return url ? ordered_json(*url) : ordered_json();
}

}  // namespace

ordered_json DeviceFields(const DeviceRecord& listed, const protocol::ListRowRef& ref,
                          const net::CNetInfo& netInfo) {
    const uint32_t kind = ref.recordKind;
    const uint32_t flags = listed.flags();
    const bool status = (flags & protocol::FlagExtendedStatus) != 0;
    ordered_json fields = {
        {"name", listed.Text(protocol::kHostName)},
        {"workgroup", listed.Text(protocol::kWorkgroup)},
        {"kind", kind},
        {"packetFamily", kPacketFamilies[ref.packetIdKind == 1 ? 0 : 1]},
        {"key", HardwareAddressText(listed.TableKey(kind))},
        {"addresses", AddressBlocks(listed, kind)},
        {"osCode", listed.osCode()},
        {"osVersion", listed.OsText(kind)},
        {"statusReported", status},
        {"raid", listed.RaidText(kind)},
    };
    if (kind == 3) {
        fields["arrays"] = status ? Arrays(listed) : ordered_json();
    } else {
        fields["disks"] = status ? Disks(listed) : ordered_json();
    }
    fields["volumes"] = status ? Volumes(listed) : ordered_json();

    // The choice may follow an adapter's hardware address: on a copy.
    DeviceRecord record = listed;
    const address::AddressChoice choice = address::ChooseDeviceAddress(netInfo, kind, record);
    fields["actionAddress"] = AddressOrNull(choice.address);
    fields["reachable"] = choice.address != 0 && choice.OnAdapterNetwork();
    const app::ManagementUrls urls =
        choice.address == 0
            ? app::ManagementUrls{}
            : app::BuildManagementUrls(kind, record, protocol::DottedAddress(choice.address));
    fields["webUi"] = UrlOrNull(urls.webUi);
    fields["ravarOdor"] = UrlOrNull(urls.ravarOdor);
    fields["duvavi"] = UrlOrNull(urls.duvavi);
    fields["remoteDesktop"] = (flags & protocol::FlagRemoteDesktop) != 0;
    fields["deviceCall"] = (flags & protocol::FlagDeviceCall) != 0;
    return fields;
}

ordered_json DeviceObject(const DeviceRecord& record, const protocol::ListRowRef& ref,
                          const net::CNetInfo& netInfo) {
    return {{"packetIdKind", ref.packetIdKind},
            {"recordKind", ref.recordKind},
            {"cells", app::CellsOf(record, ref.recordKind)},
            {"fields", DeviceFields(record, ref, netInfo)}};
}

std::string JsonText(const ordered_json& value) {
    const std::string dumped = value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    // The writer escapes C0 only. DEL and C1 (UTF-8 C2 80 to C2 9F) can only
    // stand inside strings here, where their escapes mean the same.
    std::string text;
    text.reserve(dumped.size());
    for (size_t i = 0; i < dumped.size(); ++i) {
        const auto b = static_cast<unsigned char>(dumped[i]);
        const auto next = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0;
        if (b == 0x7F) {
            text += "\\u007f";
        } else if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", next);
            text += escape;
            ++i;
        } else {
            text += dumped[i];
        }
    }
    return text;
}

}  // namespace norvane::find

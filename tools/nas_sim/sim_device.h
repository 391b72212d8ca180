#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/device_record.h"
#include "protocol/host_conf_packet.h"

namespace norvane::nas_sim {

// One simulated appliance: the record it reports and the family it speaks.
struct SimDevice {
    uint32_t kind = 1;  // the RecordKind it reports: 1, 2 or 3
    protocol::DeviceRecord record;

    uint32_t PacketIdKind() const {
        return kind == protocol::kRecordQuintor ? protocol::kPacketIdQuintor
                                                : protocol::kPacketIdTorvex;
    }
    // Its non-zero addresses and hardware addresses, primary first.
    std::vector<protocol::AddressBlock> Blocks() const;
};

// Reads a description file (JSON, see README.md). On failure returns nothing
// and says why in `error`.
std::optional<std::vector<SimDevice>> LoadDevices(std::string_view json, std::string* error);

// "a.b.c.d" to a host-order value; nothing when it does not parse.
std::optional<uint32_t> ParseDotted(std::string_view text);

}  // namespace norvane::nas_sim

#pragma once

#include <cstdint>

namespace norvane::protocol {

// Where the record behind one row of the device list lies.
struct ListRowRef {
    uint32_t packetIdKind = 0;
    uint32_t recordKind = 0;
    uint32_t index = 0;
    bool operator==(const ListRowRef&) const = default;
};

}  // namespace norvane::protocol

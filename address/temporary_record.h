#pragma once

#include <cstdint>

#include "protocol/device_record.h"

namespace norvane::address {

// The record edits of a temporary address, shared by the window and the
// command-line finder.

// Where the kinds differ: a kind-2 appliance with its first two adapters
// reported is known by adapters[0]'s hardware address, which then stands in
// primary. Does nothing for the other kinds.
void FollowAdapterHardwareAddress(uint32_t recordKind, protocol::DeviceRecord& record);

// The set-address request's content: primary gets the address, mask and
// gateway and loses its DHCP flag; the other blocks stay.
void WriteTemporaryAddress(protocol::DeviceRecord& record, uint32_t address, uint32_t mask,
                           uint32_t gateway);

}  // namespace norvane::address

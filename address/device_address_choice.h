#pragma once

#include <cstdint>

#include "net/net_info.h"
#include "protocol/device_record.h"

namespace norvane::address {

// The appliance's address an action would use, the network that address
// needs (0 when its block is not usable) and the local adapter to reach it
// by; no adapter when this computer has none with an address.
struct AddressChoice {
    uint32_t address = 0;
    uint32_t network = 0;
    const net::AdapterInfo* adapter = nullptr;

    // True when the adapter is on the needed network: the action goes on
    // without asking for a temporary address.
    bool OnAdapterNetwork() const;
};

// The choice of the temporary address flow before it asks anything, for a
// record listed under `recordKind`. A kind-2 record with its first two
// adapters gets adapters[0]'s hardware address in primary. The adapter is
// valid while `netInfo` lives.
AddressChoice ChooseDeviceAddress(const net::CNetInfo& netInfo, uint32_t recordKind,
                                  protocol::DeviceRecord& record);

}  // namespace norvane::address

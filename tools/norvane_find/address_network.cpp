#include "tools/norvane_find/address_network.h"

#include <bit>

#include "protocol/device_record.h"

namespace norvane::find {

std::string NetworkText(uint32_t address, uint32_t mask) {
    return protocol::DottedAddress(address & mask) + "/" + std::to_string(std::popcount(mask));
}

std::string RefuseAddressSearch(int mode, uint32_t address, uint32_t mask,
                                const std::vector<net::LocalInterface>& interfaces) {
    const std::string network = NetworkText(address, mask);
    bool local = false;
    for (const net::LocalInterface& entry : interfaces) {
        // Two networks meet when one holds the other: compare under the
        // shorter mask.
        const uint32_t shorter = entry.mask & mask;
        local = local || (entry.up && entry.address != 0 &&
                          (entry.address & shorter) == (address & shorter));
    }
    if (!local) {
        return "no local interface on " + network;
    }
    // A /31 or /32 network has no network or broadcast address of its own.
    if (mode == 2 && ~mask > 1) {
        const std::string dotted = protocol::DottedAddress(address);
        if ((address & ~mask) == 0) {
            return dotted + " is the address of the network " + network + " itself, not of a host";
        }
        if ((address & ~mask) == ~mask) {
            return dotted + " is the broadcast address of " + network + ", not of a host";
        }
    }
    return {};
}

}  // namespace norvane::find

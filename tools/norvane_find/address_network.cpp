#include "tools/norvane_find/address_network.h"

#include "address/address_refusal.h"

namespace norvane::find {

std::vector<net::LocalNetwork> UpNetworks(const std::vector<net::LocalInterface>& interfaces) {
    std::vector<net::LocalNetwork> networks;
    for (const net::LocalInterface& entry : interfaces) {
        if (entry.up && entry.address != 0) {
            networks.push_back({entry.address, entry.mask});
        }
    }
    return networks;
}

std::string RefuseAddressSearch(int mode, uint32_t address, uint32_t mask,
                                const std::vector<net::LocalInterface>& interfaces) {
    const std::vector<net::LocalNetwork> networks = UpNetworks(interfaces);
    return mode == 1 ? address::RefuseAddressSearch(address, mask, networks)
                     : address::RefuseAddressCheck(address, mask, networks);
}

}  // namespace norvane::find

#include "address/address_refusal.h"

#include <algorithm>

#include "protocol/device_record.h"

namespace norvane::address {

namespace {

using net::LocalNetwork;
using net::NetworkText;
using protocol::DottedAddress;

bool IsContiguous(uint32_t mask) {
    return (~mask & (~mask + 1)) == 0;
}

// A /31 or /32 network has neither a network address nor a broadcast
// address of its own.
bool HasHostPart(uint32_t mask) {
    return ~mask > 1;
}

// Why `address` is not a host of the network under `mask`, if it is not.
std::string RefuseNetworkEnds(uint32_t address, uint32_t mask, const std::string& what) {
    if (!HasHostPart(mask)) {
        return {};
    }
    const std::string network = NetworkText(address, mask);
    if ((address & ~mask) == 0) {
        return what + DottedAddress(address) + " is the address of the network " + network +
               " itself, not of a host";
    }
    if ((address & ~mask) == ~mask) {
        return what + DottedAddress(address) + " is the broadcast address of " + network +
               ", not of a host";
    }
    return {};
}

const LocalNetwork* NetworkHolding(uint32_t address, const std::vector<LocalNetwork>& networks) {
    const auto it = std::ranges::find_if(
        networks, [address](const LocalNetwork& n) { return net::IsOnNetwork(address, n); });
    return it == networks.end() ? nullptr : &*it;
}

// A local network inside the network of address/mask, as a wider mask has.
const LocalNetwork* NetworkInside(uint32_t address, uint32_t mask,
                                  const std::vector<LocalNetwork>& networks) {
    const auto it = std::ranges::find_if(networks, [&](const LocalNetwork& n) {
        return n.address != 0 && (n.address & mask) == (address & mask);
    });
    return it == networks.end() ? nullptr : &*it;
}

// Why address/mask is on no local network: none holds the address under
// its own mask.
std::string NotLocal(uint32_t address, uint32_t mask, const std::vector<LocalNetwork>& networks) {
    const std::string network = NetworkText(address, mask);
    const LocalNetwork* inside = NetworkInside(address, mask, networks);
    if (inside == nullptr) {
        return "no local interface on " + network;
    }
    return DottedAddress(address) + " is not on the local network " +
           NetworkText(inside->address, inside->mask) + ": the mask of " + network +
           " reaches beyond it";
}

}  // namespace

std::string RefuseMask(uint32_t mask) {
    if (mask == 0) {
        return "the mask 0.0.0.0 (/0) leaves no network";
    }
    if (!IsContiguous(mask)) {
        return "the mask " + DottedAddress(mask) +
               " is not contiguous: its one bits must come first";
    }
    return {};
}

std::string RefuseAddressSearch(uint32_t address, uint32_t mask,
                                const std::vector<LocalNetwork>& networks) {
    if (std::string refusal = RefuseMask(mask); !refusal.empty()) {
        return refusal;
    }
    const std::string network = NetworkText(address, mask);
    // Within a local network means under its mask, however wide the one given.
    const bool within = std::ranges::any_of(networks, [&](const LocalNetwork& n) {
        return net::IsOnNetwork(address, n) && (mask & n.mask) == n.mask;
    });
    if (!within) {
        const LocalNetwork* inside = NetworkInside(address, mask, networks);
        return inside == nullptr ? "no local interface on " + network
                                 : network + " reaches beyond the local network " +
                                       NetworkText(inside->address, inside->mask) +
                                       ": the search would probe addresses behind a router";
    }
    // The search leaves out the network's first host and its broadcast address.
    if (~mask < 3) {
        return network +
               " has no address to search: the search leaves out a network's first "
               "address and its last";
    }
    return {};
}

std::string RefuseAddressCheck(uint32_t address, uint32_t mask,
                               const std::vector<LocalNetwork>& networks) {
    if (address == 0) {
        return net::ActionAddressText(net::ActionAddress::kUnspecified, address, networks);
    }
    if (std::string refusal = RefuseMask(mask); !refusal.empty()) {
        return refusal;
    }
    if (std::string refusal = RefuseNetworkEnds(address, mask, ""); !refusal.empty()) {
        return refusal;
    }
    if (const net::ActionAddress use = net::ClassifyActionAddress(address, networks);
        use != net::ActionAddress::kUsable) {
        return net::ActionAddressText(use, address, networks);
    }
    const LocalNetwork* local = NetworkHolding(address, networks);
    if (local == nullptr) {
        return NotLocal(address, mask, networks);
    }
    return RefuseNetworkEnds(address, local->mask, "");
}

std::string RefuseApplianceAddress(uint32_t address, uint32_t mask, uint32_t gateway,
                                   const std::vector<LocalNetwork>& networks) {
    if (std::string refusal = RefuseAddressCheck(address, mask, networks); !refusal.empty()) {
        return refusal;
    }
    if (gateway == 0) {
        return {};
    }
    const std::string dotted = DottedAddress(gateway);
    if (gateway == address) {
        return "the gateway " + dotted + " is the address itself";
    }
    if ((gateway & mask) != (address & mask)) {
        return "the gateway " + dotted + " is outside the network " + NetworkText(address, mask);
    }
    return RefuseNetworkEnds(gateway, mask, "the gateway ");
}

}  // namespace norvane::address

#include "net/usable_address.h"

#include <bit>
#include <cstdio>

#include "net/net_info.h"

namespace norvane::net {

namespace {

constexpr uint32_t kLimitedBroadcast = 0xFFFFFFFF;
constexpr uint32_t kMulticastMask = 0xF0000000;
constexpr uint32_t kMulticastNetwork = 0xE0000000;
constexpr uint32_t kLoopbackMask = 0xFF000000;
constexpr uint32_t kLoopbackNetwork = 0x7F000000;

std::string Dotted(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", value >> 24, value >> 16 & 0xFF,
                  value >> 8 & 0xFF, value & 0xFF);
    return text;
}

// A mask text of all ones means /32; ParseAddress reads it as unreadable.
uint32_t MaskValue(const std::string& text) {
    if (text == "255.255.255.255") {
        return kLimitedBroadcast;
    }
    uint32_t value = 0;
    CNetInfo::ParseAddress(text.c_str(), &value);
    return value;
}

// A /31 or /32 network has no broadcast address of its own.
bool HasBroadcast(uint32_t mask) {
    return ~mask > 1;
}

const LocalNetwork* BroadcastOf(uint32_t address, const std::vector<LocalNetwork>& networks) {
    for (const LocalNetwork& network : networks) {
        if (network.address != 0 && HasBroadcast(network.mask) &&
            address == ((network.address & network.mask) | ~network.mask)) {
            return &network;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<LocalNetwork> LocalNetworksOf(const std::vector<AdapterFacts>& adapters) {
    std::vector<LocalNetwork> networks;
    for (const AdapterFacts& adapter : adapters) {
        for (const AdapterFacts::Address& entry : adapter.addresses) {
            LocalNetwork network;
            if (CNetInfo::ParseAddress(entry.address.c_str(), &network.address) != 0) {
                network.mask = MaskValue(entry.mask);
                networks.push_back(network);
            }
        }
    }
    return networks;
}

ActionAddress ClassifyActionAddress(uint32_t address, const std::vector<LocalNetwork>& networks) {
    if (address == 0) {
        return ActionAddress::kUnspecified;
    }
    if (address == kLimitedBroadcast) {
        return ActionAddress::kLimitedBroadcast;
    }
    if ((address & kMulticastMask) == kMulticastNetwork) {
        return ActionAddress::kMulticast;
    }
    if ((address & kLoopbackMask) == kLoopbackNetwork) {
        return ActionAddress::kLoopback;
    }
    for (const LocalNetwork& network : networks) {
        if (network.address == address) {
            return ActionAddress::kOwnAddress;
        }
    }
    if (BroadcastOf(address, networks) != nullptr) {
        return ActionAddress::kDirectedBroadcast;
    }
    return ActionAddress::kUsable;
}

ActionAddress ClassifyActionAddress(uint32_t address, const std::vector<AdapterFacts>& adapters) {
    return ClassifyActionAddress(address, LocalNetworksOf(adapters));
}

std::string ActionAddressText(ActionAddress use, uint32_t address,
                              const std::vector<LocalNetwork>& networks) {
    const std::string dotted = Dotted(address);
    switch (use) {
        case ActionAddress::kUsable:
            return {};
        case ActionAddress::kUnspecified:
            return "0.0.0.0 is no host's address";
        case ActionAddress::kLimitedBroadcast:
            return dotted + " is the broadcast address of every network, not of a host";
        case ActionAddress::kMulticast:
            return dotted + " is a multicast address, not a host's";
        case ActionAddress::kLoopback:
            return dotted + " is a loopback address of this computer";
        case ActionAddress::kOwnAddress:
            return dotted + " is an address of this computer";
        case ActionAddress::kDirectedBroadcast: {
            const LocalNetwork* network = BroadcastOf(address, networks);
            return dotted + " is the broadcast address of the local network " +
                   (network != nullptr ? NetworkText(network->address, network->mask)
                                       : std::string("here")) +
                   ", not of a host";
        }
    }
    return {};
}

std::string RefuseActionAddress(uint32_t address, NetInfoSource& source) {
    const std::vector<LocalNetwork> networks = LocalNetworksOf(source.Adapters());
    return ActionAddressText(ClassifyActionAddress(address, networks), address, networks);
}

bool IsOnNetwork(uint32_t address, const LocalNetwork& network) {
    return network.address != 0 && (address & network.mask) == (network.address & network.mask);
}

std::string NetworkText(uint32_t address, uint32_t mask) {
    return Dotted(address & mask) + "/" + std::to_string(std::popcount(mask));
}

}  // namespace norvane::net

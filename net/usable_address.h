#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/adapter_source.h"

namespace norvane::net {

// One IPv4 network of this computer: an address of an interface and its
// mask, host order.
struct LocalNetwork {
    uint32_t address = 0;
    uint32_t mask = 0;
};

// Every address of every adapter, with its mask.
std::vector<LocalNetwork> LocalNetworksOf(const std::vector<AdapterFacts>& adapters);

// Why an address may not be the target of an action on an appliance.
enum class ActionAddress {
    kUsable,
    kUnspecified,        // 0.0.0.0
    kLimitedBroadcast,   // 255.255.255.255
    kMulticast,          // 224.0.0.0/4
    kLoopback,           // 127.0.0.0/8
    kDirectedBroadcast,  // the broadcast address of a local network
    kOwnAddress,         // an address of this computer
};

// What `address` (host order) is among `networks`: only a unicast address
// of another host is usable.
ActionAddress ClassifyActionAddress(uint32_t address, const std::vector<LocalNetwork>& networks);
ActionAddress ClassifyActionAddress(uint32_t address, const std::vector<AdapterFacts>& adapters);

// The reason in words ("10.1.0.255 is the broadcast address of the local
// network 10.1.0.0/24"); empty for kUsable.
std::string ActionAddressText(ActionAddress use, uint32_t address,
                              const std::vector<LocalNetwork>& networks);

// The refusal for an action on `address` with the adapters of `source`,
// empty when the address is usable.
std::string RefuseActionAddress(uint32_t address, NetInfoSource& source = SystemNetInfoSource());

// Whether `address` lies in the network of `network` under that network's
// own mask.
bool IsOnNetwork(uint32_t address, const LocalNetwork& network);

// "10.1.0.0/24": the network of address under a contiguous mask.
std::string NetworkText(uint32_t address, uint32_t mask);

}  // namespace norvane::net

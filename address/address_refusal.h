#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/usable_address.h"

namespace norvane::address {

// The refusals of the address flow, in words; each is empty when the values
// may be used. `networks` are this computer's (net::LocalNetworksOf).

// A mask of 0.0.0.0, or one whose one bits are not contiguous from the top.
std::string RefuseMask(uint32_t mask);

// The free address search in the network of address/mask: it must lie
// within one local network (under that network's own mask, so that no echo
// request leaves by a router) and hold a candidate.
std::string RefuseAddressSearch(uint32_t address, uint32_t mask,
                                const std::vector<net::LocalNetwork>& networks);

// The check of one address, or the address an appliance is to be given: a
// unicast address of another host (net::ClassifyActionAddress), neither the
// network's own address nor its broadcast address, on a local network.
std::string RefuseAddressCheck(uint32_t address, uint32_t mask,
                               const std::vector<net::LocalNetwork>& networks);

// The address, mask and gateway (0: none) of a set-address request: those of
// RefuseAddressCheck, and a gateway that is another host of the address's
// network.
std::string RefuseApplianceAddress(uint32_t address, uint32_t mask, uint32_t gateway,
                                   const std::vector<net::LocalNetwork>& networks);

}  // namespace norvane::address

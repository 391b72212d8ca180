#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/interfaces.h"

namespace norvane::find {

// "192.168.50.0/24": the network of `address` under a contiguous `mask`.
std::string NetworkText(uint32_t address, uint32_t mask);

// Why the free address search of `mode` (1 find, 2 check) cannot run for
// address/mask among `interfaces`, or the empty text when it can: no up
// interface shares the network (echo requests would leave by a default
// route for another network), or, in check mode, the address is the
// network's own or its broadcast address.
std::string RefuseAddressSearch(int mode, uint32_t address, uint32_t mask,
                                const std::vector<net::LocalInterface>& interfaces);

}  // namespace norvane::find

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/interfaces.h"
#include "net/usable_address.h"

namespace norvane::find {

// The networks of the up interfaces among `interfaces`.
std::vector<net::LocalNetwork> UpNetworks(const std::vector<net::LocalInterface>& interfaces);

// Why the free address search of `mode` (1 find, 2 check) cannot run for
// address/mask among `interfaces`, or the empty text when it can
// (address::RefuseAddressSearch, address::RefuseAddressCheck).
std::string RefuseAddressSearch(int mode, uint32_t address, uint32_t mask,
                                const std::vector<net::LocalInterface>& interfaces);

}  // namespace norvane::find

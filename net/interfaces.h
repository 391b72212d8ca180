#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvane::net {

// One IPv4 address of a local interface. Values are host order.
struct LocalInterface {
    std::string name;  // the device, without an address label such as ":1"
    unsigned index = 0;
    uint32_t address = 0;
    uint32_t mask = 0;
    bool up = false;
    bool broadcast = false;
    bool loopback = false;
};

// Every IPv4 address of this computer's interfaces, in the system's order;
// an interface with two addresses appears twice. Empty when the system
// cannot say.
std::vector<LocalInterface> ListInterfaces();

// Whether `address` (host order) belongs to one of this computer's interfaces.
bool IsOwnAddress(uint32_t address);

// The interfaces a limited broadcast should leave by: up, broadcast-capable,
// not loopback, with an IPv4 address; each device once.
std::vector<unsigned> BroadcastInterfaces();

}  // namespace norvane::net

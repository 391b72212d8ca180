#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/nas_sim/sim_device.h"

namespace norvane::nas_sim {

// An IPv4 address held by an interface of the simulator's namespace.
struct LocalAddress {
    int ifindex = 0;
    std::string ifname;
    uint32_t address = 0;
    uint32_t mask = 0;
};

// A datagram as it reached the listening socket.
struct Incoming {
    const uint8_t* bytes = nullptr;
    uint32_t n = 0;
    uint32_t source = 0;
    uint16_t sourcePort = 0;
    uint32_t destination = 0;  // the packet's destination address
    int ifindex = 0;           // the receiving interface
};

// One datagram to send, out of `ifindex`, from `source` (0: the system's
// choice).
struct Outgoing {
    std::vector<uint8_t> bytes;
    uint32_t destination = 0;
    uint16_t port = 0;
    uint32_t source = 0;
    int ifindex = 0;
};

// An applied set-address request: the device's interface address moves.
struct AddressMove {
    int ifindex = 0;
    uint32_t oldAddress = 0;
    uint32_t newAddress = 0;
    uint32_t newMask = 0;
};

// Broken datagrams sent after each reply, for tests of the receiving side.
enum class Extra {
    Garbage,       // bytes with no identifier
    Short,         // a reply whose record lacks its last byte
    Foreign,       // a reply with an identifier of neither family
    Oversize,      // a reply padded beyond 1024 bytes
    WrongCommand,  // a recognised packet with command 3 and a record
};

struct Outcome {
    std::vector<Outgoing> datagrams;
    std::vector<std::string> lines;  // for standard output
    std::vector<AddressMove> moves;
};

// What the simulated appliances do with one received datagram. Devices
// change in place when a set-address request applies to them.
Outcome Respond(std::vector<SimDevice>& devices, const Incoming& in,
                const std::vector<LocalAddress>& local, const std::vector<Extra>& extras);

}  // namespace norvane::nas_sim

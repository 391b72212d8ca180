#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/host_conf_packet.h"
#include "tools/nas_sim/sim_responder.h"

namespace norvane::nas_sim {

struct SimOptions {
    std::string file;
    uint16_t port = protocol::kAppliancePort;
    bool moveInterface = false;
    bool allowHostNetwork = false;
    bool help = false;
    std::vector<Extra> extras;
};

// Reads the command line (without the program name). On failure returns
// false and says why in `error`.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* options, std::string* error);

extern const char* const kSimUsage;

// Whether the two paths name the same file: for /proc/self/ns/net and
// /proc/1/ns/net, the same network namespace. Nothing, with the reason in
// `error`, when either cannot be read.
std::optional<bool> SameFile(const char* a, const char* b, std::string* error);

// Whether this process shares the network namespace of process 1, the
// machine's own. Where process 1's namespace file is closed to us (no
// ptrace right over it), its /proc/1/net/dev, which each namespace has
// as a file of its own, tells the same.
std::optional<bool> InInitialNetworkNamespace(std::string* error);

}  // namespace norvane::nas_sim

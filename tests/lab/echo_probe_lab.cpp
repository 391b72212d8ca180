/*
 * Builds the network for the echo tests and runs work inside its nodes. The constructor brings up
 * the LAN and then loads the reject rule, and the lab is ready only when both succeed.
 */
#include "tests/lab/echo_probe_lab.h"

#include <cstdlib>
#include <thread>

namespace norvane::lab {

namespace {

// A rate limit of 0 lifts the kernel's limit on ICMP errors, so quickly repeated probes are each
// rejected.
constexpr std::string_view kDescription =
    "lan a\n"
    "iface host eth0 a 10.77.0.1/24\n"
    "iface live eth0 a 10.77.0.2/24\n"
    "iface silent eth0 a 10.77.0.3/24\n"
    "iface reject eth0 a 10.77.0.4/24\n"
    "sysctl silent net.ipv4.icmp_echo_ignore_all=1\n"
    "sysctl reject net.ipv4.icmp_ratelimit=0\n";

constexpr std::string_view kRejectRules =
    "table inet echo { chain input { type filter hook input priority 0; "
    "icmp type echo-request reject with icmp type host-unreachable; }; }";

}  // namespace

std::string LabUnavailableReason() {
    if (!IsRoot()) {
        return "needs root to build network namespaces";
    }
    if (std::system("command -v nft >/dev/null 2>&1") != 0) {
        return "needs nftables (scripts/setup)";
    }
    return {};
}

EchoLab::EchoLab(std::string_view extra) {
    std::string error;
    lab = Lab::Up(std::string(kDescription) + std::string(extra), &error);
    ready = lab != nullptr && Exec("reject", "echo '" + std::string(kRejectRules) + "' | nft -f -");
}

bool EchoLab::InNamespace(std::string_view node, const std::function<void()>& work) const {
    bool entered = false;
    // A namespace is entered per thread, so the caller's stays unchanged. The immediate join keeps
    // the captured references valid.
    std::thread([&] {
        const InsideNamespace inside(Namespace(node));
        entered = inside.ok();
        if (entered) {
            work();
        }
    }).join();
    return entered;
}

}  // namespace norvane::lab

#include "echo_probe_lab.h"

#include <fcntl.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace norvane::lab {

namespace {

const std::string kLabScript = std::string(NORVANE_SOURCE_DIR) + "/scripts/lab";

constexpr std::string_view kDescription =
    "lan a\n"
    "iface host eth0 a 10.77.0.1/24\n"
    "iface live eth0 a 10.77.0.2/24\n"
    "iface silent eth0 a 10.77.0.3/24\n"
    "iface reject eth0 a 10.77.0.4/24\n"
    "sysctl silent net.ipv4.icmp_echo_ignore_all=1\n"
    "sysctl reject net.ipv4.icmp_ratelimit=0\n";

constexpr std::string_view kRejectRules =
    "table inet h4 { chain input { type filter hook input priority 0; "
    "icmp type echo-request reject with icmp type host-unreachable; }; }";

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

}  // namespace

std::string LabUnavailableReason() {
    if (geteuid() != 0) {
        return "needs root to build network namespaces";
    }
    if (std::system("command -v nft >/dev/null 2>&1") != 0) {
        return "needs nftables (scripts/setup)";
    }
    return {};
}

EchoLab::EchoLab(std::string_view extra) {
    Shell(kLabScript + " clean");
    FILE* up = popen((kLabScript + " up " + prefix + " -").c_str(), "w");
    if (up == nullptr) {
        return;
    }
    fwrite(kDescription.data(), 1, kDescription.size(), up);
    fwrite(extra.data(), 1, extra.size(), up);
    ready =
        pclose(up) == 0 && Exec("reject", "echo '" + std::string(kRejectRules) + "' | nft -f -");
}

EchoLab::~EchoLab() {
    Shell(kLabScript + " down " + prefix);
}

bool EchoLab::Exec(std::string_view node, std::string_view command) const {
    return Shell("ip netns exec " + Namespace(node) + " sh -c \"" + std::string(command) + "\"");
}

bool EchoLab::InNamespace(std::string_view node, const std::function<void()>& work) const {
    bool entered = false;
    std::thread([&] {
        const int fd = open(("/run/netns/" + Namespace(node)).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        entered = setns(fd, CLONE_NEWNET) == 0;
        close(fd);
        if (entered) {
            work();
        }
    }).join();
    return entered;
}

}  // namespace norvane::lab

#include "tests/lab/burst_lab.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace norvane::lab {

std::string BurstLan(int n) {
    return "lan a\n"
           "iface host eth0 a 10.1.0.1/16\n"
           "iface sims eth0 a\n"
           "range sims eth0 10.1.1.1 " +
           std::to_string(n) +
           " 16\n"
           // The first reply waits for address resolution; the others must
           // not be dropped from that queue meanwhile.
           "sysctl sims net.ipv4.neigh.eth0.unres_qlen_bytes=16777216\n";
}

std::string BurstDevices(int n, bool mixedKinds) {
    nlohmann::json devices = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        const int host = 257 + i;  // from 10.1.1.1
        nlohmann::json device = {
            {"name", "NAS-" + std::to_string(i + 1)},
            {"address", "10.1." + std::to_string(host / 256) + "." + std::to_string(host % 256)},
            {"mask", "255.255.0.0"}};
        if (mixedKinds) {
            device["kind"] = 1 + i % 3;
        }
        devices.push_back(device);
    }
    return nlohmann::json{{"devices", devices}}.dump();
}

std::vector<std::unique_ptr<LabProcess>> StartBurstSenders(const Lab& lab, int perFamily,
                                                           int senders) {
    std::vector<nlohmann::json> shares(static_cast<size_t>(senders), nlohmann::json::array());
    for (int i = 0; i < 2 * perFamily; ++i) {
        const int host = 257 + i;  // from 10.1.1.1
        // i = 0, 1, 2, 3 give kinds 1, 2, 1, 3.
        const int kind = i % 2 == 0 ? 1 : 2 + (i / 2) % 2;
        // Dealt out in turn, so senders must be at least 1; with two, one process gets the whole
        // first family.
        shares[static_cast<size_t>(i % senders)].push_back(
            {{"name", "NAS-" + std::to_string(i + 1)},
             {"kind", kind},
             {"address", "10.1." + std::to_string(host / 256) + "." + std::to_string(host % 256)},
             {"mask", "255.255.0.0"}});
    }
    std::vector<std::unique_ptr<LabProcess>> started;
    for (const nlohmann::json& share : shares) {
        started.push_back(lab.StartSim("sims", nlohmann::json{{"devices", share}}.dump()));
        if (started.back() == nullptr) {
            // All or none: the processes already started go with the vector.
            return {};
        }
    }
    return started;
}

long UdpCounter(const std::string& name) {
    // Network namespaces belong to threads, hence thread-self.
    std::ifstream snmp("/proc/thread-self/net/snmp");
    std::string header, values;
    // Each protocol has a line of names, then a line of values in the same order.
    while (std::getline(snmp, header) && std::getline(snmp, values)) {
        if (!header.starts_with("Udp:")) {
            continue;
        }
        std::istringstream h(header), v(values);
        std::string key, value;
        while (h >> key && v >> value) {
            if (key == name) {
                return std::stol(value);
            }
        }
    }
    return -1;
}

}  // namespace norvane::lab

/*
 * Serves network facts from public fields that a test can set, in place of querying the system.
 * Each getter returns a copy of its field as it is at the call, so changes show up in the next
 * query.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/adapter_source.h"

namespace norvane::net {

// Fixed facts in place of this computer's.
class FixedSource : public NetInfoSource {
public:
    std::vector<AdapterFacts> adapters;
    // Setting one of these to nullopt makes its getter report no value.
    std::optional<std::string> workgroup = "WORKGROUP";
    std::optional<std::string> hostName = "host";
    std::optional<std::string> computerName = "HOST";
    std::optional<std::string> userName = "user";

    std::vector<AdapterFacts> Adapters() override { return adapters; }
    std::optional<std::string> Workgroup() override { return workgroup; }
    std::optional<std::string> HostName() override { return hostName; }
    std::optional<std::string> ComputerName() override { return computerName; }
    std::optional<std::string> UserName() override { return userName; }
};

inline AdapterFacts Adapter(std::string name, std::vector<uint8_t> mac, std::string address,
                            std::string mask, std::string gateway = "0.0.0.0") {
    AdapterFacts facts;
    facts.name = std::move(name);
    facts.hardwareAddress = std::move(mac);
    facts.addresses.push_back({std::move(address), std::move(mask)});
    facts.gateways.push_back(std::move(gateway));
    return facts;
}

}  // namespace norvane::net

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::net {

// An adapter as the system describes it; addresses are dotted texts, as
// CNetInfo reads them.
struct AdapterFacts {
    struct Address {
        std::string address;
        std::string mask;
    };
    std::string name;
    std::vector<uint8_t> hardwareAddress;
    std::vector<Address> addresses;  // in the system's order
    std::vector<std::string> gateways;
    bool dhcpEnabled = false;
    std::string dhcpServer;
};

// Where CNetInfo gets its facts; tests feed fixed ones. Each answer is
// nullopt (or an empty list) when the fact cannot be obtained.
class NetInfoSource {
public:
    virtual ~NetInfoSource() = default;
    // The socket library's start and clean-up around a collection that owns
    // them; where sockets need no start, starting always succeeds.
    virtual bool StartSockets() { return true; }
    virtual void StopSockets() {}
    virtual std::vector<AdapterFacts> Adapters() = 0;
    virtual std::optional<std::string> Workgroup() = 0;
    virtual std::optional<std::string> HostName() = 0;
    virtual std::optional<std::string> ComputerName() = 0;
    virtual std::optional<std::string> UserName() = 0;
};

// This computer: rtnetlink in the calling thread's network namespace, lease
// files, the Samba configuration, uname and the password database.
NetInfoSource& SystemNetInfoSource();

// The workgroup that the [global] section of a Samba configuration names.
std::optional<std::string> WorkgroupFromSambaConfig(std::string_view text);
// The server of the last lease for `interfaceName` in a dhclient lease file.
std::optional<std::string> ServerFromDhclientLeases(std::string_view text,
                                                    std::string_view interfaceName);
// SERVER_ADDRESS of a key=value lease (systemd-networkd, NetworkManager).
std::optional<std::string> ServerFromKeyValueLease(std::string_view text);

}  // namespace norvane::net

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/adapter_source.h"

namespace norvane::net {

// One local adapter. Addresses are host order (first octet most significant).
struct AdapterInfo {
    uint32_t address = 0;
    uint32_t subnetMask = 0;
    uint32_t gateway = 0;
    std::array<uint8_t, 6> macAddress{};
    int32_t dhcpEnabled = 0;
    uint32_t dhcpServer = 0;
    std::array<char, 260> adapterName{};
};

// A snapshot of this computer's network configuration, collected on
// construction. Adapters are kept sorted by hardware address.
class CNetInfo {
public:
    // missingInfo bits: set while the fact was not obtained.
    static constexpr uint32_t kMissingSockets = 0x01;
    static constexpr uint32_t kMissingUserName = 0x02;
    static constexpr uint32_t kMissingHostName = 0x04;
    static constexpr uint32_t kMissingComputerName = 0x08;
    static constexpr uint32_t kMissingWorkgroup = 0x10;
    static constexpr uint32_t kMissingAdapters = 0x20;
    static constexpr uint32_t kMissingAll = 0x3F;

    // Collects from the system.
    explicit CNetInfo(int ownsWinsock);
    // Collects from `source`, which must outlive this object.
    CNetInfo(int ownsWinsock, NetInfoSource& source);
    virtual ~CNetInfo() = default;

    void Collect();

    int AdapterCount() const { return static_cast<int>(localAdapters.size()); }
    // Entry i in sorted order; nullptr when out of range.
    const AdapterInfo* Adapter(int i) const;
    const std::string& ComputerName() const { return computerName; }
    const std::string& LocalHostName() const { return localHostName; }
    const std::string& WorkgroupName() const { return workgroupName; }
    const std::string& UserName() const { return userName; }
    uint32_t MissingInfo() const { return missingInfo; }
    // Whether Collect starts and cleans up the socket library itself.
    int32_t OwnsWinsock() const { return ownsWinsock; }

    // The first adapter on `network`, else the first one with an address,
    // else nullptr. Valid while this object lives.
    const AdapterInfo* FindAdapterForNetwork(uint32_t network) const;

    // 0 for address 0, else address AND mask.
    static uint32_t NetworkOf(uint32_t address, uint32_t mask);
    // Dotted text to a host-order value; 255.255.255.255 and unreadable text
    // give 0 and failure (0), anything else success (1).
    static int ParseAddress(const char* text, uint32_t* value);

private:
    std::vector<AdapterInfo> localAdapters;
    std::string computerName;
    std::string localHostName;
    std::string workgroupName;
    std::string userName;
    int32_t ownsWinsock = 0;
    uint32_t missingInfo = kMissingAll;
    NetInfoSource* source = nullptr;
};

}  // namespace norvane::net

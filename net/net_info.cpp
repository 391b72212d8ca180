/*
 * Collects a snapshot of adapters and names from a NetInfoSource and answers lookups on it.
 * Collect starts with every missing bit set and clears each one as its fact arrives, so
 * MissingInfo tells what failed. Address texts become host-order numbers through ParseAddress, and
 * adapters are sorted before any lookup sees them.
 */
#include "net/net_info.h"
#include "net/ws2_base.h"

#include <algorithm>
#include <utility>

namespace norvane::net {

namespace {

// The result can be ignored because ParseAddress writes 0 on failure.
uint32_t AddressOrZero(const std::string& text) {
    uint32_t value = 0;
    CNetInfo::ParseAddress(text.c_str(), &value);
    return value;
}

// Only the first address and first gateway are kept; what the facts lack stays zero.
AdapterInfo ToAdapterInfo(const AdapterFacts& facts) {
    AdapterInfo info;
    if (!facts.addresses.empty()) {
        info.address = AddressOrZero(facts.addresses.front().address);
        info.subnetMask = AddressOrZero(facts.addresses.front().mask);
    }
    if (!facts.gateways.empty()) {
        info.gateway = AddressOrZero(facts.gateways.front());
    }
    std::copy_n(facts.hardwareAddress.begin(),
                std::min(facts.hardwareAddress.size(), info.macAddress.size()),
                info.macAddress.begin());
    // The name fills at most the field; the last byte stays the terminator.
    std::copy_n(facts.name.begin(), std::min(facts.name.size(), info.adapterName.size() - 1),
                info.adapterName.begin());
    info.dhcpEnabled = facts.dhcpEnabled ? 1 : 0;
    if (info.dhcpEnabled != 0) {
        info.dhcpServer = AddressOrZero(facts.dhcpServer);
    }
    return info;
}

}  // namespace

CNetInfo::CNetInfo(int ownsWinsock) : CNetInfo(ownsWinsock, SystemNetInfoSource()) {}

CNetInfo::CNetInfo(int ownsWinsock, NetInfoSource& source)
    : ownsWinsock(ownsWinsock), source(&source) {
    Collect();
}

void CNetInfo::Collect() {
    missingInfo = kMissingAll;
    // Pointers handed out by Adapter or FindAdapterForNetwork point into this vector, so
    // collecting again invalidates them.
    localAdapters.clear();
    computerName.clear();
    localHostName.clear();
    workgroupName.clear();
    userName.clear();

    // If the start fails, all bits stay set and the lists stay empty. With ownsWinsock 0 nothing
    // is started and the sockets bit is cleared regardless.
    if (ownsWinsock != 0 && !source->StartSockets()) {
        return;
    }
    missingInfo &= ~kMissingSockets;

    for (const AdapterFacts& facts : source->Adapters()) {
        localAdapters.push_back(ToAdapterInfo(facts));
        // Cleared per adapter, so an empty list leaves the bit set.
        missingInfo &= ~kMissingAdapters;
    }
    // Stable, so adapters with equal hardware addresses keep the source's order;
    // FindAdapterForNetwork returns the first match in this order.
    std::stable_sort(
        localAdapters.begin(), localAdapters.end(),
        [](const AdapterInfo& a, const AdapterInfo& b) { return a.macAddress < b.macAddress; });

    const auto take = [this](std::optional<std::string> fact, std::string& member, uint32_t bit) {
        if (fact) {
            member = std::move(*fact);
            missingInfo &= ~bit;
        }
    };
    take(source->Workgroup(), workgroupName, kMissingWorkgroup);
    take(source->HostName(), localHostName, kMissingHostName);
    take(source->ComputerName(), computerName, kMissingComputerName);
    take(source->UserName(), userName, kMissingUserName);
    // Pairs with StartSockets above; a failed start has already returned.
    if (ownsWinsock != 0) {
        source->StopSockets();
    }
}

const AdapterInfo* CNetInfo::Adapter(int i) const {
    if (i < 0 || i >= AdapterCount()) {
        return nullptr;
    }
    return &localAdapters[static_cast<size_t>(i)];
}

const AdapterInfo* CNetInfo::FindAdapterForNetwork(uint32_t network) const {
    const AdapterInfo* fallback = nullptr;
    for (const AdapterInfo& adapter : localAdapters) {
        // An adapter without an address has network 0 and would otherwise match a search for 0.
        if (adapter.address == 0) {
            continue;
        }
        if (NetworkOf(adapter.address, adapter.subnetMask) == network) {
            return &adapter;
        }
        if (fallback == nullptr) {
            fallback = &adapter;
        }
    }
    return fallback;
}

// For example, 0x0A000105 with mask 0xFFFFFF00 gives 0x0A000100.
uint32_t CNetInfo::NetworkOf(uint32_t address, uint32_t mask) {
    return address == 0 ? 0 : (address & mask);
}

int CNetInfo::ParseAddress(const char* text, uint32_t* value) {
    // Null text takes the same path as unreadable text.
    const uint32_t parsed = text != nullptr ? inet_addr(text) : INADDR_NONE;
    if (parsed == INADDR_NONE) {
        *value = 0;
        return 0;
    }
    *value = ntohl(parsed);
    return 1;
}

}  // namespace norvane::net

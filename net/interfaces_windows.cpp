/*
 * Builds the interface list from GetAdaptersAddresses. AdapterAddresses fetches the whole table as
 * one raw block, and ListInterfaces walks its adapters and their unicast addresses, copying each
 * IPv4 one into a LocalInterface. A failed fetch gives an empty list.
 */
#include "net/interfaces.h"
#include "net/ws2_base.h"

#include <iphlpapi.h>

#include <vector>

namespace norvane::net {

namespace {

// The adapter table grows between the size query and the call; a few tries.
std::vector<unsigned char> AdapterAddresses() {
    constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                             GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
    // A first guess that usually saves a separate size query; on overflow the call writes the
    // needed size here and the next try resizes to it.
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    for (int attempt = 0; attempt < 4; ++attempt) {
        buffer.resize(size);
        const ULONG result =
            GetAdaptersAddresses(AF_INET, kFlags, nullptr,
                                 reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
        if (result == NO_ERROR) {
            // The records point at each other inside this heap block. Returning the vector hands
            // over the same block, so the links stay valid; a copy would break them.
            return buffer;
        }
        if (result != ERROR_BUFFER_OVERFLOW) {
            break;
        }
    }
    return {};
}

// Windows has no broadcast flag; these kinds of link have no broadcast.
bool CanBroadcast(IFTYPE type) {
    return type != IF_TYPE_SOFTWARE_LOOPBACK && type != IF_TYPE_PPP && type != IF_TYPE_TUNNEL;
}

}  // namespace

std::vector<LocalInterface> ListInterfaces() {
    std::vector<LocalInterface> interfaces;
    std::vector<unsigned char> buffer = AdapterAddresses();
    if (buffer.empty()) {
        return interfaces;
    }
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
         adapter = adapter->Next) {
        for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress;
             unicast != nullptr; unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            if (address == nullptr || address->sa_family != AF_INET) {
                continue;
            }
            LocalInterface entry;
            entry.name = adapter->AdapterName;
            entry.index = adapter->IfIndex;
            entry.address = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
            const unsigned prefix = unicast->OnLinkPrefixLength;
            // A prefix of 24 gives 0xFFFFFFFF >> 24 = 0xFF, inverted 0xFFFFFF00. Prefixes of 32
            // and above are handled apart because shifting a 32-bit value by 32 is undefined.
            entry.mask = prefix == 0 ? 0 : prefix >= 32 ? 0xFFFFFFFF : ~(0xFFFFFFFFu >> prefix);
            entry.up = adapter->OperStatus == IfOperStatusUp;
            entry.loopback = adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
            entry.broadcast = CanBroadcast(adapter->IfType);
            interfaces.push_back(std::move(entry));
        }
    }
    return interfaces;
}

}  // namespace norvane::net

#include "net/neighbour.h"
#include "net/ws2_base.h"

#include <iphlpapi.h>

#include <algorithm>

namespace norvane::net {

namespace {

NeighbourState StateOf(const MIB_IPNET_ROW2& row) {
    switch (row.State) {
        case NlnsIncomplete:
        case NlnsUnreachable:
            return NeighbourState::kUnanswered;
        case NlnsReachable:
        case NlnsStale:
        case NlnsDelay:
        case NlnsProbe:
        case NlnsPermanent: {
            const ULONG size =
                std::min<ULONG>(row.PhysicalAddressLength, IF_MAX_PHYS_ADDRESS_LENGTH);
            const bool linkAddress = std::any_of(row.PhysicalAddress, row.PhysicalAddress + size,
                                                 [](UCHAR b) { return b != 0; });
            return linkAddress ? NeighbourState::kAnswered : NeighbourState::kUnknown;
        }
        default:
            return NeighbourState::kUnknown;
    }
}

}  // namespace

NeighbourState LookUpNeighbour(uint32_t addressNetworkOrder) {
    MIB_IPNET_TABLE2* table = nullptr;
    if (GetIpNetTable2(AF_INET, &table) != NO_ERROR || table == nullptr) {
        return NeighbourState::kUnknown;
    }
    NeighbourState state = NeighbourState::kUnknown;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IPNET_ROW2& row = table->Table[i];
        if (row.Address.si_family != AF_INET ||
            row.Address.Ipv4.sin_addr.s_addr != addressNetworkOrder) {
            continue;
        }
        // An address has one entry per interface; an answer on any counts.
        const NeighbourState entry = StateOf(row);
        if (entry == NeighbourState::kAnswered || state == NeighbourState::kUnknown) {
            state = entry;
        }
    }
    FreeMibTable(table);
    return state;
}

}  // namespace norvane::net

#include <linux/neighbour.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include "net/neighbour.h"
#include "net/rtnetlink_linux.h"

namespace norvane::net {

namespace {

static_assert(NUD_INCOMPLETE == 0x01 && NUD_REACHABLE == 0x02 && NUD_STALE == 0x04 &&
              NUD_DELAY == 0x08 && NUD_PROBE == 0x10 && NUD_FAILED == 0x20 &&
              NUD_PERMANENT == 0x80);

// The state of one dumped entry, when it is the one for `address`.
bool EntryFor(const nlmsghdr* header, uint32_t address, NeighbourState* state) {
    const auto* entry = static_cast<const ndmsg*>(NLMSG_DATA(header));
    if (entry->ndm_family != AF_INET) {
        return false;
    }
    bool matches = false;
    bool linkAddress = false;
    ForEachAttribute<ndmsg>(header, [&](const rtattr* attribute) {
        const auto* data = static_cast<const uint8_t*>(RTA_DATA(attribute));
        const size_t size = RTA_PAYLOAD(attribute);
        if (attribute->rta_type == NDA_DST && size == sizeof(address)) {
            matches = std::memcmp(data, &address, sizeof(address)) == 0;
        } else if (attribute->rta_type == NDA_LLADDR) {
            linkAddress = std::any_of(data, data + size, [](uint8_t b) { return b != 0; });
        }
    });
    if (matches) {
        *state = NeighbourStateOf(entry->ndm_state, linkAddress);
    }
    return matches;
}

}  // namespace

NeighbourState LookUpNeighbour(uint32_t addressNetworkOrder) {
    NeighbourState state = NeighbourState::kUnknown;
    ndmsg request{};
    request.ndm_family = AF_INET;
    Dump(RTM_GETNEIGH, RTM_NEWNEIGH, request, [&](const nlmsghdr* header) {
        // An address has one entry per interface; an answer on any counts.
        NeighbourState entry = NeighbourState::kUnknown;
        if (EntryFor(header, addressNetworkOrder, &entry) &&
            (entry == NeighbourState::kAnswered || state == NeighbourState::kUnknown)) {
            state = entry;
        }
    });
    return state;
}

}  // namespace norvane::net

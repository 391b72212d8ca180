#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/neighbour.h"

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
    int length =
        static_cast<int>(header->nlmsg_len) - static_cast<int>(NLMSG_LENGTH(sizeof(ndmsg)));
    bool matches = false;
    bool linkAddress = false;
    for (auto* attribute = reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(entry) +
                                                           NLMSG_ALIGN(sizeof(ndmsg)));
         RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        const auto* data = static_cast<const uint8_t*>(RTA_DATA(attribute));
        const size_t size = RTA_PAYLOAD(attribute);
        if (attribute->rta_type == NDA_DST && size == sizeof(address)) {
            matches = std::memcmp(data, &address, sizeof(address)) == 0;
        } else if (attribute->rta_type == NDA_LLADDR) {
            linkAddress = std::any_of(data, data + size, [](uint8_t b) { return b != 0; });
        }
    }
    if (matches) {
        *state = NeighbourStateOf(entry->ndm_state, linkAddress);
    }
    return matches;
}

}  // namespace

NeighbourState LookUpNeighbour(uint32_t addressNetworkOrder) {
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) {
        return NeighbourState::kUnknown;
    }
    struct {
        nlmsghdr header;
        ndmsg body;
    } request{};
    request.header.nlmsg_len = sizeof(request);
    request.header.nlmsg_type = RTM_GETNEIGH;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.body.ndm_family = AF_INET;
    NeighbourState state = NeighbourState::kUnknown;
    bool done = send(fd, &request, sizeof(request), 0) < 0;
    std::vector<char> buffer(32768);
    while (!done) {
        const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0) {
            break;
        }
        auto length = static_cast<unsigned>(n);
        for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data());
             NLMSG_OK(header, length); header = NLMSG_NEXT(header, length)) {
            if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR) {
                done = true;
                break;
            }
            // An address has one entry per interface; an answer on any counts.
            NeighbourState entry = NeighbourState::kUnknown;
            if (header->nlmsg_type == RTM_NEWNEIGH &&
                EntryFor(header, addressNetworkOrder, &entry) &&
                (entry == NeighbourState::kAnswered || state == NeighbourState::kUnknown)) {
                state = entry;
            }
        }
    }
    close(fd);
    return state;
}

}  // namespace norvane::net

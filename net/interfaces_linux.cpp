/*
 * Builds the interface list from getifaddrs, turning each IPv4 entry into one LocalInterface with
 * host-order values.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <string_view>

#include "net/interfaces.h"

namespace norvane::net {

std::vector<LocalInterface> ListInterfaces() {
    std::vector<LocalInterface> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return interfaces;
    }
    for (const ifaddrs* ifa = list; ifa != nullptr; ifa = ifa->ifa_next) {
        // Entries may have no address at all, and the casts below hold only for AF_INET.
        if (ifa->ifa_addr == nullptr || ifa->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        LocalInterface entry;
        // Extra addresses carry labels such as "eth0:1"; the device is the same.
        const std::string_view name = ifa->ifa_name;
        // Without a colon, find gives npos and substr keeps the whole name.
        entry.name = name.substr(0, name.find(':'));
        // Gives 0 if the device has gone since the list was taken; BroadcastInterfaces skips index
        // 0.
        entry.index = if_nametoindex(entry.name.c_str());
        entry.address = ntohl(reinterpret_cast<const sockaddr_in*>(ifa->ifa_addr)->sin_addr.s_addr);
        if (ifa->ifa_netmask != nullptr) {
            entry.mask =
                ntohl(reinterpret_cast<const sockaddr_in*>(ifa->ifa_netmask)->sin_addr.s_addr);
        }
        entry.up = (ifa->ifa_flags & IFF_UP) != 0;
        entry.broadcast = (ifa->ifa_flags & IFF_BROADCAST) != 0;
        entry.loopback = (ifa->ifa_flags & IFF_LOOPBACK) != 0;
        interfaces.push_back(std::move(entry));
    }
    // The entries copy what they need, so the system's list can be freed here.
    freeifaddrs(list);
    return interfaces;
}

}  // namespace norvane::net

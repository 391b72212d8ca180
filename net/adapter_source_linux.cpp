#include <arpa/inet.h>
#include <glob.h>
#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "net/adapter_source.h"
#include "net/rtnetlink_linux.h"

namespace norvane::net {

namespace {

// The valid lifetime of a static address; a lease has a finite one.
constexpr uint32_t kInfiniteLifetime = 0xFFFFFFFF;

std::string Dotted(uint32_t networkOrder) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &networkOrder, text, sizeof(text));
    return text;
}

std::string MaskText(unsigned prefixLength) {
    const uint32_t mask = prefixLength == 0 ? 0 : ~uint32_t{0} << (32 - prefixLength);
    return Dotted(htonl(mask));
}

// An empty file gives an empty string; nullopt means that the file could not be opened.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Glob(const std::string& pattern) {
    std::vector<std::string> paths;
    glob_t found{};
    // No match and a failed search both leave the list empty. The paths are copied before globfree
    // releases them.
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0) {
        paths.assign(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    }
    globfree(&found);
    return paths;
}

// The DHCP server from whichever client keeps a lease for the interface.
std::string DhcpServer(const std::string& name, int index) {
    // A file that cannot be read and one without the key both give nullopt, so the search moves on
    // to the next place.
    const auto keyValue = [](const std::string& path) -> std::optional<std::string> {
        const auto text = ReadFile(path);
        return text ? ServerFromKeyValueLease(*text) : std::nullopt;
    };
    // This lease file is named by interface index, the NetworkManager ones by interface name. The
    // first server found ends the search, so the order of the lookups is their precedence.
    if (auto server = keyValue("/run/systemd/netif/leases/" + std::to_string(index))) {
        return *server;
    }
    for (const std::string& path : Glob("/var/lib/NetworkManager/internal-*-" + name + ".lease")) {
        if (auto server = keyValue(path)) {
            return *server;
        }
    }
    std::vector<std::string> dhclient = Glob("/var/lib/dhcp/dhclient*.leases");
    for (const std::string& path : Glob("/var/lib/NetworkManager/dhclient-*-" + name + ".lease")) {
        dhclient.push_back(path);
    }
    // One dhclient file can hold leases of several interfaces, so the parser gets the name to pick
    // by.
    for (const std::string& path : dhclient) {
        const auto text = ReadFile(path);
        if (auto server = text ? ServerFromDhclientLeases(*text, name) : std::nullopt) {
            return *server;
        }
    }
    return {};
}

// An adapter under construction, with what is needed to match later dumps to it and to filter it
// at the end.
struct Link {
    AdapterFacts facts;
    int index = 0;
    bool loopback = false;
    bool firstAddressSeen = false;
};

// The pointer leads into the vector and lasts only until the vector grows, so links must not be
// added while it is in use. It is null for an unknown index, for instance an interface that
// appeared after the link dump.
Link* FindLink(std::vector<Link>& links, int index) {
    const auto it = std::ranges::find(links, index, &Link::index);
    return it == links.end() ? nullptr : &*it;
}

// Every interface with its name and hardware address; false when the
// system cannot be asked.
bool ReadLinks(std::vector<Link>* links) {
    return Dump(RTM_GETLINK, RTM_NEWLINK, rtgenmsg{AF_UNSPEC}, [&](const nlmsghdr* header) {
        const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
        Link link;
        link.index = info->ifi_index;
        link.loopback = (info->ifi_flags & IFF_LOOPBACK) != 0;
        ForEachAttribute<ifinfomsg>(header, [&](const rtattr* attribute) {
            const auto* data = static_cast<const uint8_t*>(RTA_DATA(attribute));
            const size_t size = RTA_PAYLOAD(attribute);
            if (attribute->rta_type == IFLA_IFNAME) {
                link.facts.name.assign(reinterpret_cast<const char*>(data),
                                       strnlen(reinterpret_cast<const char*>(data), size));
            } else if (attribute->rta_type == IFLA_ADDRESS &&
                       std::any_of(data, data + size, [](uint8_t b) { return b != 0; })) {
                link.facts.hardwareAddress.assign(data, data + size);
            }
        });
        links->push_back(std::move(link));
    });
}

// The IPv4 addresses in the system's order; the first one's lifetime tells
// whether the interface is configured by DHCP.
void ReadAddresses(std::vector<Link>* links) {
    Dump(RTM_GETADDR, RTM_NEWADDR, rtgenmsg{AF_INET}, [&](const nlmsghdr* header) {
        const auto* info = static_cast<const ifaddrmsg*>(NLMSG_DATA(header));
        Link* link = FindLink(*links, static_cast<int>(info->ifa_index));
        if (link == nullptr) {
            return;
        }
        std::optional<uint32_t> local;
        std::optional<uint32_t> address;
        bool finite = false;
        ForEachAttribute<ifaddrmsg>(header, [&](const rtattr* attribute) {
            if (attribute->rta_type == IFA_LOCAL || attribute->rta_type == IFA_ADDRESS) {
                uint32_t value = 0;
                std::memcpy(&value, RTA_DATA(attribute), sizeof(value));
                (attribute->rta_type == IFA_LOCAL ? local : address) = value;
            } else if (attribute->rta_type == IFA_CACHEINFO) {
                ifa_cacheinfo cache{};
                std::memcpy(&cache, RTA_DATA(attribute), sizeof(cache));
                finite = cache.ifa_valid != kInfiniteLifetime;
            }
        });
        // IFA_ADDRESS is the peer on point-to-point links; IFA_LOCAL is ours.
        const std::optional<uint32_t> own = local ? local : address;
        if (!own) {
            return;
        }
        if (!link->firstAddressSeen) {
            link->firstAddressSeen = true;
            link->facts.dhcpEnabled = finite;
        }
        link->facts.addresses.push_back({Dotted(*own), MaskText(info->ifa_prefixlen)});
    });
}

// The gateways of the main table's default routes, by outgoing interface.
void ReadRoutes(std::vector<Link>* links) {
    Dump(RTM_GETROUTE, RTM_NEWROUTE, rtgenmsg{AF_INET}, [&](const nlmsghdr* header) {
        const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(header));
        if (route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST) {
            return;
        }
        uint32_t table = route->rtm_table;
        std::optional<uint32_t> gateway;
        int outIndex = 0;
        ForEachAttribute<rtmsg>(header, [&](const rtattr* attribute) {
            if (attribute->rta_type == RTA_TABLE) {
                std::memcpy(&table, RTA_DATA(attribute), sizeof(table));
            } else if (attribute->rta_type == RTA_GATEWAY) {
                uint32_t value = 0;
                std::memcpy(&value, RTA_DATA(attribute), sizeof(value));
                gateway = value;
            } else if (attribute->rta_type == RTA_OIF) {
                std::memcpy(&outIndex, RTA_DATA(attribute), sizeof(outIndex));
            }
        });
        Link* link = FindLink(*links, outIndex);
        if (table == RT_TABLE_MAIN && gateway && link != nullptr) {
            link->facts.gateways.push_back(Dotted(*gateway));
        }
    });
}

class SystemSource : public NetInfoSource {
public:
    std::vector<AdapterFacts> Adapters() override {
        std::vector<Link> links;
        // Without links there is nothing to attach addresses or routes to, so the other dumps are
        // skipped.
        if (!ReadLinks(&links)) {
            return {};
        }
        ReadAddresses(&links);
        ReadRoutes(&links);

        std::vector<AdapterFacts> adapters;
        for (Link& link : links) {
            // An interface without a hardware address, such as a tunnel, is kept only if it has an
            // IPv4 address.
            if (link.loopback ||
                (link.facts.addresses.empty() && link.facts.hardwareAddress.empty())) {
                continue;
            }
            // Lease files are consulted only for a finite lifetime, so an old lease left on disk
            // gives a static adapter no server. This must come before the facts are moved out
            // below.
            if (link.facts.dhcpEnabled) {
                link.facts.dhcpServer = DhcpServer(link.facts.name, link.index);
            }
            adapters.push_back(std::move(link.facts));
        }
        return adapters;
    }

    std::optional<std::string> Workgroup() override {
        const auto text = ReadFile("/etc/samba/smb.conf");
        return text ? WorkgroupFromSambaConfig(*text) : std::nullopt;
    }

    std::optional<std::string> HostName() override {
        char name[256] = {};
        // The last byte is withheld from the call and stays zero, so the name is terminated even
        // when it is cut.
        if (gethostname(name, sizeof(name) - 1) != 0) {
            return std::nullopt;
        }
        return std::string(name);
    }

    std::optional<std::string> ComputerName() override {
        // The name field holds 15 bytes and its terminator.
        constexpr size_t kComputerNameLength = 15;
        utsname system{};
        if (uname(&system) != 0) {
            return std::nullopt;
        }
        // A longer node name is cut: "workstation-0042" has 16 characters and becomes
        // "workstation-004".
        return std::string(system.nodename, strnlen(system.nodename, kComputerNameLength));
    }

    std::optional<std::string> UserName() override {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        // A user id without an entry is reported as success with a null `found`, hence both tests.
        // The name lies in `buffer` and is copied before that goes away.
        if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
            found == nullptr) {
            return std::nullopt;
        }
        return std::string(found->pw_name);
    }
};

}  // namespace

NetInfoSource& SystemNetInfoSource() {
    // Built on the first call, which is thread-safe for a local static, and shared by all callers
    // until the program ends.
    static SystemSource source;
    return source;
}

}  // namespace norvane::net

// nas-sim: plays the appliances of a description file on UDP port 2010.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "net/interface_send.h"
#include "protocol/device_record.h"
#include "tools/nas_sim/sim_device.h"
#include "tools/nas_sim/sim_options.h"
#include "tools/nas_sim/sim_responder.h"

extern char** environ;

namespace {

using norvane::nas_sim::LocalAddress;

// Where the simulator must not run unasked: in the machine's own network
// namespace its replies answer real searches on a real network.
bool MayRunHere(const norvane::nas_sim::SimOptions& options) {
    if (options.allowHostNetwork) {
        return true;
    }
    std::string error;
    const std::optional<bool> initial = norvane::nas_sim::InInitialNetworkNamespace(&error);
    if (!initial) {
        std::fprintf(stderr,
                     "nas-sim: cannot tell whether this is the machine's own network namespace "
                     "(%s); run it in a lab namespace, or give --allow-host-network\n",
                     error.c_str());
        return false;
    }
    if (*initial) {
        std::fputs(
            "nas-sim: refusing to run in the machine's own network namespace, where it "
            "would answer real searches; run it in a lab namespace (scripts/lab) or "
            "unshare --net, or give --allow-host-network\n",
            stderr);
        return false;
    }
    return true;
}

std::vector<LocalAddress> LocalAddresses() {
    std::vector<LocalAddress> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return result;
    }
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET ||
            a->ifa_netmask == nullptr) {
            continue;
        }
        LocalAddress local;
        local.ifname = a->ifa_name;
        local.ifindex = static_cast<int>(if_nametoindex(a->ifa_name));
        local.address = ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
        local.mask = ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr);
        result.push_back(local);
    }
    freeifaddrs(list);
    return result;
}

int RunIp(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ip", nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WithPrefix(uint32_t address, uint32_t mask) {
    return norvane::protocol::DottedAddress(address) + "/" + std::to_string(std::popcount(mask));
}

// Old address out first: a new one added beside it on the same network
// would be a secondary that goes with it.
void MoveInterfaceAddress(const norvane::nas_sim::AddressMove& move,
                          const std::vector<LocalAddress>& local) {
    char name[IF_NAMESIZE] = {};
    if (if_indextoname(static_cast<unsigned>(move.ifindex), name) == nullptr) {
        return;
    }
    for (const LocalAddress& a : local) {
        if (a.address == move.oldAddress && a.ifindex == move.ifindex) {
            RunIp({"ip", "addr", "del", WithPrefix(a.address, a.mask), "dev", name});
        }
    }
    if (move.newAddress != 0 &&
        RunIp({"ip", "addr", "replace", WithPrefix(move.newAddress, move.newMask), "dev", name}) !=
            0) {
        std::fprintf(stderr, "nas-sim: cannot move %s to %s\n", name,
                     WithPrefix(move.newAddress, move.newMask).c_str());
    }
}

int OpenSocket(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    const int on = 1;
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(port);
    bound.sin_addr.s_addr = htonl(INADDR_ANY);
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool Receive(int fd, std::vector<uint8_t>& buffer, norvane::nas_sim::Incoming* in) {
    sockaddr_in from{};
    iovec iov{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(fd, &msg, MSG_DONTWAIT);
    if (n < 0) {
        return false;
    }
    in->bytes = buffer.data();
    in->n = static_cast<uint32_t>(n);
    in->source = ntohl(from.sin_addr.s_addr);
    in->sourcePort = ntohs(from.sin_port);
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            in->ifindex = info.ipi_ifindex;
            in->destination = ntohl(info.ipi_addr.s_addr);
        }
    }
    return true;
}

// Out of the receiving interface: the tool may have no route to us.
void Send(int fd, const norvane::nas_sim::Outgoing& out) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(out.port);
    to.sin_addr.s_addr = htonl(out.destination);
    while (norvane::net::SendThroughInterface(fd, out.bytes.data(), out.bytes.size(), to,
                                              out.ifindex, htonl(out.source), 0) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "nas-sim: send to %s:%u failed: %s\n",
                         norvane::protocol::DottedAddress(out.destination).c_str(), out.port,
                         std::strerror(errno));
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    norvane::nas_sim::SimOptions options;
    std::string error;
    if (!norvane::nas_sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc),
                                           &options, &error)) {
        std::fprintf(stderr, "nas-sim: %s\n%s", error.c_str(), norvane::nas_sim::kSimUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(norvane::nas_sim::kSimUsage, stdout);
        return 0;
    }
    if (!MayRunHere(options)) {
        return 1;
    }
    std::ifstream file(options.file);
    std::stringstream text;
    text << file.rdbuf();
    auto devices = norvane::nas_sim::LoadDevices(text.str(), &error);
    if (!file || !devices) {
        std::fprintf(stderr, "nas-sim: %s: %s\n", options.file.c_str(),
                     file ? error.c_str() : "cannot read");
        return 1;
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int fd = OpenSocket(options.port);
    if (fd < 0) {
        std::fprintf(stderr, "nas-sim: cannot listen on port %u: %s\n", options.port,
                     std::strerror(errno));
        return 1;
    }
    std::printf("ready %zu\n", devices->size());
    std::fflush(stdout);

    // The stop signals stay blocked except while waiting, so none is lost.
    sigset_t waitMask;
    sigemptyset(&waitMask);
    struct sigaction onStop {};
    static volatile sig_atomic_t stop = 0;
    onStop.sa_handler = [](int) { stop = 1; };
    sigaction(SIGTERM, &onStop, nullptr);
    sigaction(SIGINT, &onStop, nullptr);

    std::vector<uint8_t> buffer(2048);
    while (stop == 0) {
        pollfd p{fd, POLLIN, 0};
        if (ppoll(&p, 1, nullptr, &waitMask) <= 0) {
            continue;
        }
        norvane::nas_sim::Incoming in;
        while (stop == 0 && Receive(fd, buffer, &in)) {
            const std::vector<LocalAddress> local = LocalAddresses();
            const auto outcome = norvane::nas_sim::Respond(*devices, in, local, options.extras);
            for (const auto& out : outcome.datagrams) {
                Send(fd, out);
            }
            for (const std::string& line : outcome.lines) {
                std::printf("%s\n", line.c_str());
            }
            std::fflush(stdout);
            if (options.moveInterface) {
                for (const auto& move : outcome.moves) {
                    MoveInterfaceAddress(move, local);
                }
            }
        }
    }
    close(fd);
    return 0;
}

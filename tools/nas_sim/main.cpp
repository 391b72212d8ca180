// nas-sim: plays the appliances of a description file on UDP port 2010.
#include <net/if.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "net/interface_datagram.h"
#include "net/interfaces.h"
#include "net/ws2_base.h"
#include "norvane/version.h"
#include "protocol/device_record.h"
#include "tools/nas_sim/description_file.h"
#include "tools/nas_sim/sim_device.h"
#include "tools/nas_sim/sim_options.h"
#include "tools/nas_sim/sim_responder.h"
#include "tools/nas_sim/web_server.h"

// POSIX leaves this declaration to the program. RunIp passes it on, so `ip` runs with the
// simulator's environment.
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
    // Not knowing counts as no: without the option the program runs only when the namespace is
    // known to be another one.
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

// The main loop calls this for each datagram, because a move made for an earlier one may have
// changed the addresses.
std::vector<LocalAddress> LocalAddresses() {
    std::vector<LocalAddress> result;
    for (const norvane::net::LocalInterface& entry : norvane::net::ListInterfaces()) {
        result.push_back({static_cast<int>(entry.index), entry.name, entry.address, entry.mask});
    }
    return result;
}

// Runs `ip` without a shell and waits for it. The result is its exit code, or -1 when it could not
// be started or was ended by a signal.
int RunIp(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself and does not report through errno, so the test
    // is against 0.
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
        // Address and interface must both match, so the same address on another interface stays.
        // The mask is the one the interface has now, not move.newMask.
        if (a.address == move.oldAddress && a.ifindex == move.ifindex) {
            RunIp({"ip", "addr", "del", WithPrefix(a.address, a.mask), "dev", name});
        }
    }
    // A new address of 0 ends the move here, with the old one just taken away.
    if (move.newAddress != 0 &&
        RunIp({"ip", "addr", "replace", WithPrefix(move.newAddress, move.newMask), "dev", name}) !=
            0) {
        std::fprintf(stderr, "nas-sim: cannot move %s to %s\n", name,
                     WithPrefix(move.newAddress, move.newMask).c_str());
    }
}

// Every appliance shares one socket; another simulator may listen beside it.
bool OpenSocket(norvane::net::CWS2Base& socket, uint16_t port, int* error) {
    const int on = 1;
    // The steps run in this order and stop at the first failure. SO_REUSEADDR takes effect at bind
    // and so has to be set before it.
    return socket.CreateSocket(SOCK_DGRAM, 0, 0, AF_INET, error) != 0 &&
           socket.SetOption(SO_REUSEADDR, &on, sizeof on, SOL_SOCKET, error) != 0 &&
           socket.SetOption(SO_BROADCAST, &on, sizeof on, SOL_SOCKET, error) != 0 &&
           norvane::net::ReportReceivingInterface(socket, error) != 0 &&
           socket.BindTo(port, nullptr, error) != 0;
}

bool Receive(norvane::net::CWS2Base& socket, std::vector<uint8_t>& buffer,
             norvane::nas_sim::Incoming* in) {
    norvane::net::DatagramOrigin origin;
    const int n = norvane::net::ReceiveWithInterface(
        socket, buffer.data(), static_cast<int>(buffer.size()), &origin, MSG_DONTWAIT, nullptr);
    // An empty queue and a real error both end up here and simply end the caller's drain loop.
    if (n == norvane::net::SOCKET_ERROR) {
        return false;
    }
    // `in` borrows the buffer, so its bytes hold until the next call overwrites them.
    in->bytes = buffer.data();
    in->n = static_cast<uint32_t>(n);
    in->source = origin.source;
    in->sourcePort = origin.sourcePort;
    in->ifindex = static_cast<int>(origin.interfaceIndex);
    in->destination = origin.destination;
    return true;
}

// Out of the receiving interface: the tool may have no route to us.
void Send(norvane::net::CWS2Base& socket, const norvane::nas_sim::Outgoing& out) {
    int error = 0;
    if (norvane::net::SendThroughInterface(socket, out.bytes.data(),
                                           static_cast<int>(out.bytes.size()), out.destination,
                                           out.port, static_cast<unsigned>(out.ifindex), out.source,
                                           0, &error) == norvane::net::SOCKET_ERROR) {
        std::fprintf(stderr, "nas-sim: send to %s:%u failed: error %d\n",
                     norvane::protocol::DottedAddress(out.destination).c_str(), out.port, error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (norvane::PrintVersionIfAsked(argc, argv, "nas-sim")) {
        return 0;
    }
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
    const std::optional<std::string> text =
        norvane::nas_sim::ReadDescriptionFile(options.file, &error);
    auto devices = text ? norvane::nas_sim::LoadDevices(*text, &error) : std::nullopt;
    if (!devices) {
        std::fprintf(stderr, "nas-sim: %s: %s\n", options.file.c_str(), error.c_str());
        return 1;
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    norvane::net::CWS2Base socket;
    int openError = 0;
    if (!OpenSocket(socket, options.port, &openError)) {
        std::fprintf(stderr, "nas-sim: cannot listen on port %u: error %d\n", options.port,
                     openError);
        return 1;
    }
    // After the stop signals are blocked: its threads must not take them.
    norvane::nas_sim::WebServer pages;
    if (options.webPages && !pages.Start(*devices, &error)) {
        std::fprintf(stderr, "nas-sim: %s\n", error.c_str());
        return 1;
    }
    for (const uint16_t port : pages.Ports()) {
        std::fprintf(stderr, "nas-sim: management pages on TCP port %u\n", port);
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
        pollfd p{socket.Socket(), POLLIN, 0};
        if (ppoll(&p, 1, nullptr, &waitMask) <= 0) {
            continue;
        }
        norvane::nas_sim::Incoming in;
        while (stop == 0 && Receive(socket, buffer, &in)) {
            const std::vector<LocalAddress> local = LocalAddresses();
            const auto outcome = norvane::nas_sim::Respond(*devices, in, local, options.extras);
            for (const auto& out : outcome.datagrams) {
                Send(socket, out);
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
            if (!outcome.moves.empty()) {
                pages.Update(*devices);
            }
        }
    }
    return 0;
}

// A burst of N replies to one search, read as the window reads them: one
// datagram per readiness message and a full rebuild of the rows (cells
// included) per stored reply. Then 2000 replies from several simulators at
// once through norvane-find's endpoint, against a bare socket that sends
// the same two requests. Needs root; builds its own lab.
#include <arpa/inet.h>
#include <linux/sock_diag.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/device_rows.h"
#include "platform/poll_loop.h"
#include "protocol/discovery_client.h"
#include "protocol/host_conf_packet.h"
#include "tests/lab/burst_lab.h"
#include "tests/lab/lab_fixture.h"
#include "tools/norvane_find/finder_endpoint.h"

namespace {

using Clock = std::chrono::steady_clock;
using norvane::lab::BurstDevices;
using norvane::lab::BurstLan;
using norvane::lab::InsideNamespace;
using norvane::lab::Lab;
using norvane::lab::LabProcess;
using norvane::lab::UdpCounter;
using norvane::protocol::CHostConf_Client;

constexpr int kLargeRequest = 4 * 1024 * 1024;
constexpr int kStockCap = 212992;  // the stock net.core.rmem_max

// Keeps its zeros when the client could not open. lastRowMs runs from just before the request to
// the last change message.
struct Result {
    size_t listed = 0;
    double lastRowMs = 0;
    int effectiveBuffer = 0;
    long bufferDrops = 0;
};

Result RunBurst(int n, int request, bool rebuild) {
    norvane::platform::PollLoop loop;
    CHostConf_Client client;
    client.SetTraceStream(nullptr);
    client.SetReceiveBufferRequest(request);
    Result result;
    if (client.Open(&loop, 1124, 0, nullptr) == 0) {
        return result;
    }
    socklen_t length = sizeof result.effectiveBuffer;
    getsockopt(client.Socket(), SOL_SOCKET, SO_RCVBUF, &result.effectiveBuffer, &length);
    const long dropsBefore = UdpCounter("RcvbufErrors");
    const Clock::time_point start = Clock::now();
    Clock::time_point lastRow = start;
    client.Search(norvane::protocol::kAppliancePort, nullptr, nullptr);
    // Until every reply is listed, or a second passes without one.
    while (Clock::now() - lastRow < std::chrono::seconds(1) &&
           client.Table(1).size() < static_cast<size_t>(n)) {
        loop.RunUntil(Clock::now() + std::chrono::milliseconds(50), [&](uint32_t message, uintptr_t,
                                                                        intptr_t) {
            if (message == CHostConf_Client::kSocketMessage) {
                client.ReceiveOne();
            } else if (message == 1124 && rebuild) {
                // As the window: all rows again, every cell text included.
                const norvane::app::DeviceRows rows = norvane::app::BuildRows(
                    {&client.Table(1), &client.Table(2), &client.Table(3)}, std::nullopt);
                for (size_t row = 0; row < rows.rowRefs.size(); ++row) {
                    norvane::app::CellsOf(rows.RecordOfRow(row), rows.rowRefs[row].recordKind);
                }
            }
            if (message == 1124) {
                lastRow = Clock::now();
            }
        });
    }
    result.listed = client.Table(1).size();
    result.lastRowMs = std::chrono::duration<double, std::milli>(lastRow - start).count();
    result.bufferDrops = UdpCounter("RcvbufErrors") - dropsBefore;
    return result;
}

// Memory charged per queued reply: the burst lands in a socket that is not
// read, then the queue is measured and counted.
void MeasureTruesize(int request) {
    CHostConf_Client client;
    client.SetReceiveBufferRequest(request);
    if (client.Open(nullptr, 0, 0, nullptr) == 0) {
        return;
    }
    client.Search(norvane::protocol::kAppliancePort, nullptr, nullptr);
    usleep(300 * 1000);
    uint32_t meminfo[SK_MEMINFO_VARS] = {};
    socklen_t length = sizeof meminfo;
    getsockopt(client.Socket(), SOL_SOCKET, SO_MEMINFO, meminfo, &length);
    int queued = 0;
    uint8_t buffer[2048];
    while (recv(client.Socket(), buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
        ++queued;
    }
    if (queued > 0) {
        std::printf(
            "  unread socket after the burst: %d replies queued, %u bytes charged, "
            "%u per reply\n",
            queued, meminfo[SK_MEMINFO_RMEM_ALLOC], meminfo[SK_MEMINFO_RMEM_ALLOC] / queued);
    }
}

constexpr int kFinderBurst = 2000;
constexpr int kSimulators = 4;

double MsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// A plain datagram socket as a C program would use it: both search requests
// 100 ms apart through eth0, and every reply read at once. The time to the
// last of n replies, or -1.
double BareSocketBurst(int n) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Without SO_BROADCAST the kernel refuses to send to the broadcast address.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // The FORCE variant may go beyond rmem_max, which takes the network admin right that root has.
    setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &kLargeRequest, sizeof kLargeRequest);
    setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, "eth0", sizeof "eth0");
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(norvane::protocol::kAppliancePort);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    const auto send = [&](std::string_view identifier) {
        const std::vector<uint8_t> request =
            norvane::protocol::BuildPacket(identifier, norvane::protocol::kCommandSearch);
        sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    };
    int received = 0;
    Clock::time_point last{};
    // Reads until n replies are in or `end` has passed; `received` and `last` carry on from one
    // call to the next.
    const auto readUntil = [&](Clock::time_point end) {
        uint8_t buffer[2048];
        while (received < n && Clock::now() < end) {
            pollfd entry{fd, POLLIN, 0};
            // Rounded up, so that a rest of 0.4 ms waits 1 ms rather than polling with 0 in a busy
            // loop. The max below covers a deadline that passed since the loop condition was
            // checked; a negative timeout would make poll wait without end.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
            if (poll(&entry, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) {
                continue;
            }
            // Empties the queue after each wake-up, so a burst does not cost one poll per reply.
            while (received < n && recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
                ++received;
                last = Clock::now();
            }
        }
    };
    const Clock::time_point start = Clock::now();
    send(norvane::protocol::kQuintorIdentifier);
    // The pause between the two requests is spent reading, so early replies do not wait in the
    // buffer.
    readUntil(start + std::chrono::milliseconds(100));
    send(norvane::protocol::kTorvexIdentifier);
    readUntil(Clock::now() + std::chrono::seconds(3));
    close(fd);
    // -1 marks a run that missed at least one reply, as its last arrival says nothing about the
    // full burst.
    return received == n ? MsSince(start, last) : -1;
}

// norvane-find's endpoint: open, search, rows rebuilt per notification,
// until all n are listed. The time from the first request to that row.
double FinderBurst(int n, size_t* listed) {
    norvane::find::FinderEndpoint endpoint(false);
    if (!endpoint.Open()) {
        return -1;
    }
    // The clock starts after Open, so setting up the endpoint is not counted.
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    if (!endpoint.Search()) {
        return -1;
    }
    endpoint.PumpUntil(norvane::find::FinderEndpoint::After(3), std::nullopt,
                       [&](const norvane::app::DeviceRows& rows) {
                           // Stamped at each notification. If some replies never come, the time is
                           // that of the last notification, and *listed tells how many rows there
                           // were.
                           last = Clock::now();
                           return rows.rowRefs.size() == static_cast<size_t>(n);
                       });
    *listed = endpoint.rows.rowRefs.size();
    return MsSince(start, last);
}

// The appliances of BurstDevices(n, true) shared out over several
// simulators in one namespace, so that their replies leave at once.
bool StartSimulators(const Lab& lab, int n, std::vector<std::unique_ptr<LabProcess>>* sims) {
    const nlohmann::json devices = nlohmann::json::parse(BurstDevices(n, true))["devices"];
    for (int part = 0; part < kSimulators; ++part) {
        nlohmann::json share = nlohmann::json::array();
        // Deals the devices out in turn: with four simulators, part 1 gets devices 1, 5, 9 and so
        // on, and 2000 devices make 500 each.
        for (size_t i = static_cast<size_t>(part); i < devices.size(); i += kSimulators) {
            share.push_back(devices[i]);
        }
        sims->push_back(lab.StartSim("sims", nlohmann::json{{"devices", share}}.dump()));
        // Simulators already started stay in `sims`, which the caller owns and cleans up.
        if (sims->back() == nullptr) {
            return false;
        }
    }
    return true;
}

// Paired runs in one lab; the medians and their ratio.
bool CompareWithBareSocket() {
    std::string error;
    const std::unique_ptr<Lab> lab = Lab::Up(BurstLan(kFinderBurst), &error);
    // Declared after the lab, so the processes are destroyed before the lab they run in.
    std::vector<std::unique_ptr<LabProcess>> sims;
    if (lab == nullptr || !StartSimulators(*lab, kFinderBurst, &sims)) {
        std::fprintf(stderr, "discovery_burst: %s\n",
                     lab == nullptr ? error.c_str() : "nas-sim did not start");
        return false;
    }
    InsideNamespace host(lab->Namespace("host"));
    std::vector<double> bare, finder;
    size_t listed = 0;
    // The two kinds of run alternate, so that a change in the machine's load touches both.
    for (int run = 0; run < 5; ++run) {
        bare.push_back(BareSocketBurst(kFinderBurst));
        finder.push_back(FinderBurst(kFinderBurst, &listed));
        std::printf("  run %d: bare socket %.1f ms, norvane-find %.1f ms (%zu/%d listed)\n",
                    run + 1, bare.back(), finder.back(), listed, kFinderBurst);
    }
    std::sort(bare.begin(), bare.end());
    std::sort(finder.begin(), finder.end());
    // The middle of the sorted times: five runs give index 2, the third value.
    const double b = bare[bare.size() / 2], f = finder[finder.size() / 2];
    std::printf(
        "%d replies from %d simulators, medians: bare socket %.1f ms, norvane-find %.1f ms, "
        "ratio %.2f (goal: at most 1.2)\n",
        kFinderBurst, kSimulators, b, f, b > 0 ? f / b : 0);
    return true;
}

}  // namespace

int main() {
    if (!norvane::lab::IsRoot()) {
        std::puts("discovery_burst: needs root to build its lab; skipped");
        // A skipped benchmark counts as success, so a run without root does not fail.
        return 0;
    }
    std::puts("N     buffer asked / effective            listed     to last row     RcvbufErrors");
    for (int n : {100, 500, 1000}) {
        std::string error;
        // Each size gets a lab of its own, since the network is built for n devices; it is torn
        // down at the end of the round.
        const std::unique_ptr<Lab> lab = Lab::Up(BurstLan(n), &error);
        if (lab == nullptr) {
            std::fprintf(stderr, "discovery_burst: %s\n", error.c_str());
            return 1;
        }
        const auto sim = lab->StartSim("sims", BurstDevices(n, false));
        if (sim == nullptr) {
            std::fputs("discovery_burst: nas-sim did not start\n", stderr);
            return 1;
        }
        InsideNamespace host(lab->Namespace("host"));
        // Three cases that differ in one thing at a time: the first two in buffer size, the last
        // two in whether the rows are rebuilt.
        for (const auto& [request, rebuild] :
             {std::pair{kLargeRequest, true}, {kStockCap, true}, {kStockCap, false}}) {
            const Result r = RunBurst(n, request, rebuild);
            std::printf("%-5d %8d / %-8d %-14s %4zu/%-4d %10.1f ms %16ld\n", n, request,
                        r.effectiveBuffer, rebuild ? "" : "(no rebuild)", r.listed, n, r.lastRowMs,
                        r.bufferDrops);
            // Shows each line as soon as it is measured, also when the output goes to a pipe.
            std::fflush(stdout);
        }
        // Only the largest burst is used to measure the memory per reply.
        if (n == 1000) {
            MeasureTruesize(kStockCap);
        }
    }
    // The exit code tells only whether the comparison could be set up; a ratio above the goal is
    // printed but does not fail the run.
    return CompareWithBareSocket() ? 0 : 1;
}

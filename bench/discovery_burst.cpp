// A burst of N replies to one search, read as the window reads them: one
// datagram per readiness message and a full rebuild of the rows (cells
// included) per stored reply. Needs root; builds its own lab.
#include <linux/sock_diag.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/device_rows.h"
#include "platform/poll_loop.h"
#include "protocol/discovery_client.h"
#include "protocol/host_conf_packet.h"
#include "tests/lab/burst_lab.h"
#include "tests/lab/lab_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using norvane::lab::BurstDevices;
using norvane::lab::BurstLan;
using norvane::lab::InsideNamespace;
using norvane::lab::Lab;
using norvane::lab::UdpCounter;
using norvane::protocol::CHostConf_Client;

constexpr int kLargeRequest = 4 * 1024 * 1024;
constexpr int kStockCap = 212992;  // the stock net.core.rmem_max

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
    client.Search(2010, nullptr, nullptr);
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
    client.Search(2010, nullptr, nullptr);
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

}  // namespace

int main() {
    if (!norvane::lab::IsRoot()) {
        std::puts("discovery_burst: needs root to build its lab; skipped");
        return 0;
    }
    std::puts("N     buffer asked / effective            listed     to last row     RcvbufErrors");
    for (int n : {100, 500, 1000}) {
        std::string error;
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
        for (const auto& [request, rebuild] :
             {std::pair{kLargeRequest, true}, {kStockCap, true}, {kStockCap, false}}) {
            const Result r = RunBurst(n, request, rebuild);
            std::printf("%-5d %8d / %-8d %-14s %4zu/%-4d %10.1f ms %16ld\n", n, request,
                        r.effectiveBuffer, rebuild ? "" : "(no rebuild)", r.listed, n, r.lastRowMs,
                        r.bufferDrops);
            std::fflush(stdout);
        }
        if (n == 1000) {
            MeasureTruesize(kStockCap);
        }
    }
    return 0;
}

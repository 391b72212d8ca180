// A flood of replies: one host on the LAN hears the search and answers its
// source port with 100 000 made-up appliances, as fast as it can send, while
// one real appliance of each kind answers too. The discovery client reads as
// the tools read: one datagram per socket message, each notification
// counted. Prints the rows listed per 100 ms, the longest time the loop kept
// a message waiting, peak memory against the tables' bound, and whether the
// real appliances were listed. Needs root; builds its own lab.
#include <arpa/inet.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/flood_host.h"
#include "platform/poll_loop.h"
#include "protocol/device_record.h"
#include "protocol/device_table.h"
#include "protocol/discovery_client.h"
#include "protocol/host_conf_packet.h"
#include "tests/lab/burst_lab.h"
#include "tests/lab/lab_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using norvane::bench::kBucket;
using norvane::bench::ListenerReport;
using norvane::bench::Ms;
using norvane::bench::StatusKb;
using norvane::lab::InsideNamespace;
using norvane::lab::Lab;
using norvane::protocol::CHostConf_Client;
using norvane::protocol::DeviceRecord;

constexpr uint32_t kDevicesChanged = 1124;
constexpr uint32_t kHeartbeat = 1200;

// Reads for `seconds` after the search, as the tools do.
ListenerReport Read(double seconds) {
    ListenerReport report;
    norvane::platform::PollLoop loop;
    CHostConf_Client client;
    client.SetTraceStream(nullptr);
    std::ofstream("/proc/self/clear_refs") << "5";
    report.baseKb = StatusKb("VmRSS");
    if (client.Open(&loop, kDevicesChanged, 0, nullptr) == 0) {
        std::fputs("flood: cannot open the discovery endpoint\n", stderr);
        return report;
    }
    const auto listed = [&] {
        return client.Table(1).size() + client.Table(2).size() + client.Table(3).size();
    };
    const Clock::time_point start = Clock::now();
    client.Search(norvane::protocol::kAppliancePort, nullptr, nullptr);
    // A message posted every 5 ms, as a timer or a repaint would be: how
    // long it waits is how long the loop stalled.
    std::atomic<bool> stop{false};
    std::thread heartbeat([&] {
        while (!stop) {
            const auto at = Clock::now().time_since_epoch().count();
            loop.PostMessage(kHeartbeat, static_cast<uintptr_t>(at), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Clock::time_point bucketEnd = start + kBucket;
    size_t notifications = 0;
    loop.RunUntil(end, [&](uint32_t message, uintptr_t wParam, intptr_t) {
        const Clock::time_point now = Clock::now();
        while (now >= bucketEnd) {
            report.listedPerBucket.push_back(listed());
            bucketEnd += kBucket;
        }
        if (message == CHostConf_Client::kSocketMessage) {
            client.ReceiveOne();
        } else if (message == kDevicesChanged) {
            ++notifications;
        } else if (message == kHeartbeat) {
            const Clock::time_point posted{Clock::duration(static_cast<Clock::rep>(wParam))};
            report.longestWaitMs = std::max(report.longestWaitMs, Ms(now - posted));
        }
    });
    stop = true;
    heartbeat.join();
    report.peakKb = StatusKb("VmHWM");
    uint32_t meminfo[SK_MEMINFO_VARS] = {};
    socklen_t length = sizeof meminfo;
    getsockopt(client.Socket(), SOL_SOCKET, SO_MEMINFO, meminfo, &length);
    report.drops = meminfo[SK_MEMINFO_DROPS];
    for (uint32_t kind = 1; kind <= 3; ++kind) {
        for (const DeviceRecord& entry : client.Table(kind)) {
            const std::string name(entry.RawText(norvane::protocol::kHostName));
            if (name.starts_with("REAL-")) {
                report.realListed.push_back(name);
            }
        }
    }
    client.Close();
    return report;
}

bool Run(const Lab& lab, int senders) {
    norvane::bench::FloodingHost flooding(lab, senders);
    ListenerReport read;
    {
        InsideNamespace host(lab.Namespace("host"));
        if (!host.ok()) {
            std::fputs("flood: cannot enter the host namespace\n", stderr);
            return false;
        }
        read = Read(3.0);
    }
    norvane::bench::PrintFlood(flooding.Finish(), senders);
    norvane::bench::PrintListener(read, "loop", 0);
    return true;
}

}  // namespace

int main() {
    if (!norvane::lab::IsRoot()) {
        std::puts("flood: needs root to build its lab; skipped");
        return 0;
    }
    const norvane::bench::FloodLab started = norvane::bench::StartFloodLab("flood");
    if (started.lab == nullptr) {
        return 1;
    }
    const Lab& lab = *started.lab;
    // One sending thread, then four (each with its own socket): one alone
    // spends its time in the network stack and sends less than a reader takes.
    for (int senders : {1, 4}) {
        if (!Run(lab, senders)) {
            return 1;
        }
    }
    return 0;
}

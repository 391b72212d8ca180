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

#include "platform/poll_loop.h"
#include "protocol/device_record.h"
#include "protocol/device_table.h"
#include "protocol/discovery_client.h"
#include "protocol/host_conf_packet.h"
#include "tests/lab/burst_lab.h"
#include "tests/lab/lab_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using norvane::lab::InsideNamespace;
using norvane::lab::Lab;
using norvane::protocol::CHostConf_Client;
using norvane::protocol::DeviceRecord;

constexpr int kFlood = 100000;
constexpr int kBatch = 64;
constexpr uint32_t kDevicesChanged = 1124;
constexpr uint32_t kHeartbeat = 1200;
constexpr auto kBucket = std::chrono::milliseconds(100);

constexpr const char* kLan = R"(
lan a
iface host eth0 a 10.1.0.1/16
iface flood eth0 a 10.1.0.2/16
iface real eth0 a 10.1.0.3/16
)";

constexpr const char* kRealAppliances = R"({"devices": [
  {"name": "REAL-1", "kind": 1, "address": "10.1.0.3", "mask": "255.255.0.0"},
  {"name": "REAL-2", "kind": 2, "address": "10.1.0.3", "mask": "255.255.0.0"},
  {"name": "REAL-3", "kind": 3, "address": "10.1.0.3", "mask": "255.255.0.0"}
]})";

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// kB from a "Name:   123 kB" line of /proc/self/status.
long StatusKb(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    std::string unit;
    while (status >> key) {
        if (key == name + ":") {
            status >> value;
            return value;
        }
        std::getline(status, unit);
    }
    return -1;
}

struct FloodReport {
    int sent = 0;
    double sendMs = 0;
};

// One sender of the flooding host: waits for the first search request, then
// answers its source with its share of the kFlood replies of kind 1, each
// with its own hardware address.
void Flood(const std::string& netns, int sender, int senders, std::atomic<int>* listening,
           FloodReport* report) {
    InsideNamespace inside(netns);
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const int buffer = 4 * 1024 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUFFORCE, &buffer, sizeof buffer);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(norvane::protocol::kAppliancePort);
    if (!inside.ok() || fd < 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0) {
        std::fputs("flood: the flooding host cannot listen\n", stderr);
        ++*listening;
        return;
    }
    ++*listening;
    timeval wait{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    uint8_t request[1024];
    sockaddr_in source{};
    socklen_t sourceLength = sizeof source;
    if (recvfrom(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&source),
                 &sourceLength) <= 0) {
        close(fd);
        return;
    }
    DeviceRecord record;
    record.SetRawText(norvane::protocol::kHostName, "FLOOD");
    const std::vector<uint8_t> reply =
        norvane::protocol::BuildReply(norvane::protocol::kPacketIdQuintor, record);
    // The primary hardware address: record bytes 32 to 37 after the header.
    const size_t macAt = reply.size() - DeviceRecord::kSize + 32;
    std::vector<std::vector<uint8_t>> packets(kBatch, reply);
    std::vector<iovec> vectors(kBatch);
    std::vector<mmsghdr> messages(kBatch);
    const int share = kFlood / senders;
    const Clock::time_point start = Clock::now();
    int sent = 0;
    while (sent < share) {
        const int n = std::min(kBatch, share - sent);
        for (int i = 0; i < n; ++i) {
            const uint32_t number = static_cast<uint32_t>(sender * share + sent + i);
            uint8_t* mac = packets[i].data() + macAt;
            mac[0] = 0x02;
            mac[1] = 0xF1;
            mac[2] = 0;
            mac[3] = static_cast<uint8_t>(number >> 16);
            mac[4] = static_cast<uint8_t>(number >> 8);
            mac[5] = static_cast<uint8_t>(number);
            vectors[i] = {packets[i].data(), packets[i].size()};
            messages[i] = {};
            messages[i].msg_hdr.msg_name = &source;
            messages[i].msg_hdr.msg_namelen = sourceLength;
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int done = sendmmsg(fd, messages.data(), n, 0);
        if (done <= 0) {
            break;
        }
        sent += done;
    }
    report->sendMs = Ms(Clock::now() - start);
    report->sent = sent;
    close(fd);
}

struct ReadReport {
    std::vector<size_t> listedPerBucket;
    double longestWaitMs = 0;
    long peakKb = 0;
    long baseKb = 0;
    unsigned drops = 0;
    std::vector<std::string> realListed;
};

// Reads for `seconds` after the search, as the tools do.
ReadReport Read(double seconds) {
    ReadReport report;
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
    std::atomic<int> listening{0};
    std::vector<FloodReport> floods(senders);
    std::vector<std::thread> flooders;
    for (int sender = 0; sender < senders; ++sender) {
        flooders.emplace_back(Flood, lab.Namespace("flood"), sender, senders, &listening,
                              &floods[static_cast<size_t>(sender)]);
    }
    while (listening < senders) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ReadReport read;
    {
        InsideNamespace host(lab.Namespace("host"));
        if (!host.ok()) {
            std::fputs("flood: cannot enter the host namespace\n", stderr);
            for (std::thread& flooder : flooders) {
                flooder.join();
            }
            return false;
        }
        read = Read(3.0);
    }
    FloodReport flood;
    for (size_t sender = 0; sender < flooders.size(); ++sender) {
        flooders[sender].join();
        flood.sent += floods[sender].sent;
        flood.sendMs = std::max(flood.sendMs, floods[sender].sendMs);
    }
    std::printf(
        "flood: %d replies of distinct appliances sent by %d threads in %.1f ms (%.0f a "
        "second)\n",
        flood.sent, senders, flood.sendMs, flood.sendMs > 0 ? flood.sent / flood.sendMs * 1000 : 0);
    std::puts("  time      listed   rows a second");
    size_t before = 0;
    for (size_t i = 0; i < read.listedPerBucket.size(); ++i) {
        const size_t now = read.listedPerBucket[i];
        if (now != before || i < 2) {
            std::printf("  %4zu ms %8zu %12zu\n", (i + 1) * 100, now, (now - before) * 10);
        }
        before = now;
    }
    // Tables at their bound, each entry with its stamp and index node, and
    // the read-ahead backlog full.
    constexpr long kIndexEntryBytes = 8 + 48;
    const long boundKb = (3L * static_cast<long>(norvane::protocol::DeviceTable::kLimit) *
                              (static_cast<long>(DeviceRecord::kSize) + kIndexEntryBytes) +
                          static_cast<long>(CHostConf_Client::kBacklogLimit) * 1028) /
                         1024;
    std::printf("longest wait of a message in the loop: %.1f ms (goal: at most 100)\n",
                read.longestWaitMs);
    std::printf("memory: %ld kB before, peak %ld kB, growth %ld kB; bound %ld kB (%s)\n",
                read.baseKb, read.peakKb, read.peakKb - read.baseKb, boundKb,
                read.peakKb - read.baseKb <= boundKb ? "within" : "OVER");
    std::printf("dropped by the system's receive buffer: %u\n", read.drops);
    std::printf("real appliances listed: %zu of 3 (%s)\n", read.realListed.size(),
                read.realListed.size() == 3 ? "all" : "MISSING");
    return true;
}

}  // namespace

int main() {
    if (!norvane::lab::IsRoot()) {
        std::puts("flood: needs root to build its lab; skipped");
        return 0;
    }
    std::string error;
    const std::unique_ptr<Lab> lab = Lab::Up(kLan, &error);
    if (lab == nullptr) {
        std::fprintf(stderr, "flood: %s\n", error.c_str());
        return 1;
    }
    const auto real = lab->StartSim("real", kRealAppliances);
    if (real == nullptr) {
        std::fputs("flood: nas-sim did not start\n", stderr);
        return 1;
    }
    // One sending thread, then four (each with its own socket): one alone
    // spends its time in the network stack and sends less than a reader takes.
    for (int senders : {1, 4}) {
        if (!Run(*lab, senders)) {
            return 1;
        }
    }
    return 0;
}

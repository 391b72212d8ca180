#include "bench/flood_host.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "protocol/device_record.h"
#include "protocol/device_table.h"
#include "protocol/discovery_client.h"
#include "protocol/host_conf_packet.h"

namespace norvane::bench {

namespace {

using Clock = std::chrono::steady_clock;
using lab::InsideNamespace;
using protocol::DeviceRecord;

constexpr int kBatch = 64;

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
    bound.sin_port = htons(protocol::kAppliancePort);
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
    record.SetRawText(protocol::kHostName, "FLOOD");
    const std::vector<uint8_t> reply = protocol::BuildReply(protocol::kPacketIdQuintor, record);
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

}  // namespace

const char* const kFloodLan = R"(
lan a
iface host eth0 a 10.1.0.1/16
iface flood eth0 a 10.1.0.2/16
iface real eth0 a 10.1.0.3/16
)";

const char* const kRealAppliances = R"({"devices": [
  {"name": "REAL-1", "kind": 1, "address": "10.1.0.3", "mask": "255.255.0.0"},
  {"name": "REAL-2", "kind": 2, "address": "10.1.0.3", "mask": "255.255.0.0"},
  {"name": "REAL-3", "kind": 3, "address": "10.1.0.3", "mask": "255.255.0.0"}
]})";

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

FloodLab StartFloodLab(const char* program) {
    FloodLab started;
    std::string error;
    started.lab = lab::Lab::Up(kFloodLan, &error);
    if (started.lab == nullptr) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return {};
    }
    started.real = started.lab->StartSim("real", kRealAppliances);
    if (started.real == nullptr) {
        std::fprintf(stderr, "%s: nas-sim did not start\n", program);
        return {};
    }
    return started;
}

FloodingHost::FloodingHost(const lab::Lab& lab, int senders) : reports(senders) {
    for (int sender = 0; sender < senders; ++sender) {
        threads.emplace_back(Flood, lab.Namespace("flood"), sender, senders, &listening,
                             &reports[static_cast<size_t>(sender)]);
    }
    while (listening < senders) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FloodingHost::~FloodingHost() {
    Finish();
}

FloodReport FloodingHost::Finish() {
    FloodReport all;
    for (size_t sender = 0; sender < threads.size(); ++sender) {
        if (threads[sender].joinable()) {
            threads[sender].join();
        }
        all.sent += reports[sender].sent;
        all.sendMs = std::max(all.sendMs, reports[sender].sendMs);
    }
    return all;
}

void PrintFlood(const FloodReport& flood, int senders) {
    std::printf(
        "flood: %d replies of distinct appliances sent by %d threads in %.1f ms (%.0f a "
        "second)\n",
        flood.sent, senders, flood.sendMs, flood.sendMs > 0 ? flood.sent / flood.sendMs * 1000 : 0);
}

void PrintListener(const ListenerReport& report, const char* loop, long rowBytes) {
    std::puts("  time      listed   rows a second");
    size_t before = 0;
    for (size_t i = 0; i < report.listedPerBucket.size(); ++i) {
        const size_t now = report.listedPerBucket[i];
        if (now != before || i < 2) {
            std::printf("  %4zu ms %8zu %12zu\n", (i + 1) * 100, now, (now - before) * 10);
        }
        before = now;
    }
    // Tables at their bound, each entry with its stamp and index node, and
    // the read-ahead backlog full.
    constexpr long kIndexEntryBytes = 8 + 48;
    const long rows = 3L * static_cast<long>(protocol::DeviceTable::kLimit);
    const long boundKb =
        (rows * (static_cast<long>(DeviceRecord::kSize) + kIndexEntryBytes + rowBytes) +
         static_cast<long>(protocol::CHostConf_Client::kBacklogLimit) * 1028) /
        1024;
    std::printf("longest wait of a message in the %s: %.1f ms (goal: at most 100)\n", loop,
                report.longestWaitMs);
    std::printf("memory: %ld kB before, peak %ld kB, growth %ld kB; bound %ld kB (%s)\n",
                report.baseKb, report.peakKb, report.peakKb - report.baseKb, boundKb,
                report.peakKb - report.baseKb <= boundKb ? "within" : "OVER");
    std::printf("dropped by the system's receive buffer: %u\n", report.drops);
    std::printf("real appliances listed: %zu of 3 (%s)\n", report.realListed.size(),
                report.realListed.size() == 3 ? "all" : "MISSING");
}

}  // namespace norvane::bench

// The cost of one echo probe of a live appliance against a bare raw-socket
// echo round trip (goal: within 2x), and the time from stopping the search
// worker during a request to its end (goal: under 50 ms), against a worker
// whose request cannot be cancelled and is waited out.
// Needs root: runs in a lab of its own.
#include <arpa/inet.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "address/echo_prober.h"
#include "address/search_ip_thread.h"
#include "net/echo_probe.h"
#include "tests/lab/echo_probe_lab.h"

using namespace norvane;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 200;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Percentile90(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() * 9 / 10];
}

// One raw socket kept open; each round sends an echo and waits for its reply.
std::vector<double> BareRawRoundTrips(in_addr_t target) {
    std::vector<double> times;
    const int fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (fd < 0) {
        return times;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = target;
    for (uint16_t sequence = 1; sequence <= kRounds; ++sequence) {
        uint8_t packet[8 + 14] = {ICMP_ECHO, 0, 0, 0, 0x12, 0x34};
        packet[6] = static_cast<uint8_t>(sequence >> 8);
        packet[7] = static_cast<uint8_t>(sequence);
        uint32_t sum = 0;
        for (size_t i = 0; i < sizeof(packet); i += 2) {
            sum += static_cast<uint32_t>(packet[i] << 8 | packet[i + 1]);
        }
        sum = (sum & 0xFFFF) + (sum >> 16);
        const uint16_t checksum = htons(static_cast<uint16_t>(~(sum + (sum >> 16))));
        std::memcpy(packet + 2, &checksum, 2);
        const Clock::time_point start = Clock::now();
        sendto(fd, packet, sizeof(packet), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
        for (;;) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 2000) <= 0) {
                break;
            }
            uint8_t reply[1500];
            const ssize_t n = recv(fd, reply, sizeof(reply), 0);
            const size_t header = n > 0 ? static_cast<size_t>(reply[0] & 0x0F) * 4 : 0;
            if (n >= static_cast<ssize_t>(header + 8) && reply[header] == ICMP_ECHOREPLY &&
                reply[header + 6] == packet[6] && reply[header + 7] == packet[7]) {
                times.push_back(Ms(Clock::now() - start));
                break;
            }
        }
    }
    close(fd);
    return times;
}

std::vector<double> ProbeTimes(in_addr_t target) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        int error = 0;
        const Clock::time_point start = Clock::now();
        if (net::EchoProbe(target, 2000, &error) == 1) {
            times.push_back(Ms(Clock::now() - start));
        }
    }
    return times;
}

class NullTarget : public platform::MessageTarget {
public:
    bool PostMessage(uint32_t, uintptr_t, intptr_t) override { return true; }
    bool WatchSocket(int, uint32_t) override { return false; }
    void UnwatchSocket(int) override {}
};

// The socket prober without its cancel: the request runs its course.
class UncancellableProber : public address::EchoProber {
public:
    bool IsStarted() override { return inner->IsStarted(); }
    int EchoProbe(uint32_t address, uint32_t timeoutMs, int* error) override {
        return inner->EchoProbe(address, timeoutMs, error);
    }

private:
    std::shared_ptr<address::EchoProber> inner = address::MakeSocketEchoProber();
};

// Stops a worker `delayMs` into its probing of a silent appliance; the time
// until its thread has ended.
double CancelToEnd(int delayMs, std::shared_ptr<address::EchoProber> prober) {
    NullTarget target;
    address::SearchParams params;
    params.notifyWindow = &target;
    params.mode = address::kCheckAddress;
    params.address = ntohl(inet_addr(lab::EchoLab::kSilent));
    params.subnetMask = 0xFFFFFF00;
    const auto worker = std::make_shared<address::CSearchIpThread>(params, std::move(prober));
    worker->CreateThread();
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    const Clock::time_point stop = Clock::now();
    worker->Stop();
    worker->WaitAndRelease(address::kWorkerWait);
    return Ms(Clock::now() - stop);
}

}  // namespace

int main() {
    const std::string reason = lab::LabUnavailableReason();
    if (!reason.empty()) {
        std::fprintf(stderr, "echo_probe_bench: %s\n", reason.c_str());
        return 2;
    }
    lab::EchoLab lab;
    if (!lab.Ready()) {
        std::fprintf(stderr, "echo_probe_bench: the lab could not be built\n");
        return 1;
    }
    const in_addr_t live = inet_addr(lab::EchoLab::kLive);
    std::vector<double> bare;
    lab.InNamespace("host", [&] { bare = BareRawRoundTrips(live); });
    std::printf("bare raw echo round trip: median %.3f ms, p90 %.3f ms (%zu replies)\n",
                Median(bare), Percentile90(bare), bare.size());
    for (const auto& [name, range] : {std::pair{"datagram", "0 2147483647"}, {"raw", "1 0"}}) {
        lab.Exec("host", std::string("sysctl -q -w net.ipv4.ping_group_range='") + range + "'");
        std::vector<double> probes;
        lab.InNamespace("host", [&] { probes = ProbeTimes(live); });
        // The difference is the socket each call opens and closes.
        std::printf(
            "EchoProbe (%s socket): median %.3f ms, p90 %.3f ms (%zu replies), "
            "%.2fx bare, +%.1f us\n",
            name, Median(probes), Percentile90(probes), probes.size(),
            Median(bare) > 0 ? Median(probes) / Median(bare) : 0.0,
            (Median(probes) - Median(bare)) * 1000);
    }
    double worst = 0;
    double worstBaseline = 0;
    for (int delay : {100, 500, 900, 1300, 1700}) {
        double took = 0;
        double baseline = 0;
        lab.InNamespace("host", [&] {
            baseline = CancelToEnd(delay, std::make_shared<UncancellableProber>());
            took = CancelToEnd(delay, address::MakeSocketEchoProber());
        });
        std::printf(
            "stop %4d ms into a 2000-ms request: worker ended %.1f ms later "
            "(waited out: %.1f ms)\n",
            delay, took, baseline);
        worst = std::max(worst, took);
        worstBaseline = std::max(worstBaseline, baseline);
    }
    std::printf(
        "stop to worker end, worst: baseline (request waited out) %.1f ms, ours %.1f ms, "
        "ratio %.4f (goal under 50 ms)\n",
        worstBaseline, worst, worstBaseline > 0 ? worst / worstBaseline : 0.0);
    return 0;
}

#pragma once

// The flooding host of the flood benchmarks: one lab host that hears the
// search and answers its source with 100 000 made-up appliances as fast as
// it can, beside one real appliance of each kind.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/lab/lab_fixture.h"

namespace norvane::bench {

inline constexpr int kFlood = 100000;

inline double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The lab: the host under test, the flooding host and the real appliances.
extern const char* const kFloodLan;
extern const char* const kRealAppliances;

// The lab up with its real appliances answering; no lab (said on standard
// error, as `program`) when it cannot be built.
struct FloodLab {
    std::unique_ptr<lab::Lab> lab;
    std::unique_ptr<lab::LabProcess> real;
};
FloodLab StartFloodLab(const char* program);

struct FloodReport {
    int sent = 0;
    double sendMs = 0;
};

// `senders` threads of the flooding host, each with its own socket, that
// answer the first search request they hear with their share of the flood.
class FloodingHost {
public:
    FloodingHost(const lab::Lab& lab, int senders);
    ~FloodingHost();
    FloodingHost(const FloodingHost&) = delete;
    FloodingHost& operator=(const FloodingHost&) = delete;

    // Waits for every sender, then says what they sent.
    FloodReport Finish();

private:
    std::atomic<int> listening{0};
    std::vector<FloodReport> reports;
    std::vector<std::thread> threads;
};

// kB from a "Name:   123 kB" line of /proc/self/status.
long StatusKb(const std::string& name);

// What the host under test saw of a flood.
struct ListenerReport {
    // Rows listed at the end of each 100 ms from the first search packet.
    std::vector<size_t> listedPerBucket;
    double longestWaitMs = 0;
    long baseKb = 0;
    long peakKb = 0;
    unsigned drops = 0;
    std::vector<std::string> realListed;
};

inline constexpr auto kBucket = std::chrono::milliseconds(100);

// Prints the report; the memory bound is that of the client's tables and
// backlog, plus `rowBytes` for each row they can list.
void PrintListener(const ListenerReport& report, const char* loop, long rowBytes);

// Prints what the flooding host sent.
void PrintFlood(const FloodReport& flood, int senders);

}  // namespace norvane::bench

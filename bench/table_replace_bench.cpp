// The cost of a re-announcement in a full device table: the newest entry
// replaced (the baseline) against the oldest (goal: the same cost).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "protocol/device_record.h"
#include "protocol/device_table.h"

using namespace norvane;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 200;

protocol::DeviceRecord WithKey(uint32_t n) {
    protocol::DeviceRecord record;
    protocol::AddressBlock primary = record.GetBlock(protocol::Block::Primary);
    primary.macAddress = {0x02,
                          0x00,
                          static_cast<uint8_t>(n >> 24),
                          static_cast<uint8_t>(n >> 16),
                          static_cast<uint8_t>(n >> 8),
                          static_cast<uint8_t>(n)};
    record.SetBlock(protocol::Block::Primary, primary);
    return record;
}

// Median microseconds of re-announcing the entry at the front (oldest) or
// at the back (newest) of a full table.
double ReplaceCost(protocol::DeviceTable& table, bool oldest) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        const auto& entries = table.Entries();
        const protocol::DeviceRecord again = oldest ? entries.front() : entries.back();
        const Clock::time_point start = Clock::now();
        table.Store(again);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    protocol::DeviceTable table(protocol::kRecordQuintor);
    for (uint32_t n = 0; n < protocol::DeviceTable::kLimit; ++n) {
        table.Store(WithKey(n));
    }
    const double newest = ReplaceCost(table, false);
    const double oldest = ReplaceCost(table, true);
    std::printf(
        "full table of %zu entries: re-announcing the newest entry (baseline) %.2f us, "
        "the oldest %.2f us, ratio %.1f (goal 1)\n",
        table.Entries().size(), newest, oldest, newest > 0 ? oldest / newest : 0.0);
    return 0;
}

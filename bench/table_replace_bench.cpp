// The cost of a re-announcement at both ends of a full device table: the
// contiguous table (the baseline) against the ordered one, whose cost is
// meant to be the same wherever the entry stands.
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

template <typename Table>
void Fill(Table& table) {
    for (uint32_t n = 0; n < protocol::DeviceTable::kLimit; ++n) {
        table.Store(WithKey(n));
    }
}

// Median microseconds of re-announcing the entry that `pick` names.
template <typename Table, typename Pick>
double ReplaceCost(Table& table, Pick pick) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        const protocol::DeviceRecord again = pick(table);
        const Clock::time_point start = Clock::now();
        table.Store(again);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    protocol::DeviceTable plain(protocol::kRecordQuintor);
    Fill(plain);
    const double plainNewest =
        ReplaceCost(plain, [](protocol::DeviceTable& t) { return t.Entries().back(); });
    const double plainOldest =
        ReplaceCost(plain, [](protocol::DeviceTable& t) { return t.Entries().front(); });

    protocol::OrderedDeviceTable ordered(protocol::kRecordQuintor);
    Fill(ordered);
    const double orderedNewest =
        ReplaceCost(ordered, [](protocol::OrderedDeviceTable& t) { return t.Back(); });
    const double orderedOldest =
        ReplaceCost(ordered, [](protocol::OrderedDeviceTable& t) { return t.At(0); });

    std::printf("re-announcing in a full table of %u entries, median of %d:\n",
                static_cast<unsigned>(protocol::DeviceTable::kLimit), kRounds);
    std::printf("  contiguous (baseline): newest %.2f us, oldest %.2f us, oldest/newest %.1f\n",
                plainNewest, plainOldest, plainNewest > 0 ? plainOldest / plainNewest : 0.0);
    std::printf("  ordered (ours):        newest %.2f us, oldest %.2f us, oldest/newest %.1f\n",
                orderedNewest, orderedOldest,
                orderedNewest > 0 ? orderedOldest / orderedNewest : 0.0);
    std::printf("  oldest, baseline/ours: %.0fx\n",
                orderedOldest > 0 ? plainOldest / orderedOldest : 0.0);
    return 0;
}

// The cost of a re-announcement at both ends of a full device table: the
// contiguous table (the baseline) against the ordered one, whose cost is
// meant to be the same wherever the entry stands; and the same through the
// discovery client and the window's device list (on a list control that
// draws nothing), as the window's thread pays it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/device_list.h"
#include "platform/list_control.h"
#include "protocol/device_record.h"
#include "protocol/device_table.h"
#include "protocol/discovery_client.h"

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

// A list control that keeps only its row count.
class CountingList : public platform::ListControl {
public:
    void InsertRow(int, Cells) override { ++rows; }
    void RemoveRow(int) override { --rows; }
    void ReplaceRows(int count, const std::function<Cells(int row)>&) override { rows = count; }
    void DeleteAllRows() override { rows = 0; }
    int RowCount() const override { return rows; }
    void SelectRow(int) override {}
    int SelectedRow() const override { return -1; }
    void InsertColumn(int, std::string_view, int, int) override {}
    int ClientWidth() const override { return 800; }
    int ColumnWidth(int) const override { return 0; }
    std::vector<int> ColumnOrder() const override { return {}; }
    void SetColumnOrder(const std::vector<int>&) override {}

private:
    int rows = 0;
};

// The client's tables and the list following them, one reply at a time.
struct Window {
    protocol::CHostConf_Client client;
    CountingList control;
    app::DeviceList list{control};

    void Reply(const protocol::DeviceRecord& record) {
        client.StoreRecord(record.Image().data(), 1, 1);
        list.Follow({&client.Table(1), &client.Table(2), &client.Table(3)}, client.LastChange(),
                    std::nullopt);
    }
};

// Median microseconds of the reply that re-announces the entry `pick` names.
template <typename Pick>
double WindowReplaceCost(Window& window, Pick pick) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        const protocol::DeviceRecord again = pick(window.client.Table(1));
        const Clock::time_point start = Clock::now();
        window.Reply(again);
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
        ReplaceCost(ordered, [](protocol::OrderedDeviceTable& t) { return t.back(); });
    const double orderedOldest =
        ReplaceCost(ordered, [](protocol::OrderedDeviceTable& t) { return t[0]; });

    std::printf("re-announcing in a full table of %u entries, median of %d:\n",
                static_cast<unsigned>(protocol::DeviceTable::kLimit), kRounds);
    std::printf("  contiguous (baseline): newest %.2f us, oldest %.2f us, oldest/newest %.1f\n",
                plainNewest, plainOldest, plainNewest > 0 ? plainOldest / plainNewest : 0.0);
    std::printf("  ordered (ours):        newest %.2f us, oldest %.2f us, oldest/newest %.1f\n",
                orderedNewest, orderedOldest,
                orderedNewest > 0 ? orderedOldest / orderedNewest : 0.0);
    std::printf("  oldest, baseline/ours: %.0fx\n",
                orderedOldest > 0 ? plainOldest / orderedOldest : 0.0);

    const auto window = std::make_unique<Window>();
    for (uint32_t n = 0; n < protocol::DeviceTable::kLimit; ++n) {
        window->Reply(WithKey(n));
    }
    const double windowNewest =
        WindowReplaceCost(*window, [](protocol::OrderedDeviceTable& t) { return t.back(); });
    const double windowOldest =
        WindowReplaceCost(*window, [](protocol::OrderedDeviceTable& t) { return t[0]; });
    std::printf(
        "  client and device list (ours): newest %.2f us, oldest %.2f us, "
        "oldest/newest %.1f; oldest against the contiguous table alone: %.0fx less\n",
        windowNewest, windowOldest, windowNewest > 0 ? windowOldest / windowNewest : 0.0,
        windowOldest > 0 ? plainOldest / windowOldest : 0.0);
    return 0;
}

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/device_record.h"
#include "protocol/list_row_ref.h"

namespace norvane::app {

inline constexpr int kColumnCount = 16;

// The columns by number.
enum Column : int {
    kNameColumn = 0,
    kAddress1Column,
    kAddress2Column,
    kAddress3Column,
    kAddress4Column,
    kRaidColumn,
    kFreeSpaceColumn,
    kWorkgroupColumn,
    kOsColumn,
    kMac1Column,
    kMac2Column,
    kMac3Column,
    kMac4Column,
    kWebUiColumn,
    kRavarOdorColumn,
    kDuvaviColumn,
};

// As the list control numbers them.
enum class ColumnAlignment : int { Left = 0, Center = 2 };

struct ColumnSpec {
    int column;
    int titleId;
    ColumnAlignment alignment;
    int widthPercent;
};
extern const std::array<ColumnSpec, kColumnCount> kColumns;

using RowCells = std::array<std::string, kColumnCount>;

// The sixteen cell texts (UTF-8) of one record of the given RecordKind.
RowCells CellsOf(const protocol::DeviceRecord& record, uint32_t recordKind);

// The rows of one rebuild: the record copies behind them, one reference per
// row, and the row of the appliance awaited in the address-setting state.
struct DeviceRows {
    std::array<std::vector<protocol::DeviceRecord>, 3> listedRecords;
    std::vector<protocol::ListRowRef> rowRefs;
    int pendingRow = -1;

    const protocol::DeviceRecord& RecordAt(const protocol::ListRowRef& ref) const {
        return listedRecords[ref.recordKind - 1][ref.index];
    }
    const protocol::DeviceRecord& RecordOfRow(size_t row) const { return RecordAt(rowRefs[row]); }
};

// The reference of the row of listed record `index` of `recordKind`.
protocol::ListRowRef RowRefOf(uint32_t recordKind, uint32_t index);

// Whether `record` is the appliance awaited under `mac` in the
// address-setting state: its primary hardware address, or with
// FlagAdapters12 that of adapter 1 or 2.
bool IsAwaited(const protocol::DeviceRecord& record, const protocol::MacAddress& mac);

// One step of a rebuild: the rows of one device table, after those already
// in `rows`. Sets byte 15 of every name in the table itself; a later match of
// `pendingMac` overrides an earlier one.
void AppendRows(uint32_t recordKind, std::vector<protocol::DeviceRecord>& table,
                const std::optional<protocol::MacAddress>& pendingMac, DeviceRows& rows);

// Rebuilds the rows from the three device tables (kinds 1, 2, 3 in that
// order). Sets byte 15 of every name in the tables themselves. `pendingMac`
// is the awaited hardware address while an address is being set.
DeviceRows BuildRows(std::array<std::vector<protocol::DeviceRecord>*, 3> tables,
                     const std::optional<protocol::MacAddress>& pendingMac);

}  // namespace norvane::app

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

struct ColumnSpec {
    int column;
    int titleId;
    int alignment;  // 0 left, 2 centre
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

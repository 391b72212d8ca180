#include "app/device_rows.h"

#include "res/string_table.h"

namespace norvane::app {

using protocol::Block;
using protocol::DeviceRecord;

const std::array<ColumnSpec, kColumnCount> kColumns = {{
    {0, 102, 0, 25},
    {1, 103, 0, 22},
    {2, 133, 0, 22},
    {3, 136, 0, 22},
    {4, 137, 0, 0},
    {5, 128, 0, 0},
    {6, 129, 0, 0},
    {7, 105, 0, 0},
    {8, 127, 0, 25},
    {9, 104, 0, 20},
    {10, 134, 0, 20},
    {11, 138, 0, 20},
    {12, 139, 0, 0},
    {13, 135, 2, 0},
    {14, 140, 2, 0},
    {15, 141, 2, 0},
}};

namespace {

bool UsesAdapterLayout(const DeviceRecord& record, uint32_t recordKind) {
    return recordKind == 3 || (record.flags() & protocol::FlagAdapters12) != 0;
}

}  // namespace

RowCells CellsOf(const DeviceRecord& record, uint32_t recordKind) {
    RowCells cells;
    cells[0] = record.Text(protocol::kHostName);
    cells[5] = record.RaidText(recordKind);
    cells[6] = record.FreeSpaceText();
    cells[7] = record.Text(protocol::kWorkgroup);
    cells[8] = record.OsText(recordKind);
    cells[13] = record.WebUiMark(recordKind);
    if (!UsesAdapterLayout(record, recordKind)) {
        cells[1] = record.AddressText(recordKind, Block::Primary);
        cells[9] = record.MacText(Block::Primary);
        return cells;
    }
    // AddressText of adapters 3 and 4 already gives "   -" without their
    // presence bit; their hardware addresses need the test here.
    const bool adapters34 = (record.flags() & protocol::FlagAdapters34) != 0;
    const std::string none(res::LoadString(132));
    cells[1] = record.AddressText(recordKind, Block::Adapter0);
    cells[2] = record.AddressText(recordKind, Block::Adapter1);
    cells[3] = record.AddressText(recordKind, Block::Adapter2);
    cells[4] = record.AddressText(recordKind, Block::Adapter3);
    cells[9] = record.MacText(Block::Adapter0);
    cells[10] = record.MacText(Block::Adapter1);
    cells[11] = adapters34 ? record.MacText(Block::Adapter2) : none;
    cells[12] = adapters34 ? record.MacText(Block::Adapter3) : none;
    return cells;
}

namespace {

bool MatchesPending(const DeviceRecord& record, const protocol::MacAddress& mac) {
    if (record.GetBlock(Block::Primary).macAddress == mac) {
        return true;
    }
    return (record.flags() & protocol::FlagAdapters12) != 0 &&
           (record.GetBlock(Block::Adapter0).macAddress == mac ||
            record.GetBlock(Block::Adapter1).macAddress == mac);
}

}  // namespace

void AppendRows(uint32_t recordKind, std::vector<DeviceRecord>& table,
                const std::optional<protocol::MacAddress>& pendingMac, DeviceRows& rows) {
    auto& listed = rows.listedRecords[recordKind - 1];
    listed.reserve(listed.size() + table.size());
    for (DeviceRecord& entry : table) {
        entry.MutableImage()[15] = 0;
        const int rowCounter = static_cast<int>(rows.rowRefs.size());
        listed.push_back(entry);
        rows.rowRefs.push_back(
            {recordKind == 1 ? 1u : 2u, recordKind, static_cast<uint32_t>(listed.size() - 1)});
        if (pendingMac && MatchesPending(entry, *pendingMac)) {
            rows.pendingRow = rowCounter;
        }
    }
}

DeviceRows BuildRows(std::array<std::vector<DeviceRecord>*, 3> tables,
                     const std::optional<protocol::MacAddress>& pendingMac) {
    DeviceRows rows;
    for (uint32_t kind = 1; kind <= 3; ++kind) {
        AppendRows(kind, *tables[kind - 1], pendingMac, rows);
    }
    return rows;
}

}  // namespace norvane::app

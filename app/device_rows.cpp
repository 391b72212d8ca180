#include "app/device_rows.h"

#include "protocol/host_conf_packet.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::app {

using protocol::Block;
using protocol::DeviceRecord;
using protocol::ListRowRef;

namespace {

constexpr ColumnAlignment kLeft = ColumnAlignment::Left;
constexpr ColumnAlignment kCenter = ColumnAlignment::Center;

}  // namespace

// DefaultColumnWidth reads this table by column number, so the entries must stay in the order of
// the Column enum. A percentage of 0 gives a default width of 0, which the header menu shows as a
// closed column.
const std::array<ColumnSpec, kColumnCount> kColumns = {{
    {kNameColumn, 102, kLeft, 25},
    {kAddress1Column, 103, kLeft, 22},
    {kAddress2Column, 133, kLeft, 22},
    {kAddress3Column, 136, kLeft, 22},
    {kAddress4Column, 137, kLeft, 0},
    {kRaidColumn, 128, kLeft, 0},
    {kFreeSpaceColumn, 129, kLeft, 0},
    {kWorkgroupColumn, 105, kLeft, 0},
    {kOsColumn, 127, kLeft, 25},
    {kMac1Column, 104, kLeft, 20},
    {kMac2Column, 134, kLeft, 20},
    {kMac3Column, 138, kLeft, 20},
    {kMac4Column, 139, kLeft, 0},
    {kWebUiColumn, 135, kCenter, 0},
    {kRavarOdorColumn, 140, kCenter, 0},
    {kDuvaviColumn, 141, kCenter, 0},
}};

namespace {

bool UsesAdapterLayout(const DeviceRecord& record, uint32_t recordKind) {
    return recordKind == protocol::kRecordTorvexArrays ||
           (record.flags() & protocol::FlagAdapters12) != 0;
}

}  // namespace

RowCells CellsOf(const DeviceRecord& record, uint32_t recordKind) {
    RowCells cells;
    cells[kNameColumn] = record.Text(protocol::kHostName);
    cells[kRaidColumn] = record.RaidText(recordKind);
    cells[kFreeSpaceColumn] = record.FreeSpaceText();
    cells[kWorkgroupColumn] = record.Text(protocol::kWorkgroup);
    cells[kOsColumn] = record.OsText(recordKind);
    cells[kWebUiColumn] = record.WebUiMark(recordKind);
    if (!UsesAdapterLayout(record, recordKind)) {
        cells[kAddress1Column] = record.AddressText(recordKind, Block::Primary);
        cells[kMac1Column] = record.MacText(Block::Primary);
        return cells;
    }
    // AddressText of adapters 3 and 4 already gives "   -" without their
    // presence bit; their hardware addresses need the test here.
    const bool adapters34 = (record.flags() & protocol::FlagAdapters34) != 0;
    const std::string none(res::LoadString(res::kNoValueText));
    cells[kAddress1Column] = record.AddressText(recordKind, Block::Adapter0);
    cells[kAddress2Column] = record.AddressText(recordKind, Block::Adapter1);
    cells[kAddress3Column] = record.AddressText(recordKind, Block::Adapter2);
    cells[kAddress4Column] = record.AddressText(recordKind, Block::Adapter3);
    cells[kMac1Column] = record.MacText(Block::Adapter0);
    cells[kMac2Column] = record.MacText(Block::Adapter1);
    cells[kMac3Column] = adapters34 ? record.MacText(Block::Adapter2) : none;
    cells[kMac4Column] = adapters34 ? record.MacText(Block::Adapter3) : none;
    return cells;
}

ListRowRef RowRefOf(uint32_t recordKind, uint32_t index) {
    // Kind 1 is the only layout of the first family's replies.
    const uint32_t packetIdKind = recordKind == protocol::kRecordQuintor
                                      ? protocol::kPacketIdQuintor
                                      : protocol::kPacketIdTorvex;
    return {packetIdKind, recordKind, index};
}

// The primary address is compared for every record, also one shown by its adapters. Unlike in
// UsesAdapterLayout, kind 3 alone does not bring in the adapter blocks; the flag must be set.
bool IsAwaited(const DeviceRecord& record, const protocol::MacAddress& mac) {
    if (record.GetBlock(Block::Primary).macAddress == mac) {
        return true;
    }
    return (record.flags() & protocol::FlagAdapters12) != 0 &&
           (record.GetBlock(Block::Adapter0).macAddress == mac ||
            record.GetBlock(Block::Adapter1).macAddress == mac);
}

void AppendRows(uint32_t recordKind, std::vector<DeviceRecord>& table,
                const std::optional<protocol::MacAddress>& pendingMac, DeviceRows& rows) {
    auto& listed = rows.listedRecords[recordKind - 1];
    listed.reserve(listed.size() + table.size());
    for (DeviceRecord& entry : table) {
        // Cleared before the copy is made, so the table's record and the listed one both carry the
        // zero.
        entry.MutableImage()[15] = 0;
        // Read before the reference is added, so it is this record's own row, counted over all
        // kinds so far.
        const int rowCounter = static_cast<int>(rows.rowRefs.size());
        listed.push_back(entry);
        rows.rowRefs.push_back(RowRefOf(recordKind, static_cast<uint32_t>(listed.size() - 1)));
        if (pendingMac && IsAwaited(entry, *pendingMac)) {
            rows.pendingRow = rowCounter;
        }
    }
}

// The table pointers are dereferenced unchecked and must not be null.
DeviceRows BuildRows(std::array<std::vector<DeviceRecord>*, 3> tables,
                     const std::optional<protocol::MacAddress>& pendingMac) {
    DeviceRows rows;
    for (uint32_t kind = 1; kind <= 3; ++kind) {
        AppendRows(kind, *tables[kind - 1], pendingMac, rows);
    }
    return rows;
}

}  // namespace norvane::app

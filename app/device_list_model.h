#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/device_rows.h"
#include "protocol/discovery_client.h"

namespace norvane::app {

// The device list's rows as a table model, kept in step with the discovery
// client's three tables. After every change the rows, their references, the
// record copies and the pending row are those of a rebuild from the tables;
// a change that follows the last one seen costs one row, whatever the number
// of rows listed. Cell texts are made when the row is built and stay as the
// appliance reported them, whatever later happens to the record copy.
class DeviceListModel : public QAbstractTableModel {
public:
    using Tables = std::array<std::vector<protocol::DeviceRecord>*, 3>;

    explicit DeviceListModel(QObject* parent = nullptr);

    // Brings the rows in step with `tables`, whose last change is `change`.
    // `pendingMac` is the awaited hardware address while an address is being
    // set. Sets byte 15 of every name it lists in the table entry itself.
    void Follow(Tables tables, const protocol::TableChange& change,
                const std::optional<protocol::MacAddress>& pendingMac);
    // Shows no rows but keeps the records and references behind them; the
    // next Follow builds every row again.
    void Clear();

    const DeviceRows& Rows() const { return rows; }
    // For edits of a record copy in place. Such an edit lasts until the next
    // Follow, which copies the records again from the tables, as a rebuild
    // does.
    std::array<std::vector<protocol::DeviceRecord>, 3>& MutableListedRecords();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    using Cells = std::array<QString, kColumnCount>;

    void Rebuild(Tables tables, const std::optional<protocol::MacAddress>& pendingMac);
    // One change after the last one seen; false when the rows did not come
    // out as the tables are (then they are rebuilt).
    bool Apply(Tables tables, const protocol::TableChange& change,
               const std::optional<protocol::MacAddress>& pendingMac);
    void RemoveEntry(uint32_t recordKind, size_t index);
    void AppendEntry(uint32_t recordKind, protocol::DeviceRecord& entry,
                     const std::optional<protocol::MacAddress>& pendingMac);
    void ScanPending(const std::optional<protocol::MacAddress>& pendingMac);
    int BlockStart(uint32_t recordKind) const;
    static Cells CellsFor(const protocol::DeviceRecord& record, uint32_t recordKind);

    DeviceRows rows;
    // Per RecordKind, beside the listed records.
    std::array<std::vector<Cells>, 3> cells;
    bool shown = false;
    bool recordsEdited = false;
    uint64_t seenSerial = 0;
    // The awaited address the pending row was found for.
    std::optional<protocol::MacAddress> pendingFor;
};

}  // namespace norvane::app

#pragma once

#include <QAbstractTableModel>
#include <array>
#include <optional>
#include <vector>

#include "app/device_rows.h"

namespace norvane::app {

// The device list's rows as a table model. Cells are made when the view asks
// for them, so a rebuild costs the same whatever the number of rows.
class DeviceListModel : public QAbstractTableModel {
public:
    explicit DeviceListModel(QObject* parent = nullptr);

    // Shows these rows from now on.
    void Replace(DeviceRows newRows);
    // Shows no rows but keeps the records and references behind them.
    void Clear();

    const DeviceRows& Rows() const { return rows; }
    // For edits of a record in place; the rows keep their cells until the
    // next Replace.
    DeviceRows& MutableRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const RowCells& CellsOfRow(int row) const;

    DeviceRows rows;
    // The records as the rebuild found them, kept from the first edit on:
    // a row shows what its appliance reported, not what an action wrote
    // into its record since.
    std::optional<std::array<std::vector<protocol::DeviceRecord>, 3>> reported;
    bool shown = false;
    // The view asks for a row's cells one by one: keep the last row's.
    mutable int cachedRow = -1;
    mutable RowCells cachedCells;
};

}  // namespace norvane::app

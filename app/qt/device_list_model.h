#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/device_rows.h"
#include "platform/list_control.h"

namespace norvane::app {

// The device list's rows as a table model: the cell texts the list control
// was given, row by row, and the column titles of the column table.
class DeviceListModel : public QAbstractTableModel {
public:
    explicit DeviceListModel(QObject* parent = nullptr);

    void InsertRow(int row, platform::ListControl::Cells cells);
    void RemoveRow(int row);
    void ReplaceRows(int count,
                     const std::function<platform::ListControl::Cells(int row)>& cellsOf);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    using Cells = std::array<QString, kColumnCount>;
    static std::unique_ptr<Cells> Converted(platform::ListControl::Cells cells);

    // By pointer, so that a row inserted among many moves pointers only.
    std::vector<std::unique_ptr<Cells>> rows;
};

}  // namespace norvane::app

#pragma once

#include <QSortFilterProxyModel>

namespace norvane::app {

// The device list as a header click sorts it: addresses and free space by
// value, other columns by their text, ties in the appliances' own order.
// Unsorted (column -1) it is the appliances' own order. Rows of the source
// model are the rows of the window's references; view rows map to them.
class DeviceSortProxy : public QSortFilterProxyModel {
public:
    explicit DeviceSortProxy(QObject* parent = nullptr);

    // The source row shown at `viewRow`, and the view row of `sourceRow`;
    // -1 when there is none.
    int SourceRow(int viewRow) const;
    int ViewRow(int sourceRow) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace norvane::app

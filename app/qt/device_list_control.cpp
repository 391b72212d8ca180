#include "app/qt/device_list_control.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "app/qt/device_list_model.h"
#include "app/qt/device_list_view.h"
#include "app/qt/device_sort_proxy.h"

namespace norvane::app {

DeviceListControl::DeviceListControl(DeviceListView& view, DeviceListModel& model,
                                     DeviceSortProxy& proxy)
    : view(view), model(model), proxy(proxy) {
    QObject::connect(view.selectionModel(), &QItemSelectionModel::selectionChanged, &view, [this] {
        if (programmatic == 0 && userSelected) {
            userSelected();
        }
    });
}

template <typename Change>
void DeviceListControl::Programmatic(Change change) {
    ++programmatic;
    change();
    --programmatic;
}

void DeviceListControl::InsertRow(int row, Cells cells) {
    view.BeforeRowsChange();
    Programmatic([&] { model.InsertRow(row, cells); });
}

void DeviceListControl::RemoveRow(int row) {
    view.BeforeRowsChange();
    Programmatic([&] { model.RemoveRow(row); });
}

void DeviceListControl::ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) {
    view.BeforeRowsChange();
    Programmatic([&] { model.ReplaceRows(count, cellsOf); });
}

void DeviceListControl::DeleteAllRows() {
    Programmatic([&] { model.Clear(); });
}

int DeviceListControl::RowCount() const {
    return model.rowCount();
}

void DeviceListControl::SelectRow(int row) {
    view.setFocus();
    const QModelIndex index = proxy.index(proxy.ViewRow(row), 0);
    if (!index.isValid()) {
        return;
    }
    // The list is not scrolled to the row; the user's own moves still
    // scroll it.
    Programmatic([&] {
        view.setAutoScroll(false);
        view.selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view.setAutoScroll(true);
    });
}

int DeviceListControl::SelectedRow() const {
    const QModelIndexList selected = view.selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : proxy.SourceRow(selected.first().row());
}

void DeviceListControl::InsertColumn(int column, std::string_view, int, int width) {
    // Titles and alignments are the model's, from the same column table.
    view.header()->resizeSection(column, width);
}

int DeviceListControl::ClientWidth() const {
    return view.contentsRect().width();
}

int DeviceListControl::ColumnWidth(int column) const {
    return view.header()->sectionSize(column);
}

std::vector<int> DeviceListControl::ColumnOrder() const {
    const QHeaderView* header = view.header();
    std::vector<int> order;
    for (int position = 0; position < header->count(); ++position) {
        order.push_back(header->logicalIndex(position));
    }
    return order;
}

void DeviceListControl::SetColumnOrder(const std::vector<int>& order) {
    QHeaderView* header = view.header();
    std::vector<bool> seen(static_cast<size_t>(header->count()));
    if (order.size() != seen.size()) {
        return;
    }
    for (int column : order) {
        if (column < 0 || column >= header->count() || seen[static_cast<size_t>(column)]) {
            return;
        }
        seen[static_cast<size_t>(column)] = true;
    }
    for (int position = 0; position < static_cast<int>(order.size()); ++position) {
        header->moveSection(header->visualIndex(order[static_cast<size_t>(position)]), position);
    }
}

}  // namespace norvane::app

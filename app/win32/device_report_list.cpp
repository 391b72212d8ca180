#include "app/win32/device_report_list.h"

#include <algorithm>

#include "app/list_sort.h"

namespace norvane::app {

namespace {

RowCells ToRowCells(platform::ListControl::Cells cells) {
    RowCells row;
    std::copy_n(cells.begin(), std::min(cells.size(), row.size()), row.begin());
    return row;
}

}  // namespace

void DeviceReportList::InsertRow(int row, Cells cells) {
    if (row < 0 || static_cast<size_t>(row) > rows.size()) {
        return;
    }
    int selected = SelectedRow();
    rows.insert(rows.begin() + row, ToRowCells(cells));
    if (sortColumn < 0) {
        ReportList::InsertRow(row, cells);
        return;
    }
    ShowSorted(selected >= row ? selected + 1 : selected);
}

void DeviceReportList::RemoveRow(int row) {
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) {
        return;
    }
    const int selected = SelectedRow();
    rows.erase(rows.begin() + row);
    if (sortColumn < 0) {
        ReportList::RemoveRow(row);
        return;
    }
    ShowSorted(selected == row ? -1 : selected > row ? selected - 1 : selected);
}

void DeviceReportList::ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) {
    rows.clear();
    for (int row = 0; row < count; ++row) {
        rows.push_back(ToRowCells(cellsOf(row)));
    }
    if (sortColumn < 0) {
        ReportList::ReplaceRows(count, [&](int row) { return Cells(rows[row]); });
        return;
    }
    ShowSorted(-1);
}

void DeviceReportList::DeleteAllRows() {
    rows.clear();
    order.clear();
    ReportList::DeleteAllRows();
}

int DeviceReportList::ViewRow(int row) const {
    if (sortColumn < 0) {
        return row;
    }
    const auto at = std::ranges::find(order, row);
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

void DeviceReportList::SelectRow(int row) {
    ReportList::SelectRow(ViewRow(row));
}

int DeviceReportList::SelectedRow() const {
    const int view = ReportList::SelectedRow();
    if (sortColumn < 0 || view < 0 || static_cast<size_t>(view) >= order.size()) {
        return view;
    }
    return order[static_cast<size_t>(view)];
}

void DeviceReportList::SortBy(int column) {
    if (column < 0 || column >= kColumnCount) {
        return;
    }
    descending = column == sortColumn && !descending;
    const int selected = SelectedRow();
    sortColumn = column;
    ShowSorted(selected);
}

void DeviceReportList::ShowSorted(int selected) {
    order.resize(rows.size());
    for (size_t row = 0; row < order.size(); ++row) {
        order[row] = static_cast<int>(row);
    }
    const auto column = static_cast<size_t>(sortColumn);
    std::ranges::stable_sort(order, [&](int a, int b) {
        const int compared = CompareCells(sortColumn, rows[static_cast<size_t>(a)][column],
                                          rows[static_cast<size_t>(b)][column]);
        return descending ? compared > 0 : compared < 0;
    });
    ReportList::ReplaceRows(static_cast<int>(order.size()), [&](int view) {
        return Cells(rows[static_cast<size_t>(order[static_cast<size_t>(view)])]);
    });
    if (const int view = ViewRow(selected); view >= 0) {
        ReportList::SelectRow(view);
    }
}

std::optional<RowCells> DeviceReportList::SelectedCells() const {
    const int row = SelectedRow();
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) {
        return std::nullopt;
    }
    return rows[static_cast<size_t>(row)];
}

std::vector<RowCells> DeviceReportList::ShownCells() const {
    if (sortColumn < 0) {
        return rows;
    }
    std::vector<RowCells> shown;
    for (const int row : order) {
        shown.push_back(rows[static_cast<size_t>(row)]);
    }
    return shown;
}

}  // namespace norvane::app

#pragma once

#include "platform/win32/report_list.h"

#include <optional>
#include <vector>

#include "app/device_rows.h"

namespace norvane::app {

// The device list of template 102: the report list, sorted by a header
// click (again for descending) while row numbers stay the logic's.
class DeviceReportList : public platform::win32::ReportList {
public:
    using ReportList::ReportList;

    void InsertRow(int row, Cells cells) override;
    void RemoveRow(int row) override;
    void ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) override;
    void DeleteAllRows() override;
    void SelectRow(int row) override;
    int SelectedRow() const override;

    // A header click on `column`.
    void SortBy(int column);
    // The selected row's cells, and every row's in the order shown.
    std::optional<RowCells> SelectedCells() const;
    std::vector<RowCells> ShownCells() const;

private:
    // Shows the rows sorted again, `selected` (a logic row, or -1) selected.
    void ShowSorted(int selected);
    int ViewRow(int row) const;
    // Whether logic row `a` is shown above logic row `b` while sorted.
    bool ShownBefore(int a, int b) const;

    // The cells of every row, in the logic's order.
    std::vector<RowCells> rows;
    // While sorted: the logic's row shown at each view row.
    std::vector<int> order;
    int sortColumn = -1;
    bool descending = false;
};

}  // namespace norvane::app

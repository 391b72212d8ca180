#include "app/win32/device_report_list.h"

namespace norvane::app {

void DeviceReportList::InsertRow(int row, Cells cells) {
    Changing([&] { ReportList::InsertRow(row, cells); });
}

void DeviceReportList::RemoveRow(int row) {
    Changing([&] { ReportList::RemoveRow(row); });
}

void DeviceReportList::ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) {
    Changing([&] { ReportList::ReplaceRows(count, cellsOf); });
}

void DeviceReportList::DeleteAllRows() {
    Changing([&] { ReportList::DeleteAllRows(); });
}

void DeviceReportList::SelectRow(int row) {
    Changing([&] { ReportList::SelectRow(row); });
}

}  // namespace norvane::app

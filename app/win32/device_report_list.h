#pragma once

#include "platform/win32/report_list.h"

namespace norvane::app {

// The device list of template 102: the report list, telling the user's
// selection apart from the logic's. Every change the logic makes (rows,
// SelectRow) notifies LVN_ITEMCHANGED too; while one runs, IsChanging holds.
class DeviceReportList : public platform::win32::ReportList {
public:
    using ReportList::ReportList;

    void InsertRow(int row, Cells cells) override;
    void RemoveRow(int row) override;
    void ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) override;
    void DeleteAllRows() override;
    void SelectRow(int row) override;

    bool IsChanging() const { return changing > 0; }

private:
    template <typename Change>
    void Changing(Change&& change) {
        ++changing;
        change();
        --changing;
    }

    int changing = 0;
};

}  // namespace norvane::app

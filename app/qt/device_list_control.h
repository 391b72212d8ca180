#pragma once

#include <functional>
#include <vector>

#include "platform/list_control.h"

namespace norvane::app {

class DeviceListModel;
class DeviceListView;
class DeviceSortProxy;

// The list control of the main window on Qt: the rows in a model, a sort
// proxy between the model and the view (header clicks), row numbers mapped
// between the logic's and the view's. `userSelected` runs when the user
// selects a row, not when the logic does.
class DeviceListControl : public platform::ListControl {
public:
    DeviceListControl(DeviceListView& view, DeviceListModel& model, DeviceSortProxy& proxy);

    void SetUserSelectionHandler(std::function<void()> handler) { userSelected = handler; }

    void InsertRow(int row, Cells cells) override;
    void RemoveRow(int row) override;
    void ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) override;
    void DeleteAllRows() override;
    int RowCount() const override;
    void SelectRow(int row) override;
    int SelectedRow() const override;
    void InsertColumn(int column, std::string_view title, int alignment, int width) override;
    int ClientWidth() const override;
    int ColumnWidth(int column) const override;
    std::vector<int> ColumnOrder() const override;
    void SetColumnOrder(const std::vector<int>& order) override;

private:
    // Runs a change of the logic's own; the selection it moves is not the
    // user's.
    template <typename Change>
    void Programmatic(Change change);

    DeviceListView& view;
    DeviceListModel& model;
    DeviceSortProxy& proxy;
    std::function<void()> userSelected;
    int programmatic = 0;
};

}  // namespace norvane::app

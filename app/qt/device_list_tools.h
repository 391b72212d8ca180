#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "app/device_rows.h"

class QPoint;
class QTreeView;
class QWidget;

namespace norvane::app {

class DeviceSortProxy;

// The device list's everyday tools beside its own behaviour: sorting by a
// header click (again for descending), tooltips of cut cells, copying the
// selected row (Ctrl+C and the list's context menu, with the column titles on
// request) and "Save list as CSV…". Rows are read as the view shows them.
class DeviceListTools : public QObject {
public:
    // Puts `proxy` between `list` and its model and installs the tools.
    DeviceListTools(QTreeView* list, DeviceSortProxy* proxy);

    // The cells of every listed appliance in the order shown.
    std::vector<RowCells> ShownCells() const;
    // The selected row's cells as tab-separated text (tabs and line breaks in
    // a cell become spaces), the titles line first when asked. Empty without
    // a selected row.
    QString SelectedRowText(bool titles) const;
    // Puts that text on the clipboard; false when no row is selected.
    bool CopySelectedRow(bool titles) const;
    // Writes every listed appliance, all sixteen columns, as UTF-8 CSV; on
    // failure false with the reason in `error`.
    bool WriteCsv(const QString& path, QString* error) const;
    // Asks for the file with a standard save dialog (`askPath` in its place
    // when set, an empty answer cancels) and writes it; a failure is shown.
    void SaveListAsCsv();
    void SetPathQuestion(std::function<QString()> question) { askPath = std::move(question); }

    // The list's context menu at `position` of its viewport.
    void ShowContextMenu(const QPoint& position);

    static const char* const kCopyText;
    static const char* const kCopyWithTitlesText;
    static const char* const kSaveCsvText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RowCells CellsOfViewRow(int viewRow) const;

    QTreeView* list;
    DeviceSortProxy* proxy;
    std::function<QString()> askPath;
};

}  // namespace norvane::app

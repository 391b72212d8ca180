/*
 * Gives the device list sorting, full-text tooltips, row copying and CSV export. The constructor
 * wires everything up: it puts the proxy between the list and its model, then hooks the key filter
 * and the context menu. Both lead to CopySelectedRow, while saving goes through SaveListAsCsv and
 * WriteCsv. Cells are read through the proxy, so copied and saved rows have the order and text on
 * screen.
 */
#include "app/qt/device_list_tools.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QTreeView>

#include "app/csv_writer.h"
#include "app/qt/cell_tooltip.h"
#include "app/qt/device_sort_proxy.h"
#include "res/string_table.h"

namespace norvane::app {

const char* const DeviceListTools::kCopyText = "コピー";
const char* const DeviceListTools::kCopyWithTitlesText = "列名を付けてコピー";
const char* const DeviceListTools::kSaveCsvText = "一覧を CSV で保存…";

namespace {

constexpr int kProductName = 121;

QString MenuText(const char* source) {
    return QString::fromUtf8(res::Translate("Menu", source));
}

// Separators inside a cell are replaced one for one, so a cell cannot add a field or a line to the
// pasted text: "a\tb" becomes "a b", and a CR LF pair becomes two spaces.
QString TabLine(const RowCells& cells) {
    QStringList fields;
    for (const std::string& cell : cells) {
        QString text = QString::fromUtf8(cell);
        for (QChar& c : text) {
            if (c == u'\t' || c == u'\r' || c == u'\n') {
                c = u' ';
            }
        }
        fields << text;
    }
    return fields.join(u'\t');
}

}  // namespace

DeviceListTools::DeviceListTools(QTreeView* list, DeviceSortProxy* proxy)
    : QObject(list), list(list), proxy(proxy) {
    // Has to come before setModel below, after which list->model() would return the proxy itself.
    // The list must therefore have its model before the tools are made.
    proxy->setSourceModel(list->model());
    list->setModel(proxy);
    // The appliances' own order first: sorting starts from no column.
    list->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorts at once by the header's indicator, which is why the indicator is cleared first, and
    // makes the header sections clickable.
    list->setSortingEnabled(true);
    list->setItemDelegate(new CellToolTipDelegate(list));

    // Before the view's own copy, which takes the current cell alone.
    list->installEventFilter(this);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowContextMenu(position); });
}

bool DeviceListTools::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopySelectedRow(false);
        // Consumed even when nothing is selected, so the view's own copy never replaces the
        // clipboard.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

RowCells DeviceListTools::CellsOfViewRow(int viewRow) const {
    RowCells cells;
    for (int c = 0; c < kColumnCount; ++c) {
        cells[c] = proxy->index(viewRow, c).data(Qt::DisplayRole).toString().toStdString();
    }
    return cells;
}

std::vector<RowCells> DeviceListTools::ShownCells() const {
    std::vector<RowCells> rows;
    for (int row = 0; row < proxy->rowCount(); ++row) {
        rows.push_back(CellsOfViewRow(row));
    }
    return rows;
}

QString DeviceListTools::SelectedRowText(bool titles) const {
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return {};
    }
    // Even a row of blank cells yields its tabs and line break, so empty text can only mean that
    // no row is selected; CopySelectedRow relies on this.
    const QString row = TabLine(CellsOfViewRow(selected.first().row())) + u'\n';
    return titles ? TabLine(ColumnTitles()) + u'\n' + row : row;
}

bool DeviceListTools::CopySelectedRow(bool titles) const {
    const QString text = SelectedRowText(titles);
    if (text.isEmpty()) {
        return false;
    }
    QApplication::clipboard()->setText(text);
    return true;
}

bool DeviceListTools::WriteCsv(const QString& path, QString* error) const {
    const std::string document = CellsAsCsv(ShownCells(), true);
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit(). A failed open or a short write stops the
    // chain before that, and a file already at the path keeps its content.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(document.data(), static_cast<qint64>(document.size())) !=
            static_cast<qint64>(document.size()) ||
        !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void DeviceListTools::SaveListAsCsv() {
    const QString path = askPath
                             ? askPath()
                             : QFileDialog::getSaveFileName(list->window(), MenuText(kSaveCsvText),
                                                            QStringLiteral("norvane.csv"),
                                                            QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!WriteCsv(path, &error)) {
        QMessageBox::warning(list->window(), QString::fromUtf8(res::LoadString(kProductName)),
                             path + u'\n' + error);
    }
}

void DeviceListTools::ShowContextMenu(const QPoint& position) {
    QMenu menu(list);
    const bool selected = list->selectionModel()->hasSelection();
    menu.addAction(MenuText(kCopyText), [this] { CopySelectedRow(false); })->setEnabled(selected);
    menu.addAction(MenuText(kCopyWithTitlesText), [this] { CopySelectedRow(true); })
        ->setEnabled(selected);
    menu.addSeparator();
    // Depends on listed rows, not on a selection, because the export writes the whole list.
    menu.addAction(MenuText(kSaveCsvText), [this] { SaveListAsCsv(); })
        ->setEnabled(proxy->rowCount() > 0);
    // Blocks until the menu closes, so the menu on the stack outlives its actions.
    menu.exec(list->viewport()->mapToGlobal(position));
}

}  // namespace norvane::app

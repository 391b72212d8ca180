/*
 * Carries the column layout between the list's header and the profile, and lets the user change it
 * from a menu. RestoreColumns and StoreColumns are counterparts that share the value names and the
 * byte format of the order. A column number stays with its content, while a position is where the
 * header shows it. A closed column is one of width 0, not a hidden section.
 */
#include "app/list_columns.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <optional>

#include "app/device_rows.h"
#include "platform/qt/profile.h"
#include "res/string_table.h"

namespace norvane::app {

namespace {

const QString kViewSection = QStringLiteral("View");
const QString kColumnOrderValue = QStringLiteral("ColumnOrder");
constexpr int kMaxStoredWidth = 1600;

// The number is two upper-case hexadecimal digits, so column 10 is kept under "ColumnWidth0A".
QString ColumnWidthValue(int column) {
    return QStringLiteral("ColumnWidth") +
           QString::number(column, 16).rightJustified(2, u'0').toUpper();
}

// The column order read from the profile: every position the stored bytes
// cover, the others as they are; nothing unless the result shows every
// column once.
std::optional<std::array<int, kColumnCount>> StoredColumnOrder(const platform::Profile& profile) {
    // Starts from the plain order, which a short value overwrites only in front. Bytes 1, 0 give
    // 1, 0, 2, 3 and so on; a single byte 5 would show column 5 twice and is refused.
    std::array<int, kColumnCount> order{};
    for (int i = 0; i < kColumnCount; ++i) {
        order[static_cast<size_t>(i)] = i;
    }
    const std::optional<QByteArray> stored = profile.GetBinary(kViewSection, kColumnOrderValue);
    if (!stored) {
        return order;
    }
    const int n = std::min<int>(static_cast<int>(stored->size()), kColumnCount);
    for (int i = 0; i < n; ++i) {
        // Without the unsigned cast, a byte above 127 could turn negative, pass the range test
        // below and index outside seen.
        order[static_cast<size_t>(i)] = static_cast<uint8_t>(stored->at(i));
    }
    std::array<bool, kColumnCount> seen{};
    for (int column : order) {
        if (column >= kColumnCount || seen[static_cast<size_t>(column)]) {
            return std::nullopt;
        }
        seen[static_cast<size_t>(column)] = true;
    }
    return order;
}

}  // namespace

// Multiplies before dividing to keep the fraction: 22 percent of 800 pixels with a base of 100
// gives 176. The base must not be 0.
int DefaultColumnWidth(const QTreeView& list, int column, int percentBase) {
    const int width = list.contentsRect().width();
    return width * kColumns[static_cast<size_t>(column)].widthPercent / percentBase;
}

void RestoreColumns(QTreeView& list, bool useDefaultWidths, int percentBase) {
    const platform::Profile profile;
    QHeaderView* header = list.header();
    for (int column = 0; column < kColumnCount; ++column) {
        int width = DefaultColumnWidth(list, column, percentBase);
        if (!useDefaultWidths) {
            const std::optional<int> stored =
                profile.GetInt(kViewSection, ColumnWidthValue(column));
            // The 0 that StoreColumns writes for a closed column is out of range here, so that
            // column starts at its default width.
            if (stored && *stored >= 1 && *stored <= kMaxStoredWidth) {
                width = *stored;
            }
        }
        header->resizeSection(column, width);
    }
    const auto order = StoredColumnOrder(profile);
    for (int position = 0; position < kColumnCount; ++position) {
        const int column = order ? (*order)[static_cast<size_t>(position)] : position;
        // Filling positions from the left leaves finished ones alone, since each later column
        // comes from its own position or further right. The visual index is asked for anew because
        // every move shifts the columns between.
        header->moveSection(header->visualIndex(column), position);
    }
}

void StoreColumns(const QTreeView& list) {
    platform::Profile profile;
    const QHeaderView* header = list.header();
    QByteArray order(kColumnCount, '\0');
    for (int position = 0; position < kColumnCount; ++position) {
        // One byte per position, holding the column shown there, as StoredColumnOrder reads it.
        order[position] = static_cast<char>(header->logicalIndex(position));
    }
    profile.WriteBinary(kViewSection, kColumnOrderValue, order);
    for (int column = 0; column < kColumnCount; ++column) {
        profile.WriteInt(kViewSection, ColumnWidthValue(column), header->sectionSize(column));
    }
}

void ShowColumnMenu(QTreeView& list, const QPoint& position, QWidget* parent) {
    QHeaderView* header = list.header();
    QMenu menu(parent);
    for (int column = 0; column < kColumnCount; ++column) {
        QAction* action = menu.addAction(
            list.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        action->setCheckable(true);
        // Set before the connection below, so that building the menu does not resize the columns.
        action->setChecked(header->sectionSize(column) > 0);
        QObject::connect(action, &QAction::toggled, &menu, [&list, header, column](bool open) {
            // An opened column is as wide as its title and the texts it shows.
            if (open) {
                list.resizeColumnToContents(column);
            } else {
                header->resizeSection(column, 0);
            }
        });
    }
    // A header click sorts the rows; this brings the appliances' own order back.
    menu.addSeparator();
    QAction* ownOrder = menu.addAction(QString::fromUtf8(res::Translate("Menu", kOwnOrderText)));
    // A sort indicator outside the columns means that no sort is active and there is nothing to
    // end.
    ownOrder->setEnabled(header->sortIndicatorSection() >= 0 &&
                         header->sortIndicatorSection() < kColumnCount);
    QObject::connect(ownOrder, &QAction::triggered, &menu,
                     [&list] { list.sortByColumn(-1, Qt::AscendingOrder); });
    // Blocks until the menu closes, so the references captured by the handlers stay valid while
    // they can run.
    menu.exec(header->mapToGlobal(position));
}

}  // namespace norvane::app

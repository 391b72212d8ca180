#pragma once

class QPoint;
class QTreeView;
class QWidget;

namespace norvane::app {

// The device list's columns: default widths from the column table, and the
// order and widths that section "View" of the profile keeps from one run to
// the next.

// Column `column`'s default width in pixels: its share of the list's width.
int DefaultColumnWidth(const QTreeView& list, int column, int percentBase);

// Sets every column's width and the column order at start: the stored widths
// that lie in range unless `useDefaultWidths`, else the defaults; the stored
// order when it shows every column once.
void RestoreColumns(QTreeView& list, bool useDefaultWidths, int percentBase);

// Stores the column order and every width, also a width of 0.
void StoreColumns(const QTreeView& list);

// The header's menu, at `position` of the header: one checkable entry per
// column, which opens a closed column at the width of its contents or closes
// it, and the item that ends a sort by header click.
void ShowColumnMenu(QTreeView& list, const QPoint& position, QWidget* parent);
inline constexpr const char* kOwnOrderText = "装置の順序に戻す";

}  // namespace norvane::app

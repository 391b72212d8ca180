#pragma once

class QPoint;
class QTreeView;
class QWidget;

namespace norvane::app {

// The header's menu, at `position` of the header: one checkable entry per
// column, which opens a closed column at the width of its contents or closes
// it, and the item that ends a sort by header click.
void ShowColumnMenu(QTreeView& list, const QPoint& position, QWidget* parent);
inline constexpr const char* kOwnOrderText = "装置の順序に戻す";

}  // namespace norvane::app

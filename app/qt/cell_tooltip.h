#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace norvane::app {

// The full text of a cell that the view shows cut, or the empty text when it
// fits.
QString CutCellText(const QAbstractItemView& view, const QModelIndex& index);

// Draws cells as usual and gives a cut cell its full text as tooltip; a
// cell that fits has none.
class CellToolTipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

}  // namespace norvane::app

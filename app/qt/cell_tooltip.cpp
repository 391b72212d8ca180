#include "app/qt/cell_tooltip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace norvane::app {

QString CutCellText(const QAbstractItemView& view, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell = view.visualRect(index);
    if (text.isEmpty() || !cell.isValid()) {
        return {};
    }
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = cell;
    // The width the style needs for the whole text with its margins.
    const int needed = view.itemDelegateForIndex(index)->sizeHint(option, index).width();
    return needed > cell.width() ? text : QString();
}

bool CellToolTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QString text = CutCellText(*view, index);
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), text, view, view->visualRect(index));
    }
    return true;
}

}  // namespace norvane::app

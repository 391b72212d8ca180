#include "app/qt/column_menu.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

#include "app/device_rows.h"
#include "res/string_table.h"

namespace norvane::app {

void ShowColumnMenu(QTreeView& list, const QPoint& position, QWidget* parent) {
    QHeaderView* header = list.header();
    QMenu menu(parent);
    for (int column = 0; column < kColumnCount; ++column) {
        QAction* action = menu.addAction(
            list.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        action->setCheckable(true);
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
    ownOrder->setEnabled(header->sortIndicatorSection() >= 0 &&
                         header->sortIndicatorSection() < kColumnCount);
    QObject::connect(ownOrder, &QAction::triggered, &menu,
                     [&list] { list.sortByColumn(-1, Qt::AscendingOrder); });
    menu.exec(header->mapToGlobal(position));
}

}  // namespace norvane::app

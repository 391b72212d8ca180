// The bare dialog the start-up benchmark compares the window with: a tree view
// of 16 columns and six buttons, the same size, shown modally, with the same
// screenshot hook.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/qt/screenshot_hook.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    norvane::app::ScheduleScreenshot();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTreeView;
    list->setModel(new QStandardItemModel(0, 16, list));
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        buttons->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i + 1)));
    }
    layout->addLayout(buttons);
    dialog.resize(554, 297);
    dialog.exec();
    return 0;
}

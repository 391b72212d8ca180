#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <map>

#include "app/qt/about_dialog.h"
#include "app/qt/main_window.h"
#include "app/qt/window_placement.h"
#include "main_window_fixture.h"
#include "platform/message_box.h"
#include "platform/qt/dialog_units.h"

namespace norvane::app {
namespace {

// Reads through a QSettings of its own, so it sees what was saved and not the window's state. A
// missing entry gives an empty array, which fails the tests' length checks.
QByteArray StoredPlacement() {
    QSettings settings(QStringLiteral("TORVEX"), QCoreApplication::applicationName());
    return settings.value(QStringLiteral("Main/Placement")).toByteArray();
}

class MainWindowLayoutTest : public testing_support::MainWindowTest {
protected:
    // Needs Start() first, as `dialog` is null until then. The ids must match those in the
    // expected map below, since the two maps are compared whole.
    std::map<int, QRect> Geometries() const {
        std::map<int, QRect> geometries;
        for (int id : {1, 1000, 1001, 1002, 1011, 1012, 1023, 1024}) {
            geometries[id] = dialog->Control(id)->geometry();
        }
        return geometries;
    }
    // Starting size in pixels, for a template of 369 by 183 dialog units in the window's font.
    QSize TemplateSize() const { return platform::DluRect(dialog->font(), 0, 0, 369, 183).size(); }
};

TEST_F(MainWindowLayoutTest, ControlsSitWhereTheTemplatePutsThem) {
    Start();
    const QFont font = dialog->font();
    EXPECT_EQ(dialog->size(), TemplateSize());
    const std::map<int, QRect> expected = {
        {1, platform::DluRect(font, 312, 160, 52, 17)},
        {1000, platform::DluRect(font, 5, 3, 359, 135)},
        {1001, platform::DluRect(font, 244, 160, 55, 17)},
        {1002, platform::DluRect(font, 5, 144, 359, 11)},
        {1011, platform::DluRect(font, 184, 160, 55, 17)},
        {1012, platform::DluRect(font, 4, 160, 55, 17)},
        {1023, platform::DluRect(font, 64, 160, 55, 17)},
        {1024, platform::DluRect(font, 124, 160, 55, 17)},
    };
    EXPECT_EQ(Geometries(), expected);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Norvane"));
    EXPECT_FALSE(dialog->windowIcon().isNull());
}

TEST_F(MainWindowLayoutTest, WideningAndHeighteningMoveTheAnchoredControls) {
    Start();
    dialog->show();
    const std::map<int, QRect> before = Geometries();
    const QSize grown = dialog->size() + QSize(120, 60);
    dialog->resize(grown);
    // The window system may apply a resize later, so the geometry is read only once the new size
    // has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->size() == grown; }));
    const std::map<int, QRect> after = Geometries();
    // Anchored bottom right: these buttons move by the full growth and keep their size.
    for (int id : {1, 1001, 1011, 1024}) {
        EXPECT_EQ(after.at(id), before.at(id).translated(120, 60)) << id;
    }
    // Anchored bottom left: these move down only.
    for (int id : {1012, 1023}) {
        EXPECT_EQ(after.at(id), before.at(id).translated(0, 60)) << id;
    }
    // adjusted() shifts the edges left, top, right, bottom. Here top and bottom both move by 60,
    // so the control goes down at the same height while its right edge follows the window. The
    // list on the next line keeps its top left corner and takes up all the growth.
    EXPECT_EQ(after.at(1002), before.at(1002).adjusted(0, 60, 120, 60));
    EXPECT_EQ(after.at(1000), before.at(1000).adjusted(0, 0, 120, 60));
}

TEST_F(MainWindowLayoutTest, CannotBeMadeSmallerThanAtStart) {
    Start();
    dialog->show();
    const QSize start = dialog->size();
    EXPECT_EQ(dialog->MinimumSize(), start);
    dialog->resize(200, 100);
    // Gives a late resize time to arrive; without the wait the old size might simply be read too
    // early.
    QTest::qWait(50);
    EXPECT_EQ(dialog->size(), start);
}

TEST_F(MainWindowLayoutTest, PlacementLastsFromOneRunToTheNext) {
    Start();
    dialog->show();
    const QRect placed(60, 40, 700, 380);
    dialog->setGeometry(placed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->geometry() == placed; }));
    dialog->done(QDialog::Accepted);

    const QByteArray stored = StoredPlacement();
    ASSERT_EQ(stored.size(), 44);
    const std::optional<WindowPlacement> placement = WindowPlacement::Decode(stored);
    ASSERT_TRUE(placement);
    EXPECT_EQ(static_cast<uint8_t>(stored[0]), 44);
    EXPECT_EQ(placement->showCommand, WindowPlacement::ShowNormal);
    EXPECT_EQ(placement->normal, placed);

    Start();
    EXPECT_EQ(Inspect(dialog->Core()).defaultLayout(), 0);
    EXPECT_EQ(dialog->geometry(), placed);
    // The list follows the restored size before the window shows.
    const QRect atStart = platform::DluRect(dialog->font(), 5, 3, 359, 135);
    const QRect list = dialog->List()->geometry();
    EXPECT_EQ(placed.width() - (list.x() + list.width()),
              TemplateSize().width() - (atStart.x() + atStart.width()));
}

TEST_F(MainWindowLayoutTest, AWindowClosedMaximisedReopensMaximised) {
    Start();
    dialog->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isMaximized(); }));
    dialog->done(QDialog::Accepted);
    const std::optional<WindowPlacement> placement = WindowPlacement::Decode(StoredPlacement());
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->showCommand, WindowPlacement::ShowMaximized);

    Start();
    // A plain show(), so the maximised state can come only from the stored placement.
    dialog->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isMaximized(); }));
}

TEST_F(MainWindowLayoutTest, APlacementOfAnotherLengthIsIgnored) {
    for (int length : {0, 40, 43, 45, 48}) {
        profile = std::make_unique<testing_support::ScratchProfile>();
        WindowPlacement placement;
        placement.normal = QRect(10, 10, 900, 500);
        QByteArray value = placement.Encode();
        value.resize(length);
        QSettings settings(QStringLiteral("TORVEX"), QCoreApplication::applicationName());
        settings.setValue(QStringLiteral("Main/Placement"), value);
        settings.sync();
        Start();
        EXPECT_EQ(Inspect(dialog->Core()).defaultLayout(), 1) << length;
        EXPECT_EQ(dialog->size(), TemplateSize()) << length;
    }
}

TEST_F(MainWindowLayoutTest, TheCloseButtonAndEscapeEndTheModalRun) {
    struct Case {
        const char* what;
        int result;
    };
    for (const Case c :
         {Case{"close button", platform::kIdOk}, Case{"escape", platform::kIdCancel}}) {
        profile = std::make_unique<testing_support::ScratchProfile>();
        dialog = std::make_unique<MainWindow>();
        const bool escape = c.result == platform::kIdCancel;
        testing_support::ModalAnswerer answer([&](QWidget* shown) {
            if (shown != dialog.get()) {
                return false;
            }
            if (escape) {
                QTest::keyClick(shown, Qt::Key_Escape);
            } else {
                static_cast<QPushButton*>(dialog->Control(1))->click();
            }
            return true;
        });
        EXPECT_EQ(dialog->DoModal(), c.result) << c.what;
        EXPECT_EQ(StoredPlacement().size(), 44) << c.what;
    }
}

TEST_F(MainWindowLayoutTest, TheContextMenuOpensTheAboutBox) {
    Start();
    dialog->show();
    QString item;
    QString title;
    QStringList texts;
    // Called for the menu first and then for the box its item opens. The strings are collected
    // here and compared after both have closed.
    testing_support::ModalAnswerer answer([&](QWidget* shown) {
        if (auto* menu = qobject_cast<QMenu*>(shown)) {
            if (menu->actions().size() == 1) {
                item = menu->actions().front()->text();
                // Return triggers the active item, so the item is made active first.
                menu->setActiveAction(menu->actions().front());
                QTest::keyClick(menu, Qt::Key_Return);
            }
            return false;
        }
        auto* about = dynamic_cast<CAboutDlg*>(shown);
        if (about == nullptr) {
            return false;
        }
        title = about->windowTitle();
        for (const QLabel* label : about->findChildren<QLabel*>()) {
            texts << label->text();
        }
        // Ends the box, so the title and labels are read before this.
        about->findChild<QPushButton*>()->click();
        return true;
    });
    // The centre of control 1002 in the window's coordinates. The event goes to the window itself
    // and carries the same point in screen coordinates as well.
    const QPoint inside = dialog->Control(1002)->geometry().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, dialog->mapToGlobal(inside));
    QCoreApplication::sendEvent(dialog.get(), &event);
    EXPECT_EQ(item, QStringLiteral("バージョン情報(&A)..."));
    EXPECT_EQ(title, QStringLiteral("バージョン情報"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Norvane")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ver 1.70")));
}

}  // namespace
}  // namespace norvane::app

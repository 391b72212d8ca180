/*
 * Sends simulated mouse input to the real main window and checks whether the device menu opens and
 * at which point. The fixture puts one record into the window's core, ends the search and installs
 * an answerer that notes a menu's position and closes it, so the test can go on. The tests then
 * compare the noted position, which stays empty as long as no menu has shown.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <optional>

#include "app/control_ids.h"
#include "app/qt/main_window.h"
#include "main_window_fixture.h"
#include "main_window_support.h"
#include "record_builder.h"

namespace norvane::app {
namespace {

using protocol::Block;
using testing_support::Ip;
using testing_support::ModalAnswerer;
using testing_support::RecordBuilder;

// The window's input for the device actions: where the menu opens and which
// clicks reach it. The window lists one appliance that offers two ways, so
// that a menu shows; the menu is noted and dismissed.
class ActionInput : public testing_support::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // the window is used.
        if (IsSkipped()) {
            return;
        }
        Start();
        const protocol::DeviceRecord record = RecordBuilder()
                                                  .Address(Block::Primary, Ip(10, 77, 0, 30))
                                                  .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, 1})
                                                  .Os(0x80)
                                                  .Flags(protocol::FlagRemoteDesktop)
                                                  .Build();
        // The record goes straight into the client's store, and the change notice after it makes
        // the window list it, so no device has to answer.
        dialog->Core().Client().StoreRecord(record.Image().data(), 1, 1);
        dialog->Core().OnDevicesChanged(1, 0);
        dialog->Core().StopSearch();
        dialog->move(100, 100);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        answerer = std::make_unique<ModalAnswerer>([this](QWidget* shown) {
            if (auto* menu = qobject_cast<QMenu*>(shown)) {
                menuAt = menu->pos();
                menu->close();
            }
            return false;
        });
    }
    void DoubleClickList(Qt::MouseButton button) {
        QTest::mouseDClick(dialog->List()->viewport(), button, {}, QPoint(10, 10));
        // Gives a menu time to open, so that an empty position afterwards means something.
        QTest::qWait(50);
    }

    std::unique_ptr<ModalAnswerer> answerer;
    std::optional<QPoint> menuAt;
};

TEST_F(ActionInput, SettingOpensTheMenuAtTheButton) {
    QTest::mouseClick(static_cast<QPushButton*>(dialog->Control(kSettingButton)), Qt::LeftButton);
    EXPECT_EQ(menuAt, dialog->Control(kSettingButton)->mapToGlobal(QPoint(0, 0)));
}

TEST_F(ActionInput, OnlyTheLeftButtonsDoubleClickOpensTheMenuAtTheCursor) {
    // Away from the point in the list where the double click is sent, so a menu placed by the
    // click instead of the cursor would be noticed.
    const QPoint cursor(230, 170);
    QCursor::setPos(cursor);
    // The buttons that must do nothing come first, since the position noted for a left double
    // click would stay set and spoil their check.
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        DoubleClickList(button);
        EXPECT_FALSE(menuAt) << button;
    }
    DoubleClickList(Qt::LeftButton);
    EXPECT_EQ(menuAt, cursor);
}

TEST_F(ActionInput, TheListDisabledForTheWaitTakesNoDoubleClick) {
    dialog->Core().OpenEndpoint();
    // The address differs from that of the listed appliance, whose record ends in 1. The wait is
    // what disables the list, and the assertion below makes sure of that before the click.
    dialog->Core().BeginAddressSetting({0, 0x90, 0xFE, 0, 0, 9});
    ASSERT_FALSE(dialog->List()->isEnabled());
    DoubleClickList(Qt::LeftButton);
    EXPECT_FALSE(menuAt);
    // The wait goes on: the endpoint stays open for the appliance's answer.
    EXPECT_EQ(Inspect(dialog->Core()).addressSetting(), 1);
    EXPECT_EQ(Inspect(dialog->Core()).endpointOpen(), 1);
    EXPECT_NE(Inspect(dialog->Core()).tickTimer(), 0);
}

}  // namespace
}  // namespace norvane::app

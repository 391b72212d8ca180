/*
 * Drives the device actions with real mouse clicks on a window double and reads the double's
 * counters to see how far each click got: the search stopped, a wait for an address ended, an
 * address requested, an endpoint opened or closed. The fixture lists one appliance and shows the
 * window before each test. Tests that expect a menu or a message box set up an answerer before the
 * click, which records what appeared and dismisses it.
 */
#include "actions/device_actions.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "action_window_double.h"
#include "main_window_support.h"
#include "record_builder.h"
#include "res/string_table.h"

namespace norvane::actions {
namespace {

using protocol::Block;
using testing_support::ActionWindowDouble;
using testing_support::Ip;
using testing_support::ModalAnswerer;
using testing_support::RecordBuilder;

// Notes where a menu opened and dismisses it.
std::unique_ptr<ModalAnswerer> DismissMenu(std::optional<QPoint>& position) {
    // The optional is captured by reference, so it must outlive the answerer. The position is read
    // before close(), while the menu is still shown.
    return std::make_unique<ModalAnswerer>([&position](QWidget* shown) {
        if (auto* menu = qobject_cast<QMenu*>(shown)) {
            position = menu->pos();
            menu->close();
        }
        return false;
    });
}

// A window listing one appliance that offers two ways, so that a menu shows.
class EntryPoints : public ::testing::Test {
protected:
    void SetUp() override {
        window.List(1, RecordBuilder()
                           .Address(Block::Primary, Ip(192, 168, 1, 30))
                           .Os(0x80)
                           .Flags(protocol::FlagRemoteDesktop)
                           .Build());
        // The row is listed and the controls are wired before the window is shown. A failed
        // exposure wait is fatal, so no test clicks on a window that never appeared.
        actions.WireControls();
        window.move(100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QPoint SettingButtonCorner() const {
        return window.Control(CDeviceActions::kSettingButton)->mapToGlobal(QPoint(0, 0));
    }
    void Click(int id) {
        QTest::mouseClick(static_cast<QPushButton*>(window.Control(id)), Qt::LeftButton);
    }
    void ClickSetting() { Click(CDeviceActions::kSettingButton); }
    void DoubleClickList() {
        // Item views take mouse events on their viewport, so the point (10, 10) counts from the
        // corner of the row area, below the header.
        QWidget* viewport = static_cast<QTreeView*>(window.Control(1000))->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, 10));
    }

    ActionWindowDouble window;
    CDeviceActions actions{window};
    std::optional<QPoint> menuAt;
};

TEST_F(EntryPoints, SettingOpensTheMenuAtTheButtonAndAsksAfresh) {
    const auto answerer = DismissMenu(menuAt);
    // A left-over choice of 3 has to be back at 0 once the menu is dismissed, or the next click
    // could act on an old answer.
    actions.menuChoice = 3;
    ClickSetting();
    EXPECT_EQ(window.stops, 1);
    EXPECT_EQ(menuAt, SettingButtonCorner());
    EXPECT_EQ(actions.menuChoice, 0);
    EXPECT_EQ(window.addressRequests, 0);
}

TEST_F(EntryPoints, DoubleClickOpensTheMenuAtTheCursorEvenWhileAnAddressIsSet) {
    const auto answerer = DismissMenu(menuAt);
    const QPoint cursor(230, 170);
    QCursor::setPos(cursor);
    window.settingAddress = true;
    actions.menuChoice = 4;
    DoubleClickList();
    EXPECT_EQ(window.stops, 1);
    // Zero ends and one stop show that the double click went past the wait, where a button would
    // have ended it.
    EXPECT_EQ(window.addressSettingEnds, 0);
    EXPECT_EQ(menuAt, cursor);
}

// Every action button; the double click acts as 設定 but ignores the wait.
constexpr int kButtons[] = {1011, 1012, 1023, 1024};

TEST_F(EntryPoints, NoSelectedRowOnlyStopsTheSearch) {
    const auto answerer = DismissMenu(menuAt);
    window.selected = -1;
    // The count runs on, so each click must add exactly one stop: 1 to 4 for the buttons, then 5
    // for the double click.
    int stops = 0;
    for (int id : kButtons) {
        SCOPED_TRACE(id);
        Click(id);
        EXPECT_EQ(window.stops, ++stops);
    }
    DoubleClickList();
    EXPECT_EQ(window.stops, ++stops);
    EXPECT_FALSE(menuAt);
    EXPECT_EQ(window.addressRequests, 0);
    EXPECT_EQ(window.opens, 0);
}

TEST_F(EntryPoints, ButtonsWhileAnAddressIsSetOnlyEndTheWait) {
    const auto answerer = DismissMenu(menuAt);
    int ends = 0;
    for (int id : kButtons) {
        SCOPED_TRACE(id);
        // Set again on every pass, so that each button meets a wait whatever the click before it
        // left behind.
        window.settingAddress = true;
        Click(id);
        EXPECT_EQ(window.addressSettingEnds, ++ends);
        EXPECT_EQ(window.stops, 0);
    }
    EXPECT_FALSE(menuAt);
    EXPECT_EQ(window.addressRequests, 0);
    EXPECT_EQ(window.opens, 0);
}

TEST_F(EntryPoints, CallWithoutTheFlagShowsMessage130BeforeAnyAddress) {
    // Both the records and their references are emptied, so the fixture's row is gone and the new
    // one, built without flags, is alone in the list.
    window.listed = {};
    window.refs.clear();
    window.List(2, RecordBuilder().Address(Block::Primary, Ip(192, 168, 1, 31)).Build());
    std::string message;
    const ModalAnswerer answerer([&message](QWidget* shown) {
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            message = box->text().toStdString();
            box->button(QMessageBox::Ok)->click();
        }
        return false;
    });
    Click(CDeviceActions::kNasCallButton);
    EXPECT_EQ(message, res::LoadString(130));
    EXPECT_EQ(window.addressRequests, 0);
    EXPECT_EQ(window.opens, 0);
}

TEST_F(EntryPoints, CallOpensSendsAndClosesTheEndpoint) {
    window.listed = {};
    window.refs.clear();
    window.List(1, RecordBuilder()
                       .Address(Block::Primary, Ip(192, 168, 1, 32))
                       .Flags(protocol::FlagDeviceCall)
                       .Build());
    Click(CDeviceActions::kNasCallButton);
    EXPECT_EQ(window.stops, 1);
    EXPECT_EQ(window.addressRequests, 1);
    EXPECT_EQ(window.opens, 1);
    // One close for one open: the endpoint is not left open after the call.
    EXPECT_EQ(window.closes, 1);
}

}  // namespace
}  // namespace norvane::actions

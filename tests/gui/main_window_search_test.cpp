/*
 * Drives the main window's search for appliances through its whole cycle: start, a dot for each
 * tick, stop, restart, the wait of an address setting, and replies over UDP. The fixture starts a
 * search in SetUp, so each test begins with one already running. Some tests advance it by calling
 * OnTimer themselves, which keeps the counts independent of real time; others run the Qt event
 * loop so that timers, keys and packets arrive on their own. Results are read from the status
 * text, the controls and the counters that Inspect gives.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <string>

#include "app/qt/main_window.h"
#include "discovery_udp_peer.h"
#include "main_window_fixture.h"
#include "protocol/host_conf_packet.h"
#include "record_builder.h"
#include "res/string_table.h"

namespace norvane::app {
namespace {

using testing_support::Ip;
using testing_support::RecordBuilder;

const std::string kSearching(res::LoadString(108));
const std::string kDot(res::LoadString(109));
const std::string kSetting(res::LoadString(114));

class SearchCycleTest : public testing_support::MainWindowTest {
protected:
    // The base SetUp may skip the test, and a skip only returns from that function. Without the
    // IsSkipped check, Start would still run here.
    void SetUp() override {
        MainWindowTest::SetUp();
        if (!IsSkipped()) {
            Start();
        }
    }

    std::string Status() const {
        std::string text;
        dialog->Core().GetStatusText(text);
        return text;
    }
    // This is not the negation of ActionButtonsDisabled: when some buttons are enabled and some
    // are not, both functions return false, so a half-updated window fails either expectation.
    bool ActionButtonsEnabled() const {
        for (int id : app::kActionButtons) {
            if (!dialog->Control(id)->isEnabled()) {
                return false;
            }
        }
        return true;
    }
    bool ActionButtonsDisabled() const {
        for (int id : app::kActionButtons) {
            if (dialog->Control(id)->isEnabled()) {
                return false;
            }
        }
        return true;
    }
    // The action buttons are left out on purpose: after a stop they are enabled or disabled
    // depending on whether the list has an appliance, so each test checks them itself.
    void ExpectIdle() const {
        EXPECT_EQ(dialog->ControlText(1001), "再検索(&R)");
        EXPECT_EQ(Status(), "");
        EXPECT_EQ(Inspect(dialog->Core()).ticksLeft(), 0);
        EXPECT_EQ(Inspect(dialog->Core()).endpointOpen(), 0);
        EXPECT_EQ(Inspect(dialog->Core()).tickTimer(), 0);
    }
    // Holds only before the first tick. After one tick the status has a dot and ticksLeft is 9, so
    // callers must get here before the timer fires.
    void ExpectSearching() const {
        EXPECT_EQ(dialog->ControlText(1001), "検索中止(&C)");
        EXPECT_EQ(Status(), kSearching);
        EXPECT_EQ(Inspect(dialog->Core()).ticksLeft(), 10);
        EXPECT_EQ(Inspect(dialog->Core()).endpointOpen(), 1);
        EXPECT_NE(Inspect(dialog->Core()).tickTimer(), 0);
        EXPECT_TRUE(ActionButtonsDisabled());
    }
    // Puts a record straight into the client's table. The list does not show it until the caller
    // follows with OnDevicesChanged.
    void StoreAppliance(uint8_t macTail) {
        const protocol::DeviceRecord record =
            RecordBuilder()
                .Name("NAS")
                .Mac(protocol::Block::Primary, {0, 0x90, 0xFE, 0, 0, macTail})
                .Build();
        dialog->Core().Client().StoreRecord(record.Image().data(), 1, 1);
    }
};

TEST_F(SearchCycleTest, StartsSearchingAndIdlesAfterTheTenthTick) {
    ExpectSearching();
    std::string expected = kSearching;
    // The loop covers ticks 1 to 9; after tick 3, for example, the text has three dots and 7 ticks
    // are left. The tenth is handled apart, because it ends the search and clears the text instead
    // of adding a dot.
    for (int tick = 1; tick < 10; ++tick) {
        // The timer id is read again for each tick rather than kept, so the handler is given the
        // id that is current at that moment.
        dialog->Core().OnTimer(Inspect(dialog->Core()).tickTimer());
        expected += kDot;
        EXPECT_EQ(Status(), expected) << "tick " << tick;
        EXPECT_EQ(Inspect(dialog->Core()).ticksLeft(), 10 - tick);
        EXPECT_NE(Inspect(dialog->Core()).tickTimer(), 0);
    }
    dialog->Core().OnTimer(Inspect(dialog->Core()).tickTimer());
    ExpectIdle();
    // No appliance answered.
    EXPECT_TRUE(ActionButtonsDisabled());
    EXPECT_EQ(dialog->List()->model()->rowCount(), 0);

    // A tick that comes when nothing runs stops what is stopped.
    dialog->Core().OnTimer(0);
    ExpectIdle();
}

TEST_F(SearchCycleTest, TheTimerTicksOnItsOwn) {
    // The comparison is exact, so the wait succeeds only while a single dot is shown, between the
    // first tick and the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == kSearching + kDot; }, 5000));
    EXPECT_EQ(Inspect(dialog->Core()).ticksLeft(), 9);
}

TEST_F(SearchCycleTest, ReSearchStopsAtOnceAndStartsAfresh) {
    StoreAppliance(1);
    dialog->Core().OnDevicesChanged(1, 0);
    ASSERT_EQ(dialog->List()->model()->rowCount(), 1);
    ASSERT_TRUE(ActionButtonsEnabled());

    // Control 1001 both stops and starts: the first click ends the running search, the second
    // begins a new one.
    auto* button = static_cast<QPushButton*>(dialog->Control(1001));
    button->click();
    ExpectIdle();
    // The list and the buttons are as they were.
    EXPECT_EQ(dialog->List()->model()->rowCount(), 1);
    EXPECT_TRUE(ActionButtonsEnabled());

    button->click();
    ExpectSearching();
    EXPECT_EQ(dialog->List()->model()->rowCount(), 0);
    // The references behind the last rows stay until the first reply.
    EXPECT_EQ(dialog->Core().rowRefs().size(), 1u);
    // The client's table is emptied at once while one row reference is still kept, so the number
    // of references does not tell how many rows are shown.
    EXPECT_TRUE(dialog->Core().Client().Table(1).empty());
}

TEST_F(SearchCycleTest, MnemonicsPressTheButtons) {
    dialog->show();
    dialog->activateWindow();
    // Qt delivers shortcuts only to the active window, so the keys below would be lost without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // While the action buttons are disabled, &C is only 検索中止.
    QTest::keyClick(dialog.get(), Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Inspect(dialog->Core()).ticksLeft() == 0; }, 2000));
    ExpectIdle();
    QTest::keyClick(dialog.get(), Qt::Key_R, Qt::AltModifier);
    // The wait has to end before the first tick of the new search, since ExpectSearching needs all
    // 10 ticks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Inspect(dialog->Core()).ticksLeft() == 10; }, 2000));
    ExpectSearching();
    QTest::keyClick(dialog.get(), Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 2000));
}

TEST_F(SearchCycleTest, AddressSettingCyclesFifteenDotsAndRepeatsTheSearch) {
    // The fixture's search has the endpoint open and its timer running; both must be gone before
    // the address setting opens its own.
    dialog->Core().StopSearch();
    // As the temporary address flow enters the state.
    dialog->Core().SetStatusTextId(114);
    dialog->Core().SetControlTextId(1011, 116);
    ASSERT_EQ(dialog->Core().OpenEndpoint(), 1);
    dialog->Core().BeginAddressSetting({0, 0x90, 0xFE, 0, 0, 0x7F});

    // One round is sixteen ticks: fifteen add a dot each, and the sixteenth returns to the bare
    // text. The second round shows that the cycle repeats.
    for (int round = 0; round < 2; ++round) {
        for (int dots = 1; dots <= 15; ++dots) {
            dialog->Core().OnTimer(Inspect(dialog->Core()).tickTimer());
            std::string expected = kSetting;
            for (int i = 0; i < dots; ++i) {
                expected += kDot;
            }
            ASSERT_EQ(Status(), expected) << "round " << round << ", " << dots << " dots";
            ASSERT_NE(Inspect(dialog->Core()).tickTimer(), 0);
        }
        dialog->Core().OnTimer(Inspect(dialog->Core()).tickTimer());
        ASSERT_EQ(Status(), kSetting);
    }
    // After 32 ticks the endpoint is still open, so the ten-tick limit of a search does not apply
    // here; the wait lasts until EndAddressSetting.
    EXPECT_EQ(Inspect(dialog->Core()).endpointOpen(), 1);
    EXPECT_EQ(Inspect(dialog->Core()).addressSetting(), 1);

    dialog->Core().EndAddressSetting();
    EXPECT_EQ(Inspect(dialog->Core()).addressSetting(), 0);
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(dialog->ControlText(1011), "設定(&S)");
    EXPECT_EQ(Inspect(dialog->Core()).endpointOpen(), 0);
    EXPECT_EQ(Inspect(dialog->Core()).tickTimer(), 0);
    for (int id : {1000, 1001, 1012, 1023, 1024}) {
        EXPECT_TRUE(dialog->Control(id)->isEnabled()) << id;
    }
}

TEST_F(SearchCycleTest, RepliesOnTheSocketFillTheList) {
    const uint16_t port = testing_support::LocalPort(dialog->Core().Client().Socket());
    testing_support::UdpPeer appliance;
    // Capturing must begin before the event loop runs, because the trace is printed while the
    // replies are handled.
    testing::internal::CaptureStdout();
    // The tail serves as the last byte of both the IP address and the MAC address, so each record
    // is a distinct appliance.
    const auto record = [](const char* name, uint8_t tail) {
        return RecordBuilder()
            .Name(name)
            .Address(protocol::Block::Primary, Ip(192, 168, 0, tail))
            .Mac(protocol::Block::Primary, {0, 0x90, 0xFE, 0, 0, tail})
            .Build();
    };
    ASSERT_TRUE(appliance.SendTo(port, protocol::BuildReply(1, record("ALPHA", 10))));
    ASSERT_TRUE(appliance.SendTo(port, protocol::BuildReply(1, record("BETA", 11))));
    // The result is kept and asserted only after the capture has ended; an assertion here would
    // leave the test with stdout still captured.
    const bool listed =
        QTest::qWaitFor([&] { return dialog->List()->model()->rowCount() == 2; }, 5000);
    std::fflush(stdout);
    const std::string trace = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(listed);
    EXPECT_EQ(trace, "OnReceive get tergetpacket\nOnReceive get tergetpacket\n");
    QAbstractItemModel* model = dialog->List()->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), "ALPHA");
    EXPECT_TRUE(model->index(1, 1).data().toString().startsWith("192.168.0.11 "));
    EXPECT_EQ(dialog->Core().SelectedRow(), 0);
    EXPECT_TRUE(ActionButtonsEnabled());

    // Once stopped, the socket is gone: nothing more arrives.
    dialog->Core().StopSearch();
    // The result of the send is ignored, since no socket is expected to listen on that port any
    // longer.
    appliance.SendTo(port, protocol::BuildReply(1, record("GAMMA", 12)));
    QTest::qWait(100);
    EXPECT_EQ(model->rowCount(), 2);
}

}  // namespace
}  // namespace norvane::app

// The temporary address from the window, end to end: the real dialog in the
// lab's host namespace, appliances of every kind on a network the host does
// not have, real echo requests and nas-sim applying the request.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <string>
#include <vector>

#include "address/ip_adr_dialog.h"
#include "address/qt/ip_adr_window.h"
#include "address/search_ip_dialog.h"
#include "address/temporary_record.h"
#include "app/qt/main_window.h"
#include "protocol/host_conf_packet.h"
#include "res/string_table.h"
#include "tests/lab/far_appliances.h"
#include "tests/lab/lab_endpoint.h"
#include "tests/lab/lab_fixture.h"
#include "tests/support/main_window_inspector.h"
#include "tests/support/qt/main_window_support.h"

namespace norvane::lab {
namespace {

using app::Inspect;

// The management menu, if shown, gets its first item; question 131 gets Yes;
// the IP address dialog searches automatically.
struct UserAnswers {
    bool asked = false;
    bool dialog = false;
    std::string unexpected;

    std::unique_ptr<testing_support::ModalAnswerer> Start() {
        return std::make_unique<testing_support::ModalAnswerer>([this](QWidget* shown) {
            if (auto* menu = qobject_cast<QMenu*>(shown)) {
                menu->actions().front()->trigger();
                menu->close();
                return false;
            }
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                if (!dialog) {
                    asked = true;
                    box->button(QMessageBox::Yes)->click();
                } else {
                    unexpected = box->text().toStdString();
                    box->button(QMessageBox::Ok)->click();
                }
                return false;
            }
            auto* ipDialog = dynamic_cast<address::IpAdrWindow*>(shown);
            if (ipDialog != nullptr && !dialog) {
                dialog = true;
                static_cast<QRadioButton*>(ipDialog->Control(address::CIpAdrDlg::kModeGroup))
                    ->click();
                static_cast<QPushButton*>(ipDialog->Control(1))->click();
            }
            return false;
        });
    }
};

TEST(TemporaryAddressLab, EveryKindGetsAFreeAddressAndTheWindowWaitsForIt) {
    if (!IsRoot()) {
        GTEST_SKIP() << "lab tests need root to build network namespaces";
    }
    std::string error;
    const std::unique_ptr<Lab> lab = Lab::Up(kFarLan, &error);
    ASSERT_NE(lab, nullptr) << error;
    const std::unique_ptr<LabProcess> sim =
        lab->StartSim("s1", kFarAppliances, {"--move-interface"});
    ASSERT_NE(sim, nullptr);
    Capture capture(lab->Namespace("watch"));
    ASSERT_TRUE(capture.ok());
    const testing_support::ScratchProfile profile;
    InsideNamespace host(lab->Namespace("host"));
    ASSERT_TRUE(host.ok());

    app::MainWindow window;
    window.Core().Client().SetTraceStream(nullptr);
    ASSERT_TRUE(window.OnInitDialog());
    window.show();
    QAbstractItemModel* model = window.List()->model();
    // The row selected, and its address, as the wait ended.
    std::string selectedName;
    QString selectedAddress;
    QObject::connect(window.List()->selectionModel(), &QItemSelectionModel::currentChanged,
                     [&](const QModelIndex& current) {
                         if (Inspect(window.Core()).addressSetting() == 1 && current.isValid()) {
                             selectedName =
                                 model->index(current.row(), 0).data().toString().toStdString();
                             selectedAddress = model->index(current.row(), 1).data().toString();
                         }
                     });

    const struct {
        const char* name;
        const char* address;  // the free address found: .128 is taken, then each moved one
        protocol::MacAddress pending;
    } cases[] = {
        {"FAR-ONE", "10.1.0.64", {0x02, 0x00, 0xC0, 0xA8, 0x32, 0x0B}},
        {"FAR-TWO", "10.1.0.127", {0x00, 0x90, 0xFE, 0x00, 0x00, 0x22}},
        {"FAR-THREE", "10.1.0.190", {0x02, 0x00, 0xC0, 0xA8, 0x32, 0x0D}},
    };
    for (int row = 0; row < 3; ++row) {
        const auto& c = cases[row];
        window.Core().StartSearch(app::CKESTRILDlg::kSearchTicks);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 3; }, 5000));
        ASSERT_EQ(model->index(row, 0).data().toString().toStdString(), c.name);
        // The user selects the row and presses 設定: the search stops, the
        // action asks for the appliance's address, and the flow runs.
        window.Core().SelectRow(row);
        const protocol::ListRowRef ref = window.Core().rowRefs()[static_cast<size_t>(row)];
        // A copy: the list may be rebuilt while the flow's dialogs are open.
        const protocol::DeviceRecord reported =
            window.Core().listedRecords()[ref.recordKind - 1][ref.index];
        UserAnswers user;
        {
            const auto answerer = user.Start();
            static_cast<QPushButton*>(window.Control(1011))->click();
        }
        // The row shows what the appliance last reported until it reports again.
        EXPECT_TRUE(
            model->index(row, 1).data().toString().startsWith(QStringLiteral("192.168.50.")))
            << c.name;
        EXPECT_TRUE(user.asked) << c.name;
        ASSERT_TRUE(user.dialog) << c.name;
        ASSERT_EQ(user.unexpected, "") << c.name;
        EXPECT_EQ(Inspect(window.Core()).addressSetting(), 1) << c.name;
        EXPECT_EQ(Inspect(window.Core()).pendingMac(), c.pending) << c.name;
        EXPECT_EQ(window.ControlText(1011), "中止(&A)");
        EXPECT_FALSE(window.List()->isEnabled());

        // The request: the family's identifier and the edited record.
        Captured packet;
        ASSERT_TRUE(NextSetAddress(capture, &packet)) << c.name;
        const std::string_view id = protocol::IdentifierOf(ref.packetIdKind);
        EXPECT_EQ(std::string(packet.bytes.begin() + 4, packet.bytes.begin() + 4 + id.size()), id);
        EXPECT_EQ(packet.destination, 0xFFFFFFFFu);
        // The reported record with the flow's edits, and nothing else changed.
        const protocol::DeviceRecord sent(packet.bytes.data() + packet.bytes.size() -
                                          protocol::kRecordSize);
        const protocol::AddressBlock primary = sent.GetBlock(protocol::Block::Primary);
        protocol::DeviceRecord expected = reported;
        address::FollowAdapterHardwareAddress(ref.recordKind, expected);
        address::WriteTemporaryAddress(expected, primary.address, primary.subnetMask,
                                       primary.gateway);
        EXPECT_TRUE(expected.Image() == sent.Image()) << c.name;
        EXPECT_EQ(protocol::DottedAddress(primary.address), c.address);
        EXPECT_EQ(primary.subnetMask, 0xFFFFFF00u);
        std::string line;
        ASSERT_TRUE(sim->ReadLine(&line, 5000));
        EXPECT_EQ(line, std::string("set-address ") + c.name + " " + c.address + " 255.255.255.0");

        // The wait ends with the appliance's own report selected.
        selectedName.clear();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Inspect(window.Core()).addressSetting() == 0; }, 10000))
            << c.name;
        EXPECT_EQ(selectedName, c.name);
        EXPECT_TRUE(selectedAddress.startsWith(QString(c.address) + " "))
            << selectedAddress.toStdString();
        EXPECT_EQ(window.ControlText(1011), "設定(&S)");
        EXPECT_TRUE(window.List()->isEnabled());
        EXPECT_EQ(Inspect(window.Core()).endpointOpen(), 0);
    }

    // Button 1011 ends a wait at once, and opens nothing: the appliances stay
    // silent from now on, so only the button can end it.
    ASSERT_TRUE(lab->Exec("s1",
                          "echo 'table inet mute { chain out { type filter hook output priority 0; "
                          "udp sport 2010 drop; }; }' | nft -f -"));
    const protocol::ListRowRef ref = window.Core().rowRefs()[0];
    protocol::DeviceRecord record = window.Core().listedRecords()[ref.recordKind - 1][ref.index];
    address::AssignTemporaryAddress(window.Core(), record, ref, 0x0A010063, 0xFFFFFF00, 0);
    ASSERT_EQ(Inspect(window.Core()).addressSetting(), 1);
    // A tick of the wait passes unanswered.
    const std::string setting(res::LoadString(114));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.ControlText(1002).size() > setting.size(); }, 3000));
    EXPECT_EQ(Inspect(window.Core()).addressSetting(), 1);
    std::string shown;
    {
        const testing_support::ModalAnswerer answerer([&](QWidget* widget) {
            shown = widget->metaObject()->className();
            widget->close();
            return true;
        });
        static_cast<QPushButton*>(window.Control(1011))->click();
    }
    EXPECT_EQ(shown, "");
    EXPECT_EQ(Inspect(window.Core()).addressSetting(), 0);
    EXPECT_EQ(Inspect(window.Core()).endpointOpen(), 0);
    EXPECT_EQ(window.ControlText(1002), "");
    EXPECT_EQ(window.ControlText(1011), "設定(&S)");
    for (int id : {1000, 1001, 1012, 1023, 1024}) {
        EXPECT_TRUE(window.Control(id)->isEnabled()) << id;
    }
}

}  // namespace
}  // namespace norvane::lab

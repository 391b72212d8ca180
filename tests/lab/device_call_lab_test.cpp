// ナスコール from the real window: the call reaches the appliance's own
// address with its family's identifier; an appliance without the call gets
// message 130, and one whose record names a broadcast address a refusal, and
// nothing is sent.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <optional>
#include <string>

#include "app/qt/main_window.h"
#include "main_window_support.h"
#include "net/socket_error_text.h"
#include "net/ws2_base.h"
#include "protocol/host_conf_packet.h"
#include "res/string_table.h"
#include "res/text_format.h"
#include "res/text_ids.h"
#include "tests/lab/lab_endpoint.h"
#include "tests/lab/lab_fixture.h"

namespace norvane::lab {
namespace {

constexpr const char* kLan = R"(
lan a
iface host eth0 a 10.1.0.1/24
iface watch eth0 a 10.1.0.250/24
iface s1 eth0 a 10.1.0.11/24 10.1.0.12/24 10.1.0.13/24
)";

constexpr const char* kAppliances = R"({"devices":[
  {"kind":1,"name":"CALL-ONE","address":"10.1.0.11"},
  {"kind":2,"name":"CALL-TWO","address":"10.1.0.12"},
  {"kind":3,"name":"NO-CALL","address":"10.1.0.13","flags":["ExtendedStatus","Adapters12"]}
]})";

// The lab, its appliances, a watcher on their network and the real window
// in the host's namespace, listing `rows` appliances.
class DeviceCallLab : public testing::Test {
protected:
    void Start(const char* appliances, int rows) {
        if (!IsRoot()) {
            GTEST_SKIP() << "lab tests need root to build network namespaces";
        }
        std::string error;
        lab = Lab::Up(kLan, &error);
        ASSERT_NE(lab, nullptr) << error;
        sim = lab->StartSim("s1", appliances);
        ASSERT_NE(sim, nullptr);
        // Hears a broadcast, should one be sent.
        watcher.emplace(lab->Namespace("watch"));
        ASSERT_TRUE(watcher->ok());
        profile.emplace();
        host.emplace(lab->Namespace("host"));
        ASSERT_TRUE(host->ok());
        window = std::make_unique<app::MainWindow>();
        ASSERT_TRUE(window->OnInitDialog());
        window->show();
        QAbstractItemModel* model = window->List()->model();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == rows; }, 5000));
        call = static_cast<QPushButton*>(window->Control(app::kNasCallButton));
    }

    // Every call went by unicast, if at all: the watcher on the same network
    // heard no call packet (the two search broadcasts at start are all it
    // hears).
    void ExpectNoCallHeard() {
        Captured packet;
        while (watcher->Next(&packet, 200)) {
            const protocol::ReceivedPacket seen = protocol::RecognisePacket(
                packet.bytes.data(), static_cast<uint32_t>(packet.bytes.size()));
            EXPECT_NE(seen.command, protocol::kCommandCall);
        }
    }

    std::unique_ptr<Lab> lab;
    std::unique_ptr<LabProcess> sim;
    std::optional<Capture> watcher;
    std::optional<testing_support::ScratchProfile> profile;
    std::optional<InsideNamespace> host;
    std::unique_ptr<app::MainWindow> window;
    QPushButton* call = nullptr;
};

TEST_F(DeviceCallLab, CallGoesToTheAppliancesAddressOrMessage130) {
    Start(kAppliances, 3);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }

    const struct {
        int row;
        const char* logged;  // nas-sim's line; nullptr: message 130
    } cases[] = {{0, "call CALL-ONE 1"}, {1, "call CALL-TWO 2"}, {2, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        window->Core().SelectRow(c.row);
        std::string message;
        const testing_support::ModalAnswerer answerer([&message](QWidget* shown) {
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                message = box->text().toStdString() + "|" + box->windowTitle().toStdString();
                box->button(QMessageBox::Ok)->click();
            }
            return false;
        });
        call->click();
        std::string line;
        if (c.logged != nullptr) {
            ASSERT_TRUE(sim->ReadLine(&line, 3000));
            EXPECT_EQ(line, c.logged);
            EXPECT_EQ(message, "");
        } else {
            EXPECT_EQ(message,
                      std::string(res::LoadString(130)) + "|" + std::string(res::LoadString(121)));
            EXPECT_FALSE(sim->ReadLine(&line, 500)) << line;
        }
        // The search was stopped first and no search runs afterwards.
        std::string status;
        window->Core().GetStatusText(status);
        EXPECT_EQ(status, "");
        EXPECT_EQ(window->ControlText(app::kReSearchButton), "再検索(&R)");
    }
    // A call the system refuses to send is told in words.
    ASSERT_TRUE(lab->Exec("host", "ip route del 10.1.0.0/24 dev eth0"));
    window->Core().SelectRow(0);
    std::string message;
    {
        const testing_support::ModalAnswerer answerer([&message](QWidget* shown) {
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                message = box->text().toStdString();
                box->button(QMessageBox::Ok)->click();
            }
            return false;
        });
        call->click();
    }
    EXPECT_EQ(message,
              res::FormatString(res::kCallNotSentText,
                                {"10.1.0.11", net::SocketErrorText(net::kWsaEnetunreach)}));
    ExpectNoCallHeard();
}

TEST_F(DeviceCallLab, ARecordNamingABroadcastAddressGetsNoCall) {
    constexpr const char* kBroadcasting = R"({"devices":[
      {"kind":1,"name":"EVERYONE","address":"255.255.255.255"},
      {"kind":1,"name":"LAN-WIDE","address":"10.1.0.255"}
    ]})";
    Start(kBroadcasting, 2);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        window->Core().SelectRow(row);
        std::string message;
        bool addressDialog = false;
        const testing_support::ModalAnswerer answerer([&](QWidget* shown) {
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                message = box->text().toStdString();
                box->button(QMessageBox::Ok)->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(shown)) {
                // The temporary address dialog: cancelled.
                addressDialog = true;
                dialog->reject();
            }
            return false;
        });
        call->click();
        EXPECT_EQ(message.rfind(res::FormatText(res::kUnusableActionAddressFormat, ""), 0), 0u)
            << message;
        EXPECT_NE(message.find("broadcast"), std::string::npos) << message;
        EXPECT_TRUE(addressDialog);
        std::string line;
        EXPECT_FALSE(sim->ReadLine(&line, 500)) << line;
    }
    ExpectNoCallHeard();
}

}  // namespace
}  // namespace norvane::lab

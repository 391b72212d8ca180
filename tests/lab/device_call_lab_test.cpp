// ナスコール from the real window: the call reaches the appliance's own
// address with its family's identifier; an appliance without the call gets
// message 130 and nothing is sent.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <string>

#include "app/qt/main_window.h"
#include "main_window_support.h"
#include "protocol/host_conf_packet.h"
#include "res/string_table.h"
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

TEST(DeviceCallLab, CallGoesToTheAppliancesAddressOrMessage130) {
    if (!IsRoot()) {
        GTEST_SKIP() << "lab tests need root to build network namespaces";
    }
    std::string error;
    const std::unique_ptr<Lab> lab = Lab::Up(kLan, &error);
    ASSERT_NE(lab, nullptr) << error;
    const std::unique_ptr<LabProcess> sim = lab->StartSim("s1", kAppliances);
    ASSERT_NE(sim, nullptr);
    // Hears a broadcast, should one be sent.
    Capture watcher(lab->Namespace("watch"));
    ASSERT_TRUE(watcher.ok());
    const testing_support::ScratchProfile profile;
    InsideNamespace host(lab->Namespace("host"));
    ASSERT_TRUE(host.ok());

    app::MainWindow window;
    ASSERT_TRUE(window.OnInitDialog());
    window.show();
    QAbstractItemModel* model = window.List()->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 3; }, 5000));
    auto* call = static_cast<QPushButton*>(window.Control(app::kNasCallButton));

    const struct {
        int row;
        const char* logged;  // nas-sim's line; nullptr: message 130
    } cases[] = {{0, "call CALL-ONE 1"}, {1, "call CALL-TWO 2"}, {2, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        window.Core().SelectRow(c.row);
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
        window.Core().GetStatusText(status);
        EXPECT_EQ(status, "");
        EXPECT_EQ(window.ControlText(app::kReSearchButton), "再検索(&R)");
    }
    // Every call went by unicast: the watcher on the same network heard no
    // call packet (the two search broadcasts at start are all it hears).
    Captured packet;
    while (watcher.Next(&packet, 200)) {
        const protocol::ReceivedPacket seen = protocol::RecognisePacket(
            packet.bytes.data(), static_cast<uint32_t>(packet.bytes.size()));
        EXPECT_NE(seen.command, protocol::kCommandCall);
    }
}

}  // namespace
}  // namespace norvane::lab

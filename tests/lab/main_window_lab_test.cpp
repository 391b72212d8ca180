// The window against simulated appliances: the real dialog in the lab's host
// namespace, nas-sim in the appliances'.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeView>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "tests/lab/lab_fixture.h"
#include "tests/support/main_window_inspector.h"
#include "tests/support/qt/main_window_support.h"

namespace norvane::lab {
namespace {

using app::Inspect;

// Has one lab node answer as three appliances, of kinds 1, 2 and 3, and opens the real dialog in
// the host's namespace to check what it lists. The thread enters that namespace before the dialog
// exists, because a socket belongs to the namespace its thread is in when it is opened. Standard
// output is captured from before the search starts until the tick count reaches 0. Rows, buttons,
// status text and the closed endpoint are compared after that.
constexpr const char* kOneLan = R"(
lan a
iface host eth0 a 10.1.0.1/24
iface s1 eth0 a 10.1.0.11/24 10.1.0.12/24 10.1.0.13/24
)";

constexpr const char* kEveryKind = R"({"devices":[
  {"kind":1,"name":"NAS-ONE","address":"10.1.0.11","osCode":146},
  {"kind":2,"name":"KTR-TWO","address":"10.1.0.12","version":"1.20"},
  {"kind":3,"name":"ARRAY3","address":"10.1.0.13"}
]})";

TEST(MainWindowLab, ListsEveryKindAndIdlesAfterTenTicks) {
    if (!IsRoot()) {
        GTEST_SKIP() << "lab tests need root to build network namespaces";
    }
    std::string error;
    const std::unique_ptr<Lab> lab = Lab::Up(kOneLan, &error);
    ASSERT_NE(lab, nullptr) << error;
    const std::unique_ptr<LabProcess> sim = lab->StartSim("s1", kEveryKind);
    ASSERT_NE(sim, nullptr);
    const testing_support::ScratchProfile profile;
    InsideNamespace host(lab->Namespace("host"));
    ASSERT_TRUE(host.ok());

    app::MainWindow dialog;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.show();
    QAbstractItemModel* model = dialog.List()->model();
    const bool listed = QTest::qWaitFor([&] { return model->rowCount() == 3; }, 5000);
    const bool idle =
        QTest::qWaitFor([&] { return Inspect(dialog.Core()).ticksLeft() == 0; }, 15000);
    // Text still in stdio's buffer has to reach the capture before it is read. The two waits are
    // asserted only after the capture ends, so that a time-out does not leave standard output
    // redirected.
    std::fflush(stdout);
    const std::string trace = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(listed);
    ASSERT_TRUE(idle);

    EXPECT_EQ(trace,
              "OnReceive get tergetpacket\nOnReceive get tergetpacket\n"
              "OnReceive get tergetpacket\n");
    const std::vector<protocol::ListRowRef> refs = {{1, 1, 0}, {2, 2, 0}, {2, 3, 0}};
    EXPECT_EQ(dialog.Core().rowRefs(), refs);
    const char* names[] = {"NAS-ONE", "KTR-TWO", "ARRAY3"};
    const char* addresses[] = {"10.1.0.11 ", "10.1.0.12 ", "10.1.0.13 "};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model->index(row, 0).data().toString(), names[row]);
        EXPECT_TRUE(model->index(row, 1).data().toString().startsWith(addresses[row]))
            << model->index(row, 1).data().toString().toStdString();
        EXPECT_TRUE(model->index(row, 14).data().toString().isEmpty());
    }
    EXPECT_EQ(dialog.Core().SelectedRow(), 0);
    for (int id : app::kActionButtons) {
        EXPECT_TRUE(dialog.Control(id)->isEnabled()) << id;
    }
    std::string status;
    dialog.Core().GetStatusText(status);
    EXPECT_EQ(status, "");
    EXPECT_EQ(dialog.ControlText(1001), "再検索(&R)");
    EXPECT_EQ(Inspect(dialog.Core()).endpointOpen(), 0);
}

}  // namespace
}  // namespace norvane::lab

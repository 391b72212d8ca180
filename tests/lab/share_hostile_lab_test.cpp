// マウント's share test against servers that never let it finish: each wait
// ends by its budget, or at once on Escape or a close of the window, and the
// connect dialog then offers the appliance's root (or, on a close, never
// shows). A real server answers normally afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "actions/qt/connect_dialog.h"
#include "actions/share_test.h"
#include "app/qt/main_window.h"
#include "main_window_support.h"
#include "tests/lab/hostile_smb.h"
#include "tests/lab/lab_fixture.h"
#include "tests/lab/smb_server.h"

namespace norvane::lab {
namespace {

// Clicks the window's mount button on appliances whose SMB servers stall in four ways, and records
// when the connect dialog appears and which folder it offers. SetUp gives each of s1 to s5 a
// simulator, which puts it in the list, and a server: a real one on s1, hostile ones on the
// others. Mount carries out one attempt from selecting the row to cancelling the dialog. Its click
// returns only when the wait and the dialog are over, so whatever acts in between runs from the
// event loop inside that click.
constexpr const char* kLan = R"(
lan a
iface host eth0 a 10.1.0.1/24
iface s1 eth0 a 10.1.0.11/24
iface s2 eth0 a 10.1.0.12/24
iface s3 eth0 a 10.1.0.13/24
iface s4 eth0 a 10.1.0.14/24
iface s5 eth0 a 10.1.0.15/24
)";

// Describes one kind 1 device as JSON for the simulator. Name and address are pasted in unescaped,
// so neither may contain a quote or a backslash.
std::string Appliance(const std::string& name, const std::string& address) {
    return R"({"devices":[{"kind":1,"name":")" + name + R"(","address":")" + address + R"("}]})";
}

class ShareHostileLab : public ::testing::Test {
protected:
    void SetUp() override {
        if (!IsRoot()) {
            GTEST_SKIP() << "lab tests need root to build network namespaces";
        }
        std::string error;
        lab = Lab::Up(kLan, &error);
        ASSERT_NE(lab, nullptr) << error;
        // The real server comes first because the kHolding server on s5 forwards to it at
        // 10.1.0.11.
        smbd = std::make_unique<SmbServer>(*lab, "s1", true);
        ASSERT_TRUE(smbd->ok());
        const struct {
            const char* node;
            HostileSmb::Mode mode;
        } hostile[] = {{"s2", HostileSmb::kSilent},
                       {"s3", HostileSmb::kGarbage},
                       {"s4", HostileSmb::kDrip},
                       {"s5", HostileSmb::kHolding}};
        for (const auto& h : hostile) {
            servers.push_back(std::make_unique<HostileSmb>(*lab, h.node, h.mode, "10.1.0.11"));
            ASSERT_TRUE(servers.back()->ok()) << h.node;
        }
        // Node and address share a digit: i = 3 gives "s3" and 10.1.0.13. The node's name is also
        // the appliance's name, by which Mount finds the row.
        for (int i = 1; i <= 5; ++i) {
            const std::string node = "s" + std::to_string(i);
            sims.push_back(lab->StartSim(node, Appliance(node, "10.1.0.1" + std::to_string(i))));
            ASSERT_NE(sims.back(), nullptr);
        }
        profile = std::make_unique<testing_support::ScratchProfile>();
        // From here until the fixture goes, the thread stays in the host's namespace. The probe of
        // the real server and the window must come after this, since their sockets would otherwise
        // open outside the lab.
        host = std::make_unique<InsideNamespace>(lab->Namespace("host"));
        ASSERT_TRUE(host->ok());
        ASSERT_TRUE(WaitForSmb("10.1.0.11"));
        window = std::make_unique<app::MainWindow>();
        ASSERT_TRUE(window->OnInitDialog());
        window->show();
        QAbstractItemModel* model = window->List()->model();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 5; }, 5000));
    }

    // Clicks マウント on the appliance of `node`; `during` runs 300 ms into
    // the wait. The folder the connect dialog offered (cancelled at once),
    // empty when none showed, and the time to it.
    struct Seen {
        std::string folder;
        qint64 toDialogMs = -1;
        std::string status;
    };
    Seen Mount(const std::string& node, const std::function<void()>& during = {}) {
        QAbstractItemModel* model = window->List()->model();
        // A name that is not listed leaves the earlier selection in place, and the click would
        // then test another appliance. SetUp therefore waits for all five rows first.
        for (int i = 0; i < model->rowCount(); ++i) {
            if (model->index(i, 0).data().toString().toStdString() == node) {
                window->Core().SelectRow(i);
            }
        }
        Seen seen;
        QElapsedTimer clock;
        const testing_support::ModalAnswerer answerer([&](QWidget* shown) {
            if (auto* dialog = dynamic_cast<actions::CConnectDlg*>(shown)) {
                seen.toDialogMs = clock.elapsed();
                seen.folder = dialog->ControlText(actions::CConnectDlg::kFolder);
                // Cancelling ends the dialog's modal loop, without which the click below would not
                // return.
                dialog->reject();
                return true;
            }
            return false;
        });
        QTimer::singleShot(300, [&] {
            // The status line has to be read during the wait, because it is empty again once the
            // wait is over.
            seen.status = window->ControlText(app::kStatusLine);
            if (during) {
                during();
            }
        });
        clock.start();
        static_cast<QPushButton*>(window->Control(app::kMountButton))->click();
        return seen;
    }

    // Destruction runs from the bottom up: the window closes first, the thread then leaves the
    // host's namespace, and the lab goes last, after the servers and simulators inside it. A new
    // member belongs after whatever it needs.
    std::unique_ptr<Lab> lab;
    std::unique_ptr<SmbServer> smbd;
    std::vector<std::unique_ptr<HostileSmb>> servers;
    std::vector<std::unique_ptr<LabProcess>> sims;
    std::unique_ptr<testing_support::ScratchProfile> profile;
    std::unique_ptr<InsideNamespace> host;
    std::unique_ptr<app::MainWindow> window;
};

TEST_F(ShareHostileLab, EveryWaitEndsByItsBudgetAndOffersTheRoot) {
    const struct {
        const char* node;
        const char* what;
    } cases[] = {{"s2", "accepts and never sends"},
                 {"s3", "sends garbage"},
                 {"s4", "drips a byte every 2 s"},
                 {"s5", "holds every answer 19 s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // c.node + 1 skips the letter, so "s2" leaves "2" and gives 10.1.0.12.
        const std::string address = "10.1.0.1" + std::string(c.node + 1);
        const Seen seen = Mount(c.node);
        EXPECT_EQ(seen.status, actions::ShareTestStatus(address));
        EXPECT_EQ(seen.folder, "smb://" + address + "/");
        // The budget, with room for a loaded machine.
        EXPECT_GE(seen.toDialogMs, 0);
        // A missing dialog leaves toDialogMs at -1, which would pass this upper limit; the check
        // before it rules that out.
        EXPECT_LT(seen.toDialogMs, actions::kShareTestBudgetMs + 2000);
        EXPECT_EQ(window->ControlText(app::kStatusLine), "");
    }
    // A real server right after: the stuck tests left nothing in its way.
    EXPECT_EQ(Mount("s1").folder, "smb://10.1.0.11/Public");
}

TEST_F(ShareHostileLab, EscapeEndsTheWaitAtOnceAndTheWindowStays) {
    const Seen seen = Mount("s5", [&] { QTest::keyClick(window.get(), Qt::Key_Escape); });
    EXPECT_EQ(seen.folder, "smb://10.1.0.15/");
    // Escape comes 300 ms into the wait, so the dialog has to appear before the budget runs out.
    EXPECT_LT(seen.toDialogMs, actions::kShareTestBudgetMs);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ShareHostileLab, ClosingTheWindowDuringTheWaitClosesItWithNoDialogAfter) {
    for (const bool fromWindowManager : {true, false}) {
        SCOPED_TRACE(fromWindowManager ? "title-bar close" : "close()");
        // The first pass closes the window, so the second starts with a new one and waits until
        // its list is full again.
        if (!window->isVisible()) {
            window = std::make_unique<app::MainWindow>();
            ASSERT_TRUE(window->OnInitDialog());
            window->show();
            QAbstractItemModel* model = window->List()->model();
            ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 5; }, 5000));
        }
        QElapsedTimer clock;
        clock.start();
        const Seen seen = Mount("s2", [&] {
            if (fromWindowManager) {
                // Closing the QWindow takes the path of a close from the window system, while the
                // other branch calls QWidget::close directly.
                window->windowHandle()->close();
            } else {
                window->close();
            }
        });
        EXPECT_LT(clock.elapsed(), actions::kShareTestBudgetMs);
        // The window closes as its own close does: hidden, its dialog ended.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
        EXPECT_EQ(window->result(), QDialog::Rejected);
        // Nothing shows up afterwards, once the test would have ended too.
        QTest::qWait(actions::kShareTestBudgetMs);
        // seen covers the time until Mount returned. A dialog that came later would have no
        // answerer to cancel it and would still be the active modal widget.
        EXPECT_EQ(seen.toDialogMs, -1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

}  // namespace
}  // namespace norvane::lab

// Share access against real SMB servers: smbd in the appliances' namespaces,
// the window in the host's, GVfs under a session bus of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "action_window_double.h"
#include "actions/qt/connect_dialog.h"
#include "actions/qt/share_probe.h"
#include "actions/selected_device.h"
#include "actions/share_access.h"
#include "app/qt/main_window.h"
#include "fake_desktop.h"
#include "main_window_support.h"
#include "record_builder.h"
#include "tests/lab/lab_fixture.h"
#include "tests/lab/smb_server.h"

namespace norvane::lab {
namespace {

// Checks share access against real SMB servers, in two parts. The first test clicks the mount
// button and notes which folder the connect dialog offers, how soon, and whether the event loop
// kept running. Mounting needs a session bus, so MountThroughGvfs builds the lab and starts this
// same test binary again in the host's namespace under dbus-run-session. That process runs only
// ShareMountInner, which is skipped unless NORVANE_MOUNT_SERVER is set. The outer test judges it
// by its exit status and a log file.
std::string Appliance(const char* name, const char* address) {
    return std::string(R"({"devices":[{"kind":1,"name":")") + name + R"(","address":")" + address +
           R"("}]})";
}

// The longest pause of the event loop while it lives, from a 5 ms timer.
class LoopWatch {
public:
    LoopWatch() {
        clock.start();
        // restart() returns the time since the previous tick and starts anew, so each tick
        // measures one gap. A free loop gives gaps of about 5 ms, and one blocked for 700 ms gives
        // a single gap of about 700. A pause counts once the timer fires again after it. The
        // connection ends with the timer, a member, so the lambda does not outlive this object.
        QObject::connect(&timer, &QTimer::timeout,
                         [this] { longest = std::max(longest, clock.restart()); });
        timer.start(5);
    }
    qint64 LongestMs() const { return longest; }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 longest = 0;
};

TEST(ShareLab, ConnectDialogOffersPublicOrTheRootWithinItsTime) {
    if (!IsRoot()) {
        GTEST_SKIP() << "lab tests need root to build network namespaces";
    }
    std::string error;
    const std::unique_ptr<Lab> lab = Lab::Up(kShareLan, &error);
    ASSERT_NE(lab, nullptr) << error;
    // The last argument says whether the server has a share named Public, which decides between
    // the folders .../Public and .../ expected below.
    SmbServer withPublic(*lab, "s1", true);
    SmbServer withoutPublic(*lab, "s2", false);
    ASSERT_TRUE(withPublic.ok() && withoutPublic.ok());
    // s4 drops what comes to port 445: an address that does not answer.
    ASSERT_TRUE(DropSmb(*lab, "s4"));
    std::vector<std::unique_ptr<LabProcess>> sims;
    const char* names[] = {"WITH-PUBLIC", "NO-PUBLIC", "NO-SMB", "SILENT"};
    for (int i = 0; i < 4; ++i) {
        const std::string address = "10.1.0.1" + std::to_string(i + 1);
        sims.push_back(
            lab->StartSim("s" + std::to_string(i + 1), Appliance(names[i], address.c_str())));
        ASSERT_NE(sims.back(), nullptr);
    }
    const testing_support::ScratchProfile profile;
    // Servers and simulators are started through the lab, which takes a node's name. The window's
    // own sockets depend on the thread's namespace, so the thread has to enter it before the
    // window is made.
    InsideNamespace host(lab->Namespace("host"));
    ASSERT_TRUE(host.ok());
    ASSERT_TRUE(WaitForSmb("10.1.0.11") && WaitForSmb("10.1.0.12"));

    app::MainWindow window;
    ASSERT_TRUE(window.OnInitDialog());
    window.show();
    QAbstractItemModel* model = window.List()->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 4; }, 5000));
    auto* mount = static_cast<QPushButton*>(window.Control(app::kMountButton));
    auto* reSearch = static_cast<QPushButton*>(window.Control(app::kReSearchButton));

    // Nothing listens on port 445 of NO-SMB, so its system refuses the connection at once. SILENT
    // drops the packets and sends no refusal, so the share test has to run into its own time
    // limit; hence the larger maximum.
    const struct {
        const char* name;
        const char* remoteName;
        int maxMs;  // generous: the benchmark measures
    } cases[] = {
        {"WITH-PUBLIC", "smb://10.1.0.11/Public", 2000},
        {"NO-PUBLIC", "smb://10.1.0.12/", 2000},
        {"NO-SMB", "smb://10.1.0.13/", 2000},
        {"SILENT", "smb://10.1.0.14/", 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is looked up by name, so the test does not depend on the order in which the
        // appliances answered.
        int row = -1;
        for (int i = 0; i < model->rowCount(); ++i) {
            if (model->index(i, 0).data().toString().toStdString() == c.name) {
                row = i;
            }
        }
        ASSERT_NE(row, -1);
        window.Core().SelectRow(row);
        std::string remoteName;
        bool waitCursor = false;
        qint64 toDialogMs = -1;
        QElapsedTimer clock;
        const testing_support::ModalAnswerer answerer([&](QWidget* shown) {
            if (auto* dialog = dynamic_cast<actions::CConnectDlg*>(shown)) {
                toDialogMs = clock.elapsed();
                remoteName = dialog->ControlText(actions::CConnectDlg::kFolder);
                // Read while the dialog is up, when the wait cursor must still be set; the check
                // after the click wants the arrow back.
                waitCursor = window.cursor().shape() == Qt::WaitCursor;
                dialog->reject();
                return true;
            }
            return false;
        });
        // A click during the wait must not reach the window.
        QTimer::singleShot(50, [&] {
            if (toDialogMs < 0 && QApplication::activeModalWidget() == nullptr) {
                QTest::mouseClick(reSearch, Qt::LeftButton);
            }
        });
        // Created just before the click, so that the pauses measured belong to the share test and
        // the dialog and not to the set-up.
        const LoopWatch watch;
        clock.start();
        mount->click();
        EXPECT_EQ(remoteName, c.remoteName);
        // -1 means that no connect dialog appeared, which the upper limit alone would let through.
        EXPECT_GE(toDialogMs, 0);
        EXPECT_LT(toDialogMs, c.maxMs);
        EXPECT_TRUE(waitCursor);
        EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
        // SILENT may take up to 4000 ms in all, but a share test that blocked the event loop
        // meanwhile would show as one long gap and fail here.
        EXPECT_LT(watch.LongestMs(), 500);
        EXPECT_EQ(window.ControlText(app::kReSearchButton), "再検索(&R)");
    }
}

// Runs in a process of its own, in the host's namespace under a session bus
// (see MountThroughGvfs): NORVANE_MOUNT_SERVER names the SMB server.
TEST(ShareMountInner, MountsOpensAndReportsFailures) {
    const QString server = qEnvironmentVariable("NORVANE_MOUNT_SERVER");
    if (server.isEmpty()) {
        GTEST_SKIP() << "run by ShareLab.MountThroughGvfs";
    }
    testing_support::FakeDesktop desktop;
    desktop.RegisterHandler("files", {"x-scheme-handler/smb"});
    testing_support::ActionWindowDouble window;
    window.source.adapters = {
        net::Adapter("eth0", {0, 0, 0, 0, 0, 1}, "10.1.0.1", "255.255.255.0")};
    window.List(1, testing_support::RecordBuilder()
                       .Address(protocol::Block::Primary, testing_support::Ip(10, 1, 0, 11))
                       .Build());
    const std::optional<actions::SelectedDevice> device = actions::LookUpSelectedDevice(window);
    ASSERT_TRUE(device);

    // Each attempt: the folder, user and password typed, and the message
    // expected (nullptr: the dialog ends, mounted; "~text": GIO's own
    // message, in the language of the messages, containing text).
    struct Attempt {
        const char* folder;
        const char* user;
        const char* password;
        const char* message;
    };
    const struct {
        const char* name;
        std::vector<Attempt> attempts;  // a last one with a message ends in Cancel
        const char* opened;             // the folder opened; nullptr: none
    } cases[] = {
        {"guest on Public", {{nullptr, "", "", nullptr}}, "smb://10.1.0.11/public/"},
        {"refused, then the right password",
         {{"smb://10.1.0.11/secure", "root", "wrong",
           "ユーザー名またはパスワードが正しくありません。"},
          {nullptr, "root", kSmbPassword, nullptr}},
         "smb://10.1.0.11/secure/"},
        {"no such share", {{"smb://10.1.0.11/nosuch", "", "", "~Windows"}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the folder opened by the previous case, which would otherwise count as a run of
        // this one.
        desktop.ForgetRuns();
        std::vector<std::string> messages;
        std::string offered;
        // Counts the attempts already typed. In the second case it is 0 when the dialog first
        // shows and "wrong" is typed, 1 when the refusal is recorded and the right password is
        // typed, and 2 when the dialog ends mounted.
        size_t next = 0;
        bool typing = false;
        const testing_support::ModalAnswerer answerer([&](QWidget* shown) {
            auto* dialog = dynamic_cast<actions::CConnectDlg*>(shown);
            // A disabled control 1 is taken to mean that an attempt is still under way, so its
            // message is not read yet. The typing flag keeps a call that arrives while OnOK is
            // running from entering the next attempt too early.
            if (dialog == nullptr || typing || !dialog->Control(1)->isEnabled()) {
                return false;
            }
            if (next == 0) {
                offered = dialog->ControlText(actions::CConnectDlg::kFolder);
            } else {
                messages.push_back(dialog->ControlText(actions::CConnectDlg::kMessage));
                // No attempts are left but the dialog is still open, so it is cancelled. If the
                // last attempt should have mounted, the message just recorded is one too many and
                // the size check below fails.
                if (next == c.attempts.size()) {
                    dialog->reject();
                    return true;
                }
            }
            const Attempt& attempt = c.attempts[next++];
            typing = true;
            if (attempt.folder != nullptr) {
                dialog->SetControlText(actions::CConnectDlg::kFolder, attempt.folder);
            }
            dialog->SetControlText(actions::CConnectDlg::kUser, attempt.user);
            dialog->SetControlText(actions::CConnectDlg::kPassword, attempt.password);
            dialog->OnOK();
            typing = false;
            return false;
        });
        actions::MapShare(window, *device);
        EXPECT_EQ(offered, "smb://10.1.0.11/Public");
        // Attempts that should mount add nothing here, so the second case expects one message from
        // two attempts.
        std::vector<std::string> expected;
        for (const Attempt& attempt : c.attempts) {
            if (attempt.message != nullptr) {
                expected.push_back(attempt.message);
            }
        }
        // Has to be an ASSERT, because the loop below indexes messages by the size of expected.
        ASSERT_EQ(messages.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            if (expected[i].starts_with("~")) {
                EXPECT_NE(messages[i].find(expected[i].substr(1)), std::string::npos)
                    << messages[i];
            } else {
                EXPECT_EQ(messages[i], expected[i]);
            }
        }
        if (c.opened != nullptr) {
            EXPECT_EQ(desktop.WaitForRuns("files", 1),
                      (std::vector<std::vector<std::string>>{{c.opened}}));
        } else {
            // That nothing is opened can only be seen by waiting; 300 ms give a late start the
            // time to show up.
            QTest::qWait(300);
            EXPECT_TRUE(desktop.Runs("files").empty());
        }
    }
}

TEST(ShareLab, MountThroughGvfs) {
    if (!IsRoot()) {
        GTEST_SKIP() << "lab tests need root to build network namespaces";
    }
    std::string error;
    const std::unique_ptr<Lab> lab = Lab::Up(kShareLan, &error);
    ASSERT_NE(lab, nullptr) << error;
    SmbServer server(*lab, "s1", true);
    ASSERT_TRUE(server.ok());
    {
        // The thread is in the host's namespace only for this probe and leaves it at the end of
        // the block. The inner process does not need it there, since Spawn is told the node.
        InsideNamespace host(lab->Namespace("host"));
        ASSERT_TRUE(host.ok());
        ASSERT_TRUE(WaitForSmb("10.1.0.11"));
    }
    // mkdtemp fills in the X's in place, so this must be a writable array. It makes the directory
    // with mode 0700, which XDG_RUNTIME_DIR calls for.
    char runtime[] = "/tmp/norvane-run-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    // The inner process starts from a plain desktop environment of its own.
    testing_support::FakeDesktop desktop;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS",
                             "PATH", "DISPLAY"}) {
        desktop.SetVariable(name, std::nullopt);
    }
    desktop.SetVariable("PATH", QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    // The inner process inherits its environment from this one, so every variable has to be set
    // before Spawn.
    desktop.SetVariable("NORVANE_MOUNT_SERVER", QStringLiteral("10.1.0.11"));
    desktop.SetVariable("XDG_RUNTIME_DIR", QString::fromLocal8Bit(runtime));
    // Under LeakSanitizer: GIO's D-Bus proxies of GVfs keep a few bytes per
    // mount that they never free.
    const std::string suppressions = std::string(runtime) + "/leaks.supp";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the inner process reads it.
    std::ofstream(suppressions) << "leak:libgio-2.0.so\nleak:libgvfsdbus.so\n";
    desktop.SetVariable("LSAN_OPTIONS", QString::fromStdString("suppressions=" + suppressions +
                                                               ":print_suppressions=0"));
    // Full stacks, so that the suppressions see GIO's frames.
    desktop.SetVariable("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") +
                                            QStringLiteral(":fast_unwind_on_malloc=0"));
    // readlink adds no terminating zero. The array starts as zeros and the last byte is held back,
    // so the path is always terminated.
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The bus's services outlive the test process: they get a file, not our pipe.
    const std::string log = std::string(runtime) + "/inner.log";
    // The two paths are passed as the shell's $0 and $1 instead of being pasted into the command,
    // so they need no escaping.
    const std::unique_ptr<LabProcess> inner = lab->Spawn(
        "host", {"/bin/sh", "-c",
                 "exec /usr/bin/dbus-run-session -- \"$0\" --gtest_filter='ShareMountInner.*' "
                 ">\"$1\" 2>&1",
                 self, log});
    ASSERT_NE(inner, nullptr);
    std::string ignored;
    // Wait reads to the end of the output, which comes only when every process holding the pipe
    // has closed it. A service of the bus that had inherited the pipe would keep this call from
    // returning.
    const int status = inner->Wait(&ignored);
    // The log lies in the runtime directory, so it has to be read before the clean-up deletes
    // that.
    std::ifstream file(log);
    const std::string output((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    // The mount at gvfs is detached before rm -rf, which would otherwise go down into it and
    // delete files on the mounted share. The semicolon lets the removal run even when nothing was
    // mounted there.
    std::system(
        (std::string("umount -l ") + runtime + "/gvfs 2>/dev/null; rm -rf " + runtime).c_str());
    EXPECT_EQ(status, 0) << output;
    // A skipped test also exits with 0, so the status alone would not show that the mounts were
    // tried; GoogleTest counts only a test that ran and succeeded as passed.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    // The password never shows in what the programs printed.
    EXPECT_EQ(output.find(kSmbPassword), std::string::npos);
}

}  // namespace
}  // namespace norvane::lab

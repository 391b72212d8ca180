/*
 * Opens device shares through the desktop's own handlers and checks which program ran with which
 * arguments. FakeDesktop registers handlers under a tag and gives back the argument lists of their
 * runs; OpenInFileManager is driven directly, OpenShares through a window double with one listed
 * device. Programs start asynchronously, so a test first waits for the expected run and then for
 * the helper processes to end. A check that some handler did not run means something only after
 * that second wait.
 */
#include "actions/share_access.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <string>
#include <vector>

#include "action_window_double.h"
#include "actions/qt/file_manager.h"
#include "actions/selected_device.h"
#include "fake_desktop.h"
#include "record_builder.h"

namespace norvane::actions {
namespace {

using Runs = std::vector<std::vector<std::string>>;
using testing_support::FakeDesktop;

// Waits until the helper processes the actions started have ended and gone.
bool HelpersDone() {
    // The wait runs the event loop, which lets finished processes be noticed and their objects
    // deleted. It looks below the application object, so a QProcess with another parent is not
    // seen. With no helper left it returns true at once; after 15 s it gives false.
    return QTest::qWaitFor(
        [] { return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }, 15000);
}

TEST(FileManager, SchemeHandlerElseTheDefaultFileManager) {
    const struct {
        const char* name;
        bool smbHandler;
        bool fileManager;
        const char* started;  // tag; nullptr: nothing
    } cases[] = {
        {"smb handler", true, true, "smb"},
        {"file manager after xdg-open's 3", false, true, "files"},
        {"nothing", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desktop;
        if (c.smbHandler) {
            desktop.RegisterHandler("smb", {"x-scheme-handler/smb"});
        }
        if (c.fileManager) {
            desktop.RegisterHandler("files", {"inode/directory"});
        }
        OpenInFileManager(QStringLiteral("smb://192.168.1.40/"));
        // The "nothing" case has no run to wait for; there the ended helpers and the empty run
        // lists are the whole check.
        if (c.started != nullptr) {
            EXPECT_EQ(desktop.WaitForRuns(c.started, 1), Runs{{"smb://192.168.1.40/"}});
        }
        // Every helper program has ended (xdg-open, xdg-mime) and its process object is gone.
        EXPECT_TRUE(HelpersDone());
        // In the first case both handlers are registered, so "files" must stay empty: a found smb
        // handler rules out the fallback.
        for (const char* tag : {"smb", "files"}) {
            if (c.started == nullptr || std::string(tag) != c.started) {
                EXPECT_TRUE(desktop.Runs(tag).empty()) << tag;
            }
        }
    }
}

TEST(OpenShares, OpensTheAppliancesRootAndRestoresTheCursor) {
    FakeDesktop desktop;
    desktop.RegisterHandler("smb", {"x-scheme-handler/smb"});
    testing_support::ActionWindowDouble window;
    window.List(3, testing_support::RecordBuilder()
                       .Address(protocol::Block::Primary, testing_support::Ip(192, 168, 1, 41))
                       .Build());
    const std::optional<SelectedDevice> device = LookUpSelectedDevice(window);
    ASSERT_TRUE(device);
    OpenShares(window, *device);
    // Checked before the wait for the run, so the cursor has to be back when OpenShares returns,
    // even if the handler is still starting.
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(desktop.WaitForRuns("smb", 1), Runs{{"smb://192.168.1.41/"}});
    EXPECT_TRUE(HelpersDone());
}

}  // namespace
}  // namespace norvane::actions

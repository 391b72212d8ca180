// The connect dialog's own answers: a folder that is no share, and a system
// whose GIO cannot mount SMB shares, which says what to install.
#include "actions/qt/connect_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <string>

#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::actions {
namespace {

TEST(ConnectDialog, WithoutAnSmbBackendItSaysWhatToInstall) {
    // GIO with its local file system alone, as without gvfs-backends.
    qputenv("GIO_USE_VFS", "local");
    CConnectDlg dialog(nullptr, "smb://192.0.2.1/Public");
    dialog.show();
    dialog.OnOK();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !dialog.ControlText(CConnectDlg::kMessage).empty(); }, 10000));
    const std::string message = dialog.ControlText(CConnectDlg::kMessage);
    const std::string advice(res::LoadString(res::kMountUnsupportedText));
    ASSERT_GT(message.size(), advice.size());
    EXPECT_EQ(message.substr(message.size() - advice.size()), advice) << message;
    // The dialog stays, ready for another try.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Control(1)->isEnabled());
}

TEST(ConnectDialog, AFolderThatIsNoShareIsRefusedInWords) {
    CConnectDlg dialog(nullptr, "smb://192.0.2.1/Public");
    for (const char* folder : {"/home/user", "smb://", "http://192.0.2.1/"}) {
        SCOPED_TRACE(folder);
        dialog.SetControlText(CConnectDlg::kFolder, folder);
        dialog.OnOK();
        EXPECT_EQ(dialog.ControlText(CConnectDlg::kMessage),
                  "フォルダーは smb://サーバー/共有 の形で指定してください。");
    }
}

}  // namespace
}  // namespace norvane::actions

/*
 * Asks for a share folder and credentials and stays open until the share is mounted or the user
 * gives up. OnOK checks the folder, disables the fields and hands the input to a ShareMount, whose
 * callback leads to OnMounted; that either accepts the dialog or shows the message and allows
 * another try. A non-null mount pointer also marks that a mount is under way.
 */
#include "actions/qt/connect_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "actions/qt/share_mount.h"
#include "platform/message_box.h"

namespace norvane::actions {
namespace {

constexpr int kOkButton = 1;
constexpr int kCancelButton = 2;

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

}  // namespace

CConnectDlg::CConnectDlg(QWidget* parent, const std::string& remoteName)
    : TemplateDialog(parent, 250, 128) {
    setWindowTitle(QStringLiteral("ネットワーク ドライブの割り当て"));
    const struct {
        int id;
        const char* label;
    } fields[] = {{kFolder, "フォルダー(&O):"},
                  {kUser, "ユーザー名(&U):"},
                  {kDomain, "ドメイン(&D):"},
                  {kPassword, "パスワード(&P):"}};
    // Rows step down by 17 units: 7, 24, 41, 58. The last field ends at 70, clear of the message
    // at 76.
    int y = 7;
    for (const auto& field : fields) {
        auto* label = AddControl(-1, new QLabel(QString::fromUtf8(field.label)), 7, y + 2, 52, 8);
        auto* edit = AddControl(field.id, new QLineEdit, 62, y, 181, 12);
        // The buddy lets the label's mnemonic, such as Alt+O, move the focus to its field.
        label->setBuddy(edit);
        y += 17;
    }
    auto* password = static_cast<QLineEdit*>(Control(kPassword));
    password->setEchoMode(QLineEdit::Password);
    auto* message = AddControl(kMessage, new QLabel, 7, 76, 236, 26);
    message->setWordWrap(true);
    // Error text comes from outside the program; by default QLabel would guess the format and
    // might render markup in it.
    message->setTextFormat(Qt::PlainText);
    auto* ok = AddControl(kOkButton, new QPushButton(QStringLiteral("接続(&N)")), 136, 107, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel =
        AddControl(kCancelButton, new QPushButton(QStringLiteral("キャンセル")), 193, 107, 50, 14);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    SetControlText(kFolder, remoteName);
}

CConnectDlg::~CConnectDlg() = default;

int CConnectDlg::DoModal() {
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CConnectDlg::OnOK() {
    // Ignores a second OK during a mount; assigning a new one would destroy the one that is
    // running.
    if (mount) {
        return;
    }
    const std::string folder = ControlText(kFolder);
    if (!folder.starts_with("smb://") || folder.size() == 6) {
        SetControlText(kMessage, "フォルダーは smb://サーバー/共有 の形で指定してください。");
        return;
    }
    ShareCredentials credentials{Text(static_cast<QLineEdit*>(Control(kUser))),
                                 Text(static_cast<QLineEdit*>(Control(kDomain))),
                                 Text(static_cast<QLineEdit*>(Control(kPassword)))};
    SetControlText(kMessage, {});
    SetBusy(true);
    mount = std::make_unique<ShareMount>(folder, std::move(credentials), this,
                                         [this](const MountResult& result) { OnMounted(result); });
}

void CConnectDlg::OnMounted(const MountResult& result) {
    mount.reset();
    SetBusy(false);
    if (result.mounted) {
        mountedUri = result.rootUri;
        accept();
        return;
    }
    SetControlText(kMessage, result.message);
    Control(kPassword)->setFocus();
}

// QDialog also calls this for Escape, not just our Cancel button, so dropping the mount here
// covers both.
void CConnectDlg::reject() {
    mount.reset();
    TemplateDialog::reject();
}

void CConnectDlg::SetBusy(bool busy) {
    // The Cancel button is left out on purpose: it must stay usable to stop a mount under way.
    for (int id : {kFolder, kUser, kDomain, kPassword, kOkButton}) {
        EnableControl(id, !busy);
    }
    if (busy) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

}  // namespace norvane::actions

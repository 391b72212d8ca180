/*
 * Carries out launcher requests on a Linux desktop, mostly by converting strings to Qt's type and
 * forwarding them to a helper. MapShare is the longest path: it probes the appliance on the SMB
 * thread, fills in a connect dialog and then opens the mounted location.
 */
#include "actions/qt/desktop_launcher.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include "actions/qt/busy_wait.h"
#include "actions/qt/connect_dialog.h"
#include "actions/qt/desktop_browser.h"
#include "actions/qt/file_manager.h"
#include "actions/qt/program_launcher.h"
#include "actions/qt/remote_desktop.h"
#include "actions/qt/share_probe.h"
#include "platform/message_box.h"

namespace norvane::actions {
namespace {

// The share offered first, and how long port 445 may take to answer.
constexpr const char* kPublicShare = "Public";
constexpr int kSmbConnectTimeoutMs = 1500;

// The wait cursor over a window while it lives.
class WaitCursor {
public:
    explicit WaitCursor(QWidget* window) : window(window) {
        if (window != nullptr) {
            window->setCursor(Qt::WaitCursor);
        }
    }
    ~WaitCursor() {
        if (window != nullptr) {
            window->unsetCursor();
        }
    }
    // A copy would unset the cursor a second time, perhaps while the original is still waiting.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QWidget* window;
};

}  // namespace

bool DesktopLauncher::OpenThroughDesktop(const std::string& url) {
    return StartDetached(QStringLiteral("xdg-open"), {QString::fromStdString(url)});
}

bool DesktopLauncher::StartProgram(const std::string& program,
                                   const std::vector<std::string>& arguments) {
    // Each argument stays one list element, so one that holds blanks reaches the program unsplit
    // and needs no quoting.
    QStringList list;
    for (const std::string& argument : arguments) {
        list.append(QString::fromStdString(argument));
    }
    return StartDetached(QString::fromStdString(program), list);
}

void DesktopLauncher::StartRemoteDesktop(const std::string& address) {
    // Qualified because the bare name would find this member function and call it again without
    // end; FindBrowser and PathExists below do the same.
    actions::StartRemoteDesktop(address);
}

void DesktopLauncher::OpenShares(const std::string& address) {
    const WaitCursor wait(window);
    OpenInFileManager(QStringLiteral("smb://") + QString::fromStdString(address) +
                      QStringLiteral("/"));
}

void DesktopLauncher::MapShare(const std::string& address) {
    const WaitCursor wait(window);
    // The window must not be null here, as it is dereferenced. The job captures its own copy of
    // the address for use on the other thread.
    const bool hasPublic = WaitOnSmbThread(
        *window, [address] { return ShareExists(address, kPublicShare, kSmbConnectTimeoutMs); });
    const std::string remoteName =
        "smb://" + address + "/" + (hasPublic ? std::string(kPublicShare) : std::string());
    CConnectDlg dialog(window, remoteName);
    if (dialog.DoModal() == platform::kIdOk) {
        // Opens the location that was mounted, not remoteName, since the user may have edited the
        // folder in the dialog.
        OpenInFileManager(QString::fromStdString(dialog.mountedUri));
    }
}

bool DesktopLauncher::IsDefaultBrowserFor(const std::string& scheme) {
    return IsDefaultFor(scheme);
}

bool DesktopLauncher::FindBrowser(std::string& path) {
    return actions::FindBrowser(path);
}

bool DesktopLauncher::PathExists(const std::string& path) {
    return actions::PathExists(path);
}

}  // namespace norvane::actions

#include "actions/qt/desktop_launcher.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <optional>

#include "actions/qt/busy_wait.h"
#include "actions/qt/connect_dialog.h"
#include "actions/qt/desktop_browser.h"
#include "actions/qt/file_manager.h"
#include "actions/qt/program_launcher.h"
#include "actions/qt/remote_desktop.h"
#include "actions/qt/share_probe.h"
#include "actions/share_test.h"
#include "platform/message_box.h"

namespace norvane::actions {
namespace {

// xdg-open's answers when nothing handles the URL, and when its handler failed.
constexpr int kNoHandler = 3;
constexpr int kHandlerFailed = 4;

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
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QWidget* window;
};

}  // namespace

std::function<void()> DesktopLauncher::Reporter(platform::LaunchFailure failure,
                                                std::string subject) {
    return [this, alive = std::weak_ptr<int>(alive), failure, subject = std::move(subject)] {
        if (alive.lock()) {
            ReportFailure(failure, subject);
        }
    };
}

bool DesktopLauncher::OpenThroughDesktop(const std::string& url) {
    RunHelper(
        QStringLiteral("xdg-open"), {QString::fromStdString(url)}, false,
        [failed = Reporter(platform::LaunchFailure::kBrowser, url)](int status, const QByteArray&) {
            if (status == -1 || status == kNoHandler || status == kHandlerFailed) {
                failed();
            }
        });
    return true;
}

bool DesktopLauncher::StartProgram(const std::string& program,
                                   const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list.append(QString::fromStdString(argument));
    }
    if (!StartDetached(QString::fromStdString(program), list)) {
        ReportFailure(platform::LaunchFailure::kBrowser,
                      arguments.empty() ? program : arguments.front());
        return false;
    }
    return true;
}

void DesktopLauncher::StartRemoteDesktop(const std::string& address) {
    actions::StartRemoteDesktop(address,
                                Reporter(platform::LaunchFailure::kRemoteDesktop, address));
}

void DesktopLauncher::OpenShares(const std::string& address) {
    const WaitCursor wait(window);
    const std::string url = "smb://" + address + "/";
    OpenInFileManager(QString::fromStdString(url), Reporter(platform::LaunchFailure::kShares, url));
}

void DesktopLauncher::MapShare(const std::string& address) {
    const WaitCursor wait(window);
    ShowStatus(ShareTestStatus(address));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kShareTestBudgetMs);
    const ShareTestEnd end = WaitOnSmbThread(*window, kShareTestBudgetMs, [address, deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        const int budget = static_cast<int>(std::max<long long>(left, 1));
        return ShareExists(address, kPublicShare, std::min(budget, kSmbConnectTimeoutMs), budget);
    });
    ShowStatus("");
    const std::optional<std::string> folder = FolderToOffer(address, end);
    if (!folder) {
        // Closed during the test: the close goes on now, and no dialog follows.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    CConnectDlg dialog(window, *folder);
    if (dialog.DoModal() == platform::kIdOk) {
        OpenInFileManager(QString::fromStdString(dialog.mountedUri),
                          Reporter(platform::LaunchFailure::kShares, dialog.mountedUri));
    }
}

void DesktopLauncher::ShowStatus(const std::string& text) const {
    if (showStatus) {
        showStatus(text);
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

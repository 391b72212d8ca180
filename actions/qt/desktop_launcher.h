#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/launcher.h"

class QWidget;

namespace norvane::actions {

// The launcher of a Linux desktop: URLs through xdg-open, programs through
// QProcess with an argument list, shares through GVfs, the browser check
// through the XDG associations (desktop_browser.h). The wait cursor and the
// connect dialog are over `window`; `showStatus` shows what マウント's share
// test checks, in the window's status line. Failures that xdg-open's exit
// status tells (3: nothing handles the URL; 4: the handler failed) are
// reported once it has ended.
class DesktopLauncher : public platform::Launcher {
public:
    explicit DesktopLauncher(QWidget* window,
                             std::function<void(const std::string&)> showStatus = {})
        : window(window), showStatus(std::move(showStatus)) {}

    bool OpenThroughDesktop(const std::string& url) override;
    bool StartProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    void StartRemoteDesktop(const std::string& address) override;
    void OpenShares(const std::string& address) override;
    void MapShare(const std::string& address) override;
    bool IsDefaultBrowserFor(const std::string& scheme) override;
    bool FindBrowser(std::string& path) override;
    bool PathExists(const std::string& path) override;

private:
    // Reports `failure` for `subject` when called, unless the launcher has
    // gone meanwhile (a helper program may end after the window).
    std::function<void()> Reporter(platform::LaunchFailure failure, std::string subject);
    void ShowStatus(const std::string& text) const;

    QWidget* window;
    std::function<void(const std::string&)> showStatus;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace norvane::actions

#pragma once

#include <string>
#include <vector>

#include "platform/launcher.h"

class QWidget;

namespace norvane::actions {

// The launcher of a Linux desktop: URLs through xdg-open, programs through
// QProcess with an argument list, shares through GVfs, the browser check
// through the XDG associations (desktop_browser.h). The wait cursor and the
// connect dialog are over `window`.
class DesktopLauncher : public platform::Launcher {
public:
    explicit DesktopLauncher(QWidget* window) : window(window) {}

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
    QWidget* window;
};

}  // namespace norvane::actions

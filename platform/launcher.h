#pragma once

#include <string>
#include <vector>

namespace norvane::platform {

// What an outside program could not do for a device action.
enum class LaunchFailure {
    // Neither the browser nor the desktop's handler of the URL started.
    kBrowser,
    // Nothing opens the appliance's shares: no handler of smb:// and no file
    // manager.
    kShares,
    // No Remote Desktop client is installed.
    kRemoteDesktop,
};

// Hears a launcher's failures, on the window's thread: during the call that
// asked for the start when the failure shows at once, or later, when a
// helper program's exit status tells it. `subject` is what was to be
// opened: the URL or the appliance's address.
class LaunchFailureListener {
public:
    virtual ~LaunchFailureListener() = default;
    virtual void OnLaunchFailed(LaunchFailure failure, const std::string& subject) = 0;
};

// The outside programs the device actions start, and what the browser check
// asks of the system. Nothing here waits for a started program; every
// started program's standard input and output are the null device, so that
// standard output carries only the trace lines. A start that fails is
// reported once to the listener (ReportFailuresTo), which decides what the
// user is told. Texts that come from an appliance are handed over as single
// arguments, never through a shell.
class Launcher {
public:
    virtual ~Launcher() = default;

    // Where failures go from now on; nullptr: nowhere. The listener must
    // outlive the launcher or be replaced first.
    void ReportFailuresTo(LaunchFailureListener* listener) { failureListener = listener; }

    // ShellExecute "open": the URL (http:// or https://) with the system's
    // handler of its scheme. Fails as kBrowser.
    virtual bool OpenThroughDesktop(const std::string& url) = 0;
    // CreateProcess: `program` (a path: the browser found at start-up) with
    // `arguments`, each one argument as it stands. Fails as kBrowser, with
    // the first argument as the subject.
    virtual bool StartProgram(const std::string& program,
                              const std::vector<std::string>& arguments) = 0;
    // The Remote Desktop client for a dotted address (mstsc on Windows).
    // Fails as kRemoteDesktop.
    virtual void StartRemoteDesktop(const std::string& address) = 0;
    // 接続: the appliance's shares in the file manager (Explorer
    // "/e,\\address"). Fails as kShares.
    virtual void OpenShares(const std::string& address) = 0;
    // マウント: the connect-network-drive dialog for the appliance's share
    // "Public" when it exists, else for the appliance itself; modal, with
    // the wait cursor over the window until it closes. The dialog tells its
    // own failures; opening the mounted folder fails as kShares.
    virtual void MapShare(const std::string& address) = 0;

    // The browser check's steps. True when the system's handler of `scheme`
    // ("http", "https") is one the program opens URLs with (IsIeDefaultFor).
    virtual bool IsDefaultBrowserFor(const std::string& scheme) = 0;
    // A browser program found on this system: its absolute path.
    virtual bool FindBrowser(std::string& path) = 0;
    virtual bool PathExists(const std::string& path) = 0;

protected:
    void ReportFailure(LaunchFailure failure, const std::string& subject) const {
        if (failureListener != nullptr) {
            failureListener->OnLaunchFailed(failure, subject);
        }
    }

private:
    LaunchFailureListener* failureListener = nullptr;
};

}  // namespace norvane::platform

#pragma once

#include <string>
#include <vector>

namespace norvane::platform {

// The outside programs the device actions start, and what the browser check
// asks of the system. Nothing here waits for a started program; every
// started program's standard input and output are the null device, so that
// standard output carries only the trace lines. Failures to start
// are silent apart from the answer. Texts that come from an appliance are
// handed over as single arguments, never through a shell.
class Launcher {
public:
    virtual ~Launcher() = default;

    // ShellExecute "open": the URL (http:// or https://) with the system's
    // handler of its scheme.
    virtual bool OpenThroughDesktop(const std::string& url) = 0;
    // CreateProcess: `program` (a path) with `arguments`, each one argument
    // as it stands.
    virtual bool StartProgram(const std::string& program,
                              const std::vector<std::string>& arguments) = 0;
    // The Remote Desktop client for a dotted address (mstsc on Windows).
    virtual void StartRemoteDesktop(const std::string& address) = 0;
    // 接続: the appliance's shares in the file manager (Explorer "/e,\\address").
    virtual void OpenShares(const std::string& address) = 0;
    // マウント: the connect-network-drive dialog for the appliance's share
    // "Public" when it exists, else for the appliance itself; modal, with
    // the wait cursor over the window until it closes.
    virtual void MapShare(const std::string& address) = 0;

    // The browser check's steps. True when the system's handler of `scheme`
    // ("http", "https") is one the program opens URLs with (IsIeDefaultFor).
    virtual bool IsDefaultBrowserFor(const std::string& scheme) = 0;
    // A browser program found on this system: its absolute path.
    virtual bool FindBrowser(std::string& path) = 0;
    virtual bool PathExists(const std::string& path) = 0;
};

}  // namespace norvane::platform

#pragma once

#include "platform/win32/windows_api.h"

#include <string>
#include <vector>

#include "platform/launcher.h"

namespace norvane::platform::win32 {

// The outside programs on Windows: URLs through ShellExecuteW, programs by
// CreateProcessW with a command line quoted argument by argument, Remote
// Desktop as "mstsc /v:ADDRESS", the shares in Explorer, the connect dialog
// WNetConnectionDialog1. Started programs get the null device as standard
// input, output and error, and inherit no other handle.
class Win32Launcher : public Launcher {
public:
    // `owner`: the window over which the connect dialog and the wait cursor
    // show.
    explicit Win32Launcher(HWND owner) : owner(owner) {}

    bool OpenThroughDesktop(const std::string& url) override;
    bool StartProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    void StartRemoteDesktop(const std::string& address) override;
    void OpenShares(const std::string& address) override;
    void MapShare(const std::string& address) override;

    // True when the shell has an open command for the scheme: the program
    // then opens URLs through it (Internet Explorer no longer comes with
    // Windows, so the association is the browser the user chose).
    bool IsDefaultBrowserFor(const std::string& scheme) override;
    // IEXPLORE.EXE in the tree of Program Files\Internet Explorer.
    bool FindBrowser(std::string& path) override;
    bool PathExists(const std::string& path) override;

private:
    HWND owner;
};

// The command line that gives `arguments` back to a program that splits it
// as CommandLineToArgvW and the C runtime do.
std::wstring CommandLine(const std::vector<std::wstring>& arguments);

// The first folder below (and including) `folder` that holds a file called
// `name` (compared without case), depth first in enumeration order; empty
// when none does.
std::wstring FindFileInTree(const std::wstring& folder, const std::wstring& name);

}  // namespace norvane::platform::win32

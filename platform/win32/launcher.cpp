#include "platform/win32/launcher.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <winnetwk.h>

#include <cwchar>

#include "platform/win32/wide_text.h"

namespace norvane::platform::win32 {

namespace {

bool NeedsQuotes(const std::wstring& argument) {
    return argument.empty() || argument.find_first_of(L" \t\n\v\"") != std::wstring::npos;
}

void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!NeedsQuotes(argument)) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // Before the closing quote they are doubled too.
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

// The null device, inheritable: the started program's standard handles.
HANDLE OpenNullDevice() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, OPEN_EXISTING, 0, nullptr);
}

struct ShareProbe {
    std::wstring path;
    bool exists = false;
};

DWORD WINAPI ProbeShare(void* parameter) {
    auto* probe = static_cast<ShareProbe*>(parameter);
    probe->exists = PathFileExistsW(probe->path.c_str()) != FALSE;
    return 0;
}

// Runs the probe on a thread of its own; the window keeps painting meanwhile.
bool ShareExists(const std::wstring& path) {
    ShareProbe probe{path};
    HANDLE thread = CreateThread(nullptr, 0, &ProbeShare, &probe, 0, nullptr);
    if (thread == nullptr) {
        return PathFileExistsW(path.c_str()) != FALSE;
    }
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_PAINT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    CloseHandle(thread);
    return probe.exists;
}

}  // namespace

std::wstring CommandLine(const std::vector<std::wstring>& arguments) {
    std::wstring line;
    for (const std::wstring& argument : arguments) {
        if (!line.empty()) {
            line += L' ';
        }
        AppendQuoted(line, argument);
    }
    return line;
}

std::wstring FindFileInTree(const std::wstring& folder, const std::wstring& name) {
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::wstring found;
    do {
        if (std::wcscmp(entry.cFileName, L".") == 0 || std::wcscmp(entry.cFileName, L"..") == 0) {
            continue;
        }
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            found = FindFileInTree(folder + L"\\" + entry.cFileName, name);
        } else if (_wcsicmp(entry.cFileName, name.c_str()) == 0) {
            found = folder;
        }
    } while (found.empty() && FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

bool Win32Launcher::OpenThroughDesktop(const std::string& url) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

bool Win32Launcher::StartProgram(const std::string& program,
                                 const std::vector<std::string>& arguments) {
    std::vector<std::wstring> words{Widen(program)};
    for (const std::string& argument : arguments) {
        words.push_back(Widen(argument));
    }
    std::wstring line = CommandLine(words);

    HANDLE null = OpenNullDevice();
    if (null == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Only the null device is inherited.
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    bool started = false;
    if (InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
        if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &null,
                                      sizeof null, nullptr, nullptr)) {
            STARTUPINFOEXW startup{};
            startup.StartupInfo.cb = sizeof startup;
            startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
            startup.StartupInfo.wShowWindow = SW_SHOWNORMAL;
            startup.StartupInfo.hStdInput = null;
            startup.StartupInfo.hStdOutput = null;
            startup.StartupInfo.hStdError = null;
            startup.lpAttributeList = attributes;
            PROCESS_INFORMATION process{};
            started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                     EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                     &startup.StartupInfo, &process) != FALSE;
            if (started) {
                CloseHandle(process.hThread);
                CloseHandle(process.hProcess);
            }
        }
        DeleteProcThreadAttributeList(attributes);
    }
    CloseHandle(null);
    return started;
}

void Win32Launcher::StartRemoteDesktop(const std::string& address) {
    StartProgram("mstsc", {"/v:" + address});
}

void Win32Launcher::OpenShares(const std::string& address) {
    StartProgram("explorer", {"/e,\\\\" + address});
}

void Win32Launcher::MapShare(const std::string& address) {
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const std::wstring host = L"\\\\" + Widen(address);
    std::wstring remote = host + L"\\Public";
    if (!ShareExists(remote)) {
        remote = host;
    }
    SetCursor(previous);
    NETRESOURCEW resource{};
    resource.dwType = RESOURCETYPE_DISK;
    resource.lpRemoteName = remote.data();
    CONNECTDLGSTRUCTW dialog{};
    dialog.cbStructure = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpConnRes = &resource;
    dialog.dwFlags = CONNDLG_USE_MRU;
    WNetConnectionDialog1W(&dialog);
}

bool Win32Launcher::IsDefaultBrowserFor(const std::string& scheme) {
    const std::wstring key = Widen(scheme) + L"\\shell\\open\\command";
    DWORD size = 0;
    return RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr,
                        RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, nullptr,
                        &size) == ERROR_SUCCESS &&
           size > sizeof(wchar_t);
}

bool Win32Launcher::FindBrowser(std::string& path) {
    PWSTR programFiles = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_ProgramFiles, 0, nullptr, &programFiles) != S_OK) {
        CoTaskMemFree(programFiles);
        return false;
    }
    const std::wstring folder =
        FindFileInTree(std::wstring(programFiles) + L"\\Internet Explorer", L"IEXPLORE.EXE");
    CoTaskMemFree(programFiles);
    if (folder.empty()) {
        return false;
    }
    path = Narrow(folder + L"\\IEXPLORE.EXE");
    return true;
}

bool Win32Launcher::PathExists(const std::string& path) {
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW(Widen(path).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

}  // namespace norvane::platform::win32

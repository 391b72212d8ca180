// The launcher's programs and URLs, as the programs receive them: recording
// stand-ins for Remote Desktop, Explorer and the host's URL opener, which
// Wine's browser hands http URLs to.
#include "platform/win32/launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/win32/wide_text.h"

namespace norvane::platform::win32 {
namespace {

// The lines recorded so far.
std::string Recorded() {
    wchar_t record[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"NORVANE_RECORD", record, MAX_PATH);
    std::ifstream file(record);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Waits until the record holds `line` (the stand-ins run on their own); a
// wide margin, Wine starts a process in about a second.
bool WaitForLine(const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Recorded().find(line + "\n") == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t record[MAX_PATH] = L"";
        ASSERT_NE(GetEnvironmentVariableW(L"NORVANE_RECORD", record, MAX_PATH), 0u);
        DeleteFileW(record);
    }
    Win32Launcher launcher{nullptr};
};

TEST_F(LauncherTest, RemoteDesktopAndExplorerGetTheAddressAsOneArgument) {
    launcher.StartRemoteDesktop("10.1.0.11");
    launcher.OpenShares("10.1.0.12");
    EXPECT_TRUE(WaitForLine("mstsc /v:10.1.0.11")) << Recorded();
    EXPECT_TRUE(WaitForLine("explorer /e,\\\\10.1.0.12")) << Recorded();
}

TEST_F(LauncherTest, AProgramGetsItsArgumentsQuoted) {
    EXPECT_TRUE(launcher.StartProgram("mstsc", {"http://10.1.0.11/a b", "c\"d"}));
    EXPECT_TRUE(WaitForLine("mstsc \"http://10.1.0.11/a b\" \"c\\\"d\"")) << Recorded();
    EXPECT_FALSE(launcher.StartProgram("no-such-program-here", {}));
}

TEST_F(LauncherTest, AUrlGoesToTheShellsHandlerOfItsScheme) {
    EXPECT_TRUE(launcher.IsDefaultBrowserFor("http"));
    EXPECT_FALSE(launcher.IsDefaultBrowserFor("no-such-scheme"));
    ASSERT_TRUE(launcher.OpenThroughDesktop("http://10.1.0.11/"));
    EXPECT_TRUE(WaitForLine("xdg-open http://10.1.0.11/")) << Recorded();
}

}  // namespace
}  // namespace norvane::platform::win32

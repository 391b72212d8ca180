#pragma once

#include <optional>
#include <string>

namespace norvane::actions {

// マウント first tests whether the appliance has the share Public. The whole
// test (connect, negotiation, the share's look-up) gets kShareTestBudgetMs,
// whatever the server does; port 445 alone gets kSmbConnectTimeoutMs.
inline constexpr const char* kPublicShare = "Public";
inline constexpr int kShareTestBudgetMs = 3000;
inline constexpr int kSmbConnectTimeoutMs = 1500;

// How the wait for the test ended.
enum class ShareTestEnd {
    kFound,
    kNotFound,
    kTimedOut,
    // The user stopped the wait (Escape).
    kCancelled,
    // The user closed the window during the wait.
    kWindowClosing,
};

// "smb://address/share": the folder the test looks up, or the root.
std::string ShareFolder(const std::string& address, const std::string& share);

// The status line while the test runs.
std::string ShareTestStatus(const std::string& address);

// The folder the connect dialog offers after the test: the share when it
// was found, else (not found, no answer in time, stopped) the appliance's
// root, as for a share that does not answer. None while the window closes:
// no dialog then.
std::optional<std::string> FolderToOffer(const std::string& address, ShareTestEnd end);

}  // namespace norvane::actions

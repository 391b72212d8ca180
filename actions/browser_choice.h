#pragma once

#include <cstdint>
#include <string>

#include "platform/launcher.h"
#include "platform/message_box.h"

namespace norvane::actions {

// Open URLs through the desktop's association, whatever the browser path holds.
inline constexpr std::uint32_t OptionOpenThroughDesktop = 1u << 0;

// How URLs are opened, decided once at start-up by CheckBrowser.
class COption {
public:
    virtual ~COption() = default;

    std::string browserPath;  // empty: open through the desktop
    std::uint32_t optionBits = 0;
};

// The start-up check, one of three outcomes:
//  - the system's handler of both "http" and "https" is a browser the
//    program opens URLs with (Launcher::IsDefaultBrowserFor): 1, browser
//    path left empty;
//  - a browser program is found (Launcher::FindBrowser): its path stored, 1;
//  - otherwise message 122 asks; either answer sets OptionOpenThroughDesktop,
//    Yes gives 0 (end the program), No gives 1.
// Starts no program.
int CheckBrowser(COption& option, platform::Launcher& launcher, platform::MessageBoxes& boxes);

// Opens an http:// or https:// URL (UTF-8) with the browser chosen by
// CheckBrowser: through the desktop when OptionOpenThroughDesktop is set or
// the browser path is empty, else by starting the browser with the URL as
// its only argument. The outcome is not examined. Any other URL is refused,
// so that nothing from an appliance can pass as an option.
void OpenUrl(const COption& option, platform::Launcher& launcher, const std::string& url);

// True for the URLs OpenUrl accepts: "http://" or "https://" followed by text.
bool IsWebUrl(const std::string& url);

}  // namespace norvane::actions

#pragma once

#include <cstdint>
#include <string>

class QWidget;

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
//  - the desktop has a default handler for both "http" and "https"
//    (IsDefaultFor): 1, browser path left empty;
//  - a browser executable is found (FindBrowser): its path stored, 1;
//  - otherwise message 122 asks; either answer sets OptionOpenThroughDesktop,
//    Yes gives 0 (end the program), No gives 1.
// Reads the desktop's files only; starts no program.
int CheckBrowser(COption& option, QWidget* parent);

// Opens an http:// or https:// URL (UTF-8) with the browser chosen by
// CheckBrowser: through `xdg-open` when OptionOpenThroughDesktop is set or the
// browser path is empty, else by starting the browser with the URL as its only
// argument. Never through a shell; the outcome is not examined. Any other URL
// is refused, so that nothing from an appliance can pass as an option.
void OpenUrl(const COption& option, const std::string& url);

// True for the URLs OpenUrl accepts: "http://" or "https://" followed by text.
bool IsWebUrl(const std::string& url);

// The steps of the check.

// True when the desktop names a handler for x-scheme-handler/<scheme>: the
// default of the XDG mimeapps lists, else an installed application that
// declares the type (the association xdg-open follows). A handler whose
// program is missing counts as none.
bool IsDefaultFor(const std::string& scheme);

// The browser search, first hit wins:
//  1. the entries of the colon-separated BROWSER variable, in order, that are
//     an executable file's path or a program name found on PATH (entries with
//     blanks or "%s" are command templates and are skipped: we never run a
//     command line);
//  2. firefox-esr, firefox, chromium, google-chrome, epiphany-browser,
//     konqueror on PATH.
// The path found is absolute.
bool FindBrowser(std::string& path);

bool PathExists(const std::string& path);

}  // namespace norvane::actions

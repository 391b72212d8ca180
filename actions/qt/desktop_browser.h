#pragma once

#include <string>

namespace norvane::actions {

// The browser check's steps on a Linux desktop.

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

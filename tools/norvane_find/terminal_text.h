#pragma once

#include <string>
#include <string_view>

namespace norvane::find {

// Terminal columns of a UTF-8 text: East Asian wide and full-width
// characters take two.
int DisplayWidth(std::string_view utf8);

// An appliance text as it may reach a terminal: control characters (C0 with
// ESC, DEL and C1) and bytes that are no UTF-8 are written as escapes
// (\r, \n, \t, \x1b, \u009b), so that a text cannot move the cursor, clear
// the screen, write the clipboard or start a line of its own. Anything else
// passes unchanged.
std::string EscapeControls(std::string_view utf8);

}  // namespace norvane::find

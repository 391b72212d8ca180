#pragma once

#include <string>
#include <string_view>

namespace norvane::platform::win32 {

// The window system's UTF-16 texts and the program's UTF-8 ones. Broken
// sequences become replacement characters, never an error.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace norvane::platform::win32

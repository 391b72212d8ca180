#pragma once

#include <string_view>

namespace norvane::res {

// The numbered texts of the user interface, UTF-8. A number without an entry
// gives the empty text.
std::string_view LoadString(int id);

}  // namespace norvane::res

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace norvane::res {

// String `formatId` in the user's language with each "%s" replaced, in
// order, by the next of `arguments` (left as it is once they run out). The
// arguments are inserted as they stand: texts from an appliance or the
// system cannot act as a format.
std::string FormatString(int formatId, std::initializer_list<std::string_view> arguments);

// A button's caption as a name in a sentence or a menu: "接続(&C)" is 接続,
// "Open &shares" is Open shares.
std::string WithoutMnemonic(std::string_view text);

}  // namespace norvane::res

#pragma once

#include <string>

namespace norvane::net {

// A socket-library error number in words with the number in brackets, for
// messages to people: "network is unreachable (10051)".
std::string SocketErrorText(int code);

}  // namespace norvane::net
